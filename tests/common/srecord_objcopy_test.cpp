// Round trips against binutils objcopy, a reader and writer nobody here wrote.
#include "common/srecord.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

using zxtest::Quote;
using zxtest::TempDir;

class ObjcopyRoundTrip : public ::testing::Test {
protected:
    // gtest runs this before each test on a fresh fixture object, so the tests do not share a
    // folder.
    void SetUp() override
    {
        ZX_REQUIRE_PEERS("objcopy");
    }
    TempDir dir;
};

TEST_F(ObjcopyRoundTrip, ObjcopyReadsWhatWeWrite)
{
    // Two runs with a gap; objcopy fills the gap with zeros in its binary output.
    auto a = zxtest::RandomBytes(1000, 1), b = zxtest::RandomBytes(77, 2);
    std::string mot = dir.file("ours.mot"), bin = dir.file("theirs.bin");
    zx::CSRecordWriter writer;
    ASSERT_EQ(0u, writer.Create(mot));
    // The first run is 1000 = 0x3E8 bytes and ends at 0x800013E8, which leaves 0x18 bytes free
    // before the second run at 0x80001400.
    ASSERT_EQ(0u, writer.WriteData(0x80001000, a.data(), static_cast<uint32_t>(a.size())));
    ASSERT_EQ(0u, writer.WriteData(0x80001400, b.data(), static_cast<uint32_t>(b.size())));
    // The file has to be closed before objcopy opens it, or records could still be missing from
    // it.
    ASSERT_EQ(0u, writer.Close());
    ASSERT_EQ(0, zxtest::RunCommand("objcopy -I srec -O binary " + Quote(mot) + " " + Quote(bin)));

    // Binary output starts at the lowest address, so 0x80001000 becomes offset 0 and the second
    // run lands at 0x400.
    std::vector<uint8_t> expected(0x400 + b.size(), 0);
    std::copy(a.begin(), a.end(), expected.begin());
    std::copy(b.begin(), b.end(), expected.begin() + 0x400);
    EXPECT_EQ(expected, zxtest::ReadBytes(bin));
}

struct PeerCase {
    const char* name;
    uint32_t address;
    // Pasted into the command line without quotes, so it may be empty or hold several options.
    const char* flags;
    char recordType;   // the data record type objcopy is expected to choose
};

// gtest prints a parameter through this operator; without it a failure message would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& o, const PeerCase& c)
{
    return o << c.name;
}


// Takes the folder and the objcopy check from the fixture above and adds only the parameter, which
// is why it uses WithParamInterface and not TestWithParam.
class ObjcopyWrites : public ObjcopyRoundTrip, public ::testing::WithParamInterface<PeerCase> {};

TEST_P(ObjcopyWrites, WeReadWhatObjcopyWrites)
{
    const PeerCase& c = GetParam();
    auto data = zxtest::RandomBytes(0x900, 3);
    std::string bin = dir.file("in.bin"), mot = dir.file("theirs.mot");
    zxtest::WriteBytes(bin, data);
    char addr[16];
    std::snprintf(addr, sizeof addr, "0x%X", c.address);
    ASSERT_EQ(0, zxtest::RunCommand(std::string("objcopy -I binary -O srec --change-addresses=") + addr + " " +
                                    c.flags + " " + Quote(bin) + " " + Quote(mot)));
    std::string text = zxtest::ReadText(mot);
    // The line break before the S ties the match to the start of a line, so digits inside a record
    // cannot satisfy it. Without this check a case could pass while exercising another address
    // width than its name says.
    ASSERT_NE(std::string::npos, text.find(std::string("\nS") + c.recordType)) << text.substr(0, 200);

    // File Start a little before the data: the window's first bytes stay as they were.
    const uint32_t lead = 0x10;
    std::vector<uint8_t> window(data.size() + lead + 0x20, 0xEE);
    std::vector<zx::DataSpan> list;
    CMotoSFile file;
    const zx::CLoadResult result =
        file.Load(mot, zx::LoadWindow{window.data(), static_cast<uint32_t>(window.size()), c.address - lead, &list});
    ASSERT_TRUE(result.Ok());
    // Spans are offsets from File Start: with a lead of 0x10 and 0x900 data bytes, the placed span
    // is 0x10 to 0x910, end excluded.
    EXPECT_EQ(zx::DataSpan::OfSize(lead, data.size()), result.placed);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), window.begin() + lead));
    EXPECT_EQ(0xEE, window[lead - 1]);
    // The first byte after the data, at offset 0x910, must keep its fill as well.
    EXPECT_EQ(0xEE, window[lead + data.size()]);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(lead, list[0].start);
}

// The address decides the record type unless a flag forces it: 0x100 plus 0x900 bytes fits 16
// bits, 0x123400 needs 24 and 0x01000010 needs 32. The length flags vary how many bytes a record
// carries.
INSTANTIATE_TEST_SUITE_P(
    Peer, ObjcopyWrites,
    ::testing::Values(PeerCase{"S1", 0x100, "", '1'},
                      PeerCase{"S2", 0x123400, "", '2'},
                      PeerCase{"S3", 0x01000010, "", '3'},
                      PeerCase{"S3Forced", 0x200, "--srec-forceS3", '3'},
                      PeerCase{"LongRecords", 0x300, "--srec-forceS3 --srec-len=64", '3'},
                      PeerCase{"ShortRecords", 0x400, "--srec-len=7", '1'},
                      PeerCase{"TopBitsMasked", 0xA0002000, "--srec-len=16", '3'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjcopyRoundTrip, SrecordReadsWhatWeWriteToo)
{
    ZX_REQUIRE_PEERS("srec_cat");
    auto data = zxtest::RandomBytes(333, 4);
    std::string mot = dir.file("ours.mot"), bin = dir.file("srec.bin");
    ASSERT_EQ(0u, MotoSWriteFile(mot, 0x4000, data.data(), static_cast<uint32_t>(data.size())));
    // The offset moves the data from 0x4000 down to 0; otherwise the binary file would begin with
    // 0x4000 bytes of padding and not equal the data.
    ASSERT_EQ(0, zxtest::RunCommand("srec_cat " + Quote(mot) + " -offset -0x4000 -o " + Quote(bin) +
                                    " -binary 2>/dev/null"));
    EXPECT_EQ(data, zxtest::ReadBytes(bin));
}

} // namespace
