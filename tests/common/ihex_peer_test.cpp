// Intel HEX both ways against binutils objcopy and srecord's srec_cat, readers and writers
// nobody here wrote: they read what we write, we read what they write.
#include "common/ihex.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace {

using zxtest::Quote;
using zxtest::TempDir;

std::string HexArg(uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", v);
    return text;
}

class IHexPeers : public ::testing::Test {
protected:
    void SetUp() override { ZX_REQUIRE_PEERS("objcopy", "srec_cat"); }
    TempDir dir;
};

// Two runs with a gap, the first across a 64 KiB boundary and the second past 64 KiB; both
// peers fill the gap with zeros in their binary output.
TEST_F(IHexPeers, PeersReadWhatWeWrite)
{
    const auto a = zxtest::RandomBytes(0x1234, 1), b = zxtest::RandomBytes(0x20001, 2);
    const uint32_t at = 0x0100FF00, gap = 0x3000;
    const std::string hex = dir.file("ours.hex");
    zx::CIHexWriter w;
    ASSERT_EQ(w.Create(hex), 0u);
    ASSERT_EQ(w.WriteData(at, a.data(), static_cast<uint32_t>(a.size())), 0u);
    ASSERT_EQ(w.WriteData(at + gap, b.data(), static_cast<uint32_t>(b.size())), 0u);
    ASSERT_EQ(w.Close(), 0u);

    std::vector<uint8_t> expected(gap + b.size(), 0);
    std::copy(a.begin(), a.end(), expected.begin());
    std::copy(b.begin(), b.end(), expected.begin() + gap);
    ASSERT_EQ(zxtest::RunCommand("objcopy -I ihex -O binary " + Quote(hex) + " " + Quote(dir.file("objcopy.bin"))), 0);
    EXPECT_EQ(zxtest::ReadBytes(dir.file("objcopy.bin")), expected);
    ASSERT_EQ(zxtest::RunCommand("srec_cat " + Quote(hex) + " -intel -offset -" + HexArg(at) + " -o " +
                                 Quote(dir.file("srec.bin")) + " -binary"),
              0);
    EXPECT_EQ(zxtest::ReadBytes(dir.file("srec.bin")), expected);
}

TEST_F(IHexPeers, PeersReadTheGoldenFile)
{
    const auto data = zxtest::Counting(40, 0);
    ASSERT_EQ(zxtest::RunCommand("objcopy -I ihex -O binary " + Quote(ZX_COMMON_TEST_DATA "boundary.hex") + " " +
                                 Quote(dir.file("g.bin"))),
              0);
    EXPECT_EQ(zxtest::ReadBytes(dir.file("g.bin")), data);
}

struct PeerCase {
    const char* name;
    const char* command;    // with {IN}, {OUT} and {AT} in it
    uint32_t address;
    size_t size;
    const char* mustHold;   // a record the peer is expected to choose, to prove the case is tested
};

void PrintTo(const PeerCase& c, std::ostream* os)
{
    *os << c.name;
}

const PeerCase kPeerCases[] = {
    {"ObjcopyBelow64K", "objcopy -I binary -O ihex --change-addresses={AT} {IN} {OUT}", 0x100, 0x900, ":10010000"},
    // From 64 KiB to 1 MiB objcopy writes segment records (02)...
    {"ObjcopySegments", "objcopy -I binary -O ihex --change-addresses={AT} {IN} {OUT}", 0x1FF00, 0x30000, ":020000022000"},
    // ...and past 1 MiB it clears the segment and goes on with linear records (04).
    {"ObjcopySegmentsThenLinear", "objcopy -I binary -O ihex --change-addresses={AT} {IN} {OUT}", 0xF8000, 0x20000,
     ":020000040010"},
    {"ObjcopyLinear", "objcopy -I binary -O ihex --change-addresses={AT} {IN} {OUT}", 0x01FF8010, 0x18000,
     ":020000040200"},
    // srec_cat writes a record across the 64 KiB boundary: linear data goes on past it.
    {"SrecCatLinearAcross64K", "srec_cat {IN} -binary -offset {AT} -o {OUT} -intel -obs=16", 0x0000FFF8, 0x12345,
     ":10FFF800"},
    // srec_cat's segmented form, long records.
    {"SrecCatSegmented", "srec_cat {IN} -binary -offset {AT} -o {OUT} -intel -address-length=3 -obs=255", 0x00012345,
     0x40000, ":02000002"},
    // The top bits of a P2 address fold away as they do for S-records; the data runs over two
    // 64 KiB boundaries, so address records lie between its records.
    {"ObjcopyP2Area", "objcopy -I binary -O ihex --change-addresses={AT} {IN} {OUT}", 0xA0002000, 0x20000,
     ":02000004A000"},
};

class IHexPeerWrites : public IHexPeers, public ::testing::WithParamInterface<PeerCase> {};

std::string Substitute(std::string text, const std::string& key, const std::string& value)
{
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
        text.replace(at, key.size(), value);
    return text;
}

TEST_P(IHexPeerWrites, WeReadWhatThePeerWrites)
{
    const PeerCase& c = GetParam();
    const auto data = zxtest::RandomBytes(c.size, 3);
    const std::string bin = dir.file("in.bin"), hex = dir.file("theirs.hex");
    zxtest::WriteBytes(bin, data);
    const std::string command =
        Substitute(Substitute(Substitute(c.command, "{AT}", HexArg(c.address)), "{IN}", Quote(bin)), "{OUT}", Quote(hex));
    ASSERT_EQ(zxtest::RunCommand(command), 0);
    const std::string text = zxtest::ReadText(hex);
    ASSERT_NE(text.find(c.mustHold), std::string::npos) << text.substr(0, 300);

    // File Start a little before the data: the window's first bytes stay as they were.
    const uint32_t lead = 0x10;
    std::vector<uint8_t> window(data.size() + lead + 0x20, 0xEE);
    zx::LoadWindow w{window.data(), static_cast<uint32_t>(window.size()), ((c.address & 0x1FFFFFFF) - lead)};
    const zx::CLoadResult r = zx::LoadIHexFile(hex, w);
    ASSERT_TRUE(r.Ok()) << zx::RecordProblemName(r.issue.kind) << " at line " << r.issue.line;
    EXPECT_EQ(r.placed, zx::DataSpan::OfSize(lead, data.size()));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), window.begin() + lead));
    EXPECT_EQ(window[lead - 1], 0xEE);
    EXPECT_EQ(window[lead + data.size()], 0xEE);

    zx::RecordScan scan;
    ASSERT_EQ(zx::ScanIHexFile(hex, scan), 0u);
    // Data past 29 bits is named, one problem for the whole run of records.
    if (c.address > 0x1FFFFFFF) {
        ASSERT_EQ(scan.issues.size(), 1u);
        EXPECT_EQ(scan.issues[0].kind, zx::RecordProblem::Beyond29Bits);
        EXPECT_EQ(scan.issues[0].address, c.address);
        EXPECT_EQ(scan.issues[0].lastAddress, c.address + static_cast<uint32_t>(c.size) - 1);
    } else {
        EXPECT_TRUE(scan.issues.empty()) << zx::DescribeRecordIssue(zx::ImageFormat::IntelHex, scan.issues.front());
    }
    ASSERT_EQ(scan.spans.size(), 1u);
    EXPECT_EQ(scan.spans[0].start, c.address);
    EXPECT_EQ(scan.spans[0].end, uint64_t{c.address} + data.size());
}

INSTANTIATE_TEST_SUITE_P(Peer, IHexPeerWrites, ::testing::ValuesIn(kPeerCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
