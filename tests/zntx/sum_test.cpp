// zntx sum: the published check values end to end, the figures of an image with erased bytes
// and an odd length against srec_cat and python3's zlib and binascii, the choice of range and
// algorithms, and what it refuses.
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"
#include "tests/support/srecord_text.h"
#include "tests/zntx/zntx_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace zxtest;
using namespace zntxtest;

namespace {

// Runs zntx sum on small images and checks its figures in two ways: against fixed values for the
// text 123456789, and against srec_cat and python3 for pseudo-random data. In the peer tests the
// fixture writes the image, PeerSums has the other tools compute figures for the same bytes, and
// ExpectPeersAgree compares them one by one with the JSON that zntx prints. Both byte orders are
// tried, as words and longs depend on them. The failure table at the end checks statuses and
// messages for bad ranges, options and files.
std::string Hex(uint32_t v, int digits)
{
    char text[12];
    std::snprintf(text, sizeof text, "%0*X", digits, v);
    return text;
}

// What --json says for one algorithm: the "name":"VALUE" pair.
std::string JsonValue(const std::string& json, const std::string& algo)
{
    // Both quotes are part of the search text, so sum16 does not match the entry of sum16-words.
    const size_t at = json.find("\"" + algo + "\":\"");
    // This text cannot equal a hex figure, so an absent algorithm fails the comparison and shows
    // why.
    if (at == std::string::npos)
        return "(missing)";
    // The 4 counts the quote before the name and the quote, colon and quote after it; for crc32
    // the value starts 9 characters past the match.
    const size_t from = at + algo.size() + 4;
    return json.substr(from, json.find('"', from) - from);
}

TEST(ZntxSum, PublishedCheckValues)
{
    TempDir dir;
    WriteText(dir.file("check.bin"), "123456789");
    // zntx runs in the temporary folder, so the bare file name comes back in the output and the
    // whole text can be compared. The image is 0x400 bytes, but without --range only the nine data
    // bytes are summed.
    const ZntxRun run = RunZntx({"sum", "check.bin", "--size", "400", "--json"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // The bytes 31 to 39 add up to 1DD, of which sum8 keeps DD. The odd ninth byte is filled up
    // with zeros: the big-endian words 3132, 3334, 3536, 3738 and 3900 add up to 109D4, cut to
    // 09D4.
    EXPECT_EQ(run.out, "{\"file\":\"check.bin\",\"start\":\"00000000\",\"size\":\"00000009\",\"range\":\"data\","
                       "\"endian\":\"big\",\"sums\":{\"crc32\":\"CBF43926\",\"crc32-mpeg2\":\"0376E6E7\","
                       "\"crc16-ccitt-false\":\"29B1\",\"crc16-arc\":\"BB3D\",\"sum8\":\"DD\",\"sum16\":\"01DD\","
                       "\"sum32\":\"000001DD\",\"sum16-words\":\"09D4\",\"sum32-longs\":\"9F686A6C\"}}\n");

    // Text; the byte order changes the sums of words and longs only.
    const ZntxRun little = RunZntx({"sum", "check.bin", "--size", "400", "--endian", "little"}, dir.path());
    EXPECT_EQ(little.status, 0) << little.err;
    // In little-endian order the lone last byte counts as 0039, so the words 3231, 3433, 3635,
    // 3837 and 0039 give D509. The longs 34333231, 38373635 and 00000039 give 6C6A689F.
    EXPECT_EQ(little.out, "range              00000000 00000009 (the data range)\n"
                          "crc32              CBF43926\n"
                          "crc32-mpeg2        0376E6E7\n"
                          "crc16-ccitt-false  29B1\n"
                          "crc16-arc          BB3D\n"
                          "sum8               DD\n"
                          "sum16              01DD\n"
                          "sum32              000001DD\n"
                          "sum16-words        D509\n"
                          "sum32-longs        6C6A689F\n");
}

class ZntxSumPeers : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZX_REQUIRE_PEERS("srec_cat", "python3");
        // 0x345 bytes at 0x00401000 of a 0x10000-byte image at 0x00400000, as S-records.
        m_data = RandomBytes(0x345, 9);
        WriteText(dir.file("in.mot"), SRecordFile(0x00401000, m_data));
    }

    // The peers' figures for bytes: CRC-32 from both, CRC-16/CCITT-FALSE from binascii (CRC-16
    // with the XMODEM polynomial from FFFF), the sums of bytes, words and longs from srec_cat.
    std::map<std::string, std::string> PeerSums(const std::vector<uint8_t>& bytes, bool little)
    {
        // The file holds just the bytes to sum, starting at 0, so the peers need to know nothing
        // of flash addresses or erased space.
        const std::string file = dir.file("peer.bin");
        WriteBytes(file, bytes);
        std::map<std::string, std::string> sums;
        const std::string out = dir.file("peer.txt");
        EXPECT_EQ(RunCommand("python3 -c 'import sys, zlib, binascii; d = open(sys.argv[1], \"rb\").read(); "
                             "print(\"%08X %04X\" % (zlib.crc32(d), binascii.crc_hqx(d, 0xFFFF)))' " +
                             Quote(file) + " > " + Quote(out)),
                  0);
        const std::string py = ReadText(out);
        // The script prints eight digits, a space and four digits, which puts the second figure at
        // position 9.
        sums["crc32"] = py.substr(0, 8);
        sums["crc16-ccitt-false"] = py.substr(9, 4);
        // srec_cat puts each figure after the data, 4 bytes in the chosen byte order.
        const uint32_t n = static_cast<uint32_t>(bytes.size());
        // Runs one srec_cat generator and returns its figure as a number. For 0x345 bytes the
        // figure lands at 0x345; the crop keeps 0x345 up to 0x349 and the offset moves it to 0,
        // leaving a file of four bytes.
        auto srec = [&](const std::string& generator) {
            const std::string at = "0x" + Hex(n, 8);
            EXPECT_EQ(RunCommand("srec_cat " + Quote(file) + " -binary " + generator + " -crop " + at + " 0x" +
                                 Hex(n + 4, 8) + " -offset -" + at + " -o " + Quote(out) + " -binary"),
                      0)
                << generator;
            const std::vector<uint8_t> v = ReadBytes(out);
            // Any other length means srec_cat failed; returning 0 keeps the indexing below in
            // range and lets the comparisons report it.
            if (v.size() != 4)
                return uint32_t{0};
            // The bytes are put together in the order the generator wrote them, so the number
            // itself does not depend on the byte order.
            return little ? uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16 | uint32_t(v[3]) << 24
                          : uint32_t(v[3]) | uint32_t(v[2]) << 8 | uint32_t(v[1]) << 16 | uint32_t(v[0]) << 24;
        };
        const std::string order = little ? "Little" : "Big";
        const std::string at = " 0x" + Hex(n, 8);
        // The CRC is the same for both orders, so this also checks the crop and the decoding above
        // before the sums rely on them.
        EXPECT_EQ(Hex(srec("-CRC32_" + order + "_Endian" + at), 8), sums["crc32"]) << "the two peers differ";
        // The 4 is the size of the figure in bytes and the 1 the width of the items added; the
        // calls below change the width to 2 and 4.
        const uint32_t bytesSum = srec("-Checksum_Positive_" + order + "_Endian" + at + " 4 1");
        // The mask is needed because Hex pads to a minimum width but does not cut longer values.
        sums["sum8"] = Hex(bytesSum & 0xFF, 2);
        sums["sum16"] = Hex(bytesSum & 0xFFFF, 4);
        sums["sum32"] = Hex(bytesSum, 8);
        sums["sum16-words"] = Hex(srec("-Checksum_Positive_" + order + "_Endian" + at + " 4 2") & 0xFFFF, 4);
        sums["sum32-longs"] = Hex(srec("-Checksum_Positive_" + order + "_Endian" + at + " 4 4"), 8);
        return sums;
    }

    // start: the flash address of the first byte summed, as printed.
    void ExpectPeersAgree(const std::vector<std::string>& args, const std::vector<uint8_t>& bytes, bool little,
                          const std::string& start)
    {
        // The ASSERT below leaves only this helper, so a failed run in one byte order does not
        // stop the caller from trying the other.
        const ZntxRun run = RunZntx(args, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("\"start\":\"" + start + "\","), std::string::npos) << run.out;
        // Only algorithms in the peers' map are compared; crc32-mpeg2 and crc16-arc are not in it
        // and rest on the fixed values.
        for (const auto& [algo, value] : PeerSums(bytes, little))
            EXPECT_EQ(JsonValue(run.out, algo), value) << algo << (little ? " little" : " big") << "\n" << run.out;
    }

    TempDir dir;
    // The data as written to in.mot, from which the tests derive the bytes they expect to be
    // summed.
    std::vector<uint8_t> m_data;
};

TEST_F(ZntxSumPeers, DataRangeOfAnOddLength)
{
    // 0x345 bytes: the last word and the last long are partial.
    for (bool little : {false, true})
        ExpectPeersAgree({"sum", "in.mot", "--base", "400000", "--size", "10000", "--endian", little ? "little" : "big",
                          "--json"},
                         m_data, little, "00401000");
}

TEST_F(ZntxSumPeers, GivenRangeWithErasedBytesAndAnOddStart)
{
    // From the middle of the data into the erased bytes after it.
    std::vector<uint8_t> expected(m_data.begin() + 0x301, m_data.end());
    // Offset 0x301 leaves 0x44 data bytes, and the resize adds 0xBD bytes of FF to reach 0x101.
    // Words and longs are counted from the start of the range, not from even flash addresses, as
    // the peers see only this buffer.
    expected.resize(0x101, 0xFF);
    for (bool little : {false, true})
        ExpectPeersAgree({"sum", "in.mot", "--base", "400000", "--size", "10000", "--range", "401301:101",
                          "--endian", little ? "little" : "big", "--json"},
                         expected, little, "00401301");
}

TEST(ZntxSum, ChosenAlgorithmsInTheOrderGiven)
{
    TempDir dir;
    WriteText(dir.file("check.bin"), "123456789");
    // Names are accepted in any case and printed in lower case, and the order runs on from the
    // comma list into the second --algo. For sum8, each erased FF takes 1 away modulo 256: DD less
    // F7 is E6.
    const ZntxRun run =
        RunZntx({"sum", "check.bin", "--algo", "SUM8,crc16-arc", "--algo", "crc32", "--range", "0:400"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole image: the nine bytes and 0x3F7 erased ones (figures from python3's zlib and a
    // bit-by-bit CRC-16/ARC).
    EXPECT_EQ(run.out, "range              00000000 00000400 (given)\n"
                       "sum8               E6\n"
                       "crc16-arc          1C8B\n"
                       "crc32              BAFFDE4F\n");
}

// Several rows sit one step past a limit: 3F0 + 11 ends at 401 in an image of 400, FFF is one
// below the base 1000, and 3FF is one below the size 400 used elsewhere. Status 2 is for the
// command line, 3 for input that cannot be read or has no data in the image.
const ZntxFailure kSumFailures[] = {
    {"UnknownAlgorithm", {"check.bin", "--algo", "crc64"}, 2, "--algo: 'crc64' is none of crc32, crc32-mpeg2"},
    {"RangeOutsideImage", {"check.bin", "--range", "3F0:11", "--size", "400"}, 2, "not inside the image 00000000 + 00000400"},
    {"RangeBelowBase", {"check.bin", "--base", "1000", "--range", "FFF:1"}, 2, "not inside the image"},
    {"EmptyRange", {"check.bin", "--range", "0:0"}, 2, "is empty or not inside"},
    {"RangeNotHex", {"check.bin", "--range", "0:1G"}, 2, "'0:1G' is not START:SIZE in hex"},
    {"RangeWithoutSize", {"check.bin", "--range", "100"}, 2, "'100' is not START:SIZE in hex"},
    {"BadEndian", {"check.bin", "--endian", "pdp"}, 2, "'pdp' is neither big nor little"},
    {"SizeTooSmall", {"check.bin", "--size", "3FF"}, 2, "image size must be"},
    {"MissingFile", {"none.mot"}, 3, "none.mot: " + NoSuchFile()},
    {"NothingInImage", {"check.mot"}, 3, "no data falls inside the image"},
};

class ZntxSumFailure : public ::testing::TestWithParam<ZntxFailure> {};

TEST_P(ZntxSumFailure, MessageAndStatus)
{
    const ZntxFailure& c = GetParam();
    TempDir dir;
    WriteText(dir.file("check.bin"), "123456789");
    // Sixteen bytes at 1 MB, outside the image zntx assumes when no --base or --size is given,
    // which is what NothingInImage relies on.
    WriteText(dir.file("check.mot"), SRecordFile(0x00100000, Counting(16)));
    std::vector<std::string> args = {"sum"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ZntxRun run = RunZntx(args, dir.path());
    EXPECT_EQ(run.status, c.status);
    // A refused run must print no partial figures that a script could take for a result.
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Refused, ZntxSumFailure, ::testing::ValuesIn(kSumFailures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
