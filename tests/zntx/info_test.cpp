// zntx info: what a file holds and every problem with its line number.
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/ihex_text.h"
#include "tests/support/srecord_text.h"
#include "tests/zntx/zntx_run.h"

#include <gtest/gtest.h>

using namespace zxtest;
using namespace zntxtest;

namespace {

// Runs zntx info on files built line by line and checks the text and JSON reports and the exit
// status. Most tests put records together with Record or IHexRecord, damage some of them, and
// expect the problem under the number of the line it was put on, so adding or moving a line shifts
// the expected numbers. Status 1 means the file was read but has problems, 0 that it has none, and
// 3 that it could not be read. One test also passes its files through zntx image, to hold the
// report against the bytes really loaded.
class ZntxInfo : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(ZntxInfo, EveryKindOfProblemWithItsLine)
{
    std::string text;
    text += Record(0, 0, {'h', 'd', 'r'}) + "\n";                     // 1
    text += Record(1, 0x1000, Counting(16)) + "\n";                   // 2
    // The extra argument puts the written checksum off by 1.
    text += Record(1, 0x1010, Counting(16), 1) + "\n";                // 3 wrong checksum
    // A full S1 record with 16 data bytes has 42 characters. Cut to 30 it still claims 0x13 = 19
    // bytes after the count but holds 13.
    text += Record(1, 0x1020, Counting(16)).substr(0, 30) + "\n";     // 4 cut short
    std::string bad = Record(1, 0x1030, Counting(16));
    // Index 12 counts from 0 and the report's columns from 1, hence column 13.
    bad[12] = 'G';
    text += bad + "\n";                                               // 5 character 13 is no digit
    // A0002000 keeps its low 29 bits and becomes 00002000, the address at which the report says
    // the bytes are read.
    text += Record(3, 0xA0002000, Counting(8)) + "\n";                // 6 beyond 29 bits
    text += Record(1, 0x1040, Counting(16)) + "00\n";                 // 7 characters after the checksum
    // The checksum FD does match 02 + 00 + 00, so the count is the one thing wrong with this line.
    text += "S1020000FD\n";                                           // 8 count 02: no room for address and checksum
    text += "this line is no record\n";                               // 9 ignored, as the loader ignores it
    text += Record(9, 0x1000, {}) + "\n";                             // 10
    WriteText(dir.file("bad.mot"), text);

    const ZntxRun run = RunZntx({"info", dir.file("bad.mot")});
    // Problems go to standard output as part of the report; the run itself did not fail, so the
    // status is 1 and not 3.
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string f = dir.file("bad.mot");
    for (const std::string& expected :
         {f + ":3: wrong checksum", f + ":4: line shorter than its count", f + ":5: character that is no hex digit at column 13",
          f + ":6: addresses A0002000-A0002007 beyond 29 bits; they are read at 00002000-00002007", f + ":7: characters after the checksum",
          f + ":8: count byte too small"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\n" << run.out;
    EXPECT_NE(run.out.find("problems  6\n"), std::string::npos) << run.out;

    const ZntxRun json = RunZntx({"info", "--json", dir.file("bad.mot")});
    EXPECT_EQ(json.status, 1);
    // The kind strings are what a script would test, so they are fixed here; the pieces stop
    // before the message, whose wording the text report covers.
    for (const char* expected :
         {"{\"line\":3,\"last_line\":3,\"kind\":\"checksum\"", "{\"line\":4,\"last_line\":4,\"kind\":\"short-line\"",
          "{\"line\":5,\"last_line\":5,\"kind\":\"bad-character\"", "{\"line\":6,\"last_line\":6,\"kind\":\"beyond-29-bits\"",
          "{\"line\":7,\"last_line\":7,\"kind\":\"long-line\"", "{\"line\":8,\"last_line\":8,\"kind\":\"count-too-small\""})
        EXPECT_NE(json.out.find(expected), std::string::npos) << expected << "\n" << json.out;
}

TEST_F(ZntxInfo, RecordsPast29BitsMakeOneIssuePerRun)
{
    // A module linked at a P2 address: following records make one issue, a jump starts another.
    WriteText(dir.file("p2.mot"), Record(3, 0xA0000000, Counting(16)) + "\n" + Record(3, 0xA0000010, Counting(16)) +
                                      "\n" + Record(3, 0xA0000020, Counting(8)) + "\n" +
                                      Record(3, 0xA0001000, Counting(4)) + "\n" + Record(7, 0xA0000000, {}) + "\n");
    const ZntxRun run = RunZntx({"info", dir.file("p2.mot")});
    EXPECT_EQ(run.status, 1);
    const std::string f = dir.file("p2.mot");
    EXPECT_NE(run.out.find("problems  2\n  " + f +
                           ":1-3: addresses A0000000-A0000027 beyond 29 bits; they are read at 00000000-00000027\n  " +
                           f + ":4: addresses A0001000-A0001003 beyond 29 bits"),
              std::string::npos)
        << run.out;
}

// Every byte's address is folded to 29 bits on its own: the tail of a record that runs over
// the top goes on at 00000000, where the report says it is read and where the image puts it.
// Records past 29 bits are named in Intel HEX as in S-records.
TEST_F(ZntxInfo, RecordsPast29BitsAreReadWhereTheReportSays)
{
    const struct {
        const char* name;
        const char* file;
        std::string text;
        std::string problem;
        uint32_t at;   // where the image holds 01 02 03 04 of the record, or 03 04 for a wrapped one
        // When wrapped, 01 02 land at 1FFFFFFE and 1FFFFFFF, outside the 0x400-byte image at 0, so
        // 03 04 at 00000000 are all it shows of the record.
        bool wrapped;
    } cases[] = {
        {"Intel HEX over the top of 29 bits", "top.hex", ":020000041FFFDC\n:04FFFE0001020304F5\n:00000001FF\n",
         ":2: addresses 1FFFFFFE-20000001 beyond 29 bits; they are read at 1FFFFFFE-1FFFFFFF and 00000000-00000001", 0,
         true},
        {"Intel HEX over the top of 32 bits", "wrap.hex",
         IHexLinear(0xFFFF) + "\n" + IHexRecord(0, 0xFFFE, {1, 2, 3, 4}) + "\n" + kIHexEnd + "\n",
         ":2: addresses FFFFFFFE-00000001 beyond 29 bits; they are read at 1FFFFFFE-1FFFFFFF and 00000000-00000001", 0,
         true},
        {"Intel HEX in the P1 area", "p1.hex",
         IHexLinear(0x8000) + "\n" + IHexRecord(0, 0x0010, {1, 2, 3, 4}) + "\n" + kIHexEnd + "\n",
         ":2: addresses 80000010-80000013 beyond 29 bits; they are read at 00000010-00000013", 0x10, false},
        {"S-records over the top of 29 bits", "top.mot", Record(3, 0x1FFFFFFE, {1, 2, 3, 4}) + "\n",
         ":1: addresses 1FFFFFFE-20000001 beyond 29 bits; they are read at 1FFFFFFE-1FFFFFFF and 00000000-00000001", 0,
         true},
        {"S-records over the top of 32 bits", "wrap.mot", Record(3, 0xFFFFFFFE, {1, 2, 3, 4}) + "\n",
         ":1: addresses FFFFFFFE-00000001 beyond 29 bits; they are read at 1FFFFFFE-1FFFFFFF and 00000000-00000001", 0,
         true},
    };
    for (const auto& c : cases) {
        WriteText(dir.file(c.file), c.text);
        const ZntxRun info = RunZntx({"info", c.file}, dir.path());
        EXPECT_EQ(info.status, 1) << c.name;
        EXPECT_NE(info.out.find(std::string(c.file) + c.problem), std::string::npos) << c.name << "\n" << info.out;

        const ZntxRun image = RunZntx({"image", "--base", "0", "--size", "400", "--in", c.file, "--bin", "out.bin"},
                                      dir.path());
        // What info reports with status 1 does not stop image: addresses past 29 bits are folded
        // and loaded, and the status is 0.
        ASSERT_EQ(image.status, 0) << c.name << "\n" << image.err;
        // The saved binary runs from the base to the end of the data rounded up to 64 bytes. The
        // data ends at 0x02 or 0x14, so 0x40 bytes are expected in either case.
        std::vector<uint8_t> expected(0x40, 0xFF);
        const std::vector<uint8_t> bytes = c.wrapped ? std::vector<uint8_t>{3, 4} : std::vector<uint8_t>{1, 2, 3, 4};
        std::copy(bytes.begin(), bytes.end(), expected.begin() + c.at);
        EXPECT_EQ(ReadBytes(dir.file("out.bin")), expected) << c.name;
    }
}

TEST_F(ZntxInfo, RangesRecordsHeaderAndStartOfAGoodFile)
{
    // Two touching records make one range; records out of order are merged all the same.
    std::string text = Record(0, 0, {'b', 'o', 'o', 't'}) + "\r\n" + Record(2, 0x20010, Counting(16)) + "\r\n" +
                       Record(2, 0x20000, Counting(16)) + "\r\n" + Record(3, 0x00400000, Counting(4)) + "\r\n" +
                       Record(5, 3, {}) + "\r\n" + Record(8, 0x20000, {}) + "\r\n";
    WriteText(dir.file("good.mot"), text);
    const ZntxRun run = RunZntx({"info", dir.file("good.mot")});
    // The S5 record states 3, which agrees with the two S2 records and one S3, so it raises no
    // problem.
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("header    \"boot\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("start     00020000"), std::string::npos);
    EXPECT_NE(run.out.find("records   S0 1 S2 2 S3 1 S5 1 S8 1"), std::string::npos);
    // The sum is 16 + 16 + 4 = 36; the four header bytes of the S0 record are not counted as data.
    EXPECT_NE(run.out.find("data      36 bytes in 2 ranges\n  00020000-0002001F  32 bytes\n  00400000-00400003  4 bytes"),
              std::string::npos);
    EXPECT_NE(run.out.find("problems  0"), std::string::npos);

    const ZntxRun json = RunZntx({"info", "--json", dir.file("good.mot")});
    EXPECT_EQ(json.status, 0);
    EXPECT_NE(json.out.find("\"header\":\"boot\",\"start\":\"00020000\""), std::string::npos) << json.out;
    // The closing brackets are part of the match, so the problems list must be present and empty
    // in a good file.
    EXPECT_NE(json.out.find("\"ranges\":[{\"start\":\"00020000\",\"last\":\"0002001F\",\"size\":32},"
                            "{\"start\":\"00400000\",\"last\":\"00400003\",\"size\":4}],\"problems\":[]}"),
              std::string::npos);
}

TEST_F(ZntxInfo, LinesCountedByTheLoadersLineEnds)
{
    // Old Mac line ends (CR alone) are lines too; the wrong record is on line 3.
    WriteText(dir.file("cr.mot"), Record(0, 0, {}) + "\r" + Record(1, 0, Counting(4)) + "\r" +
                                      Record(1, 4, Counting(4), 5) + "\r" + Record(9, 0, {}));
    const ZntxRun run = RunZntx({"info", dir.file("cr.mot")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find(dir.file("cr.mot") + ":3: wrong checksum"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("lines     4"), std::string::npos);
}

TEST_F(ZntxInfo, FileWithoutRecordsAndBinaryFiles)
{
    WriteText(dir.file("text.mot"), "hello\nworld\n");
    const ZntxRun none = RunZntx({"info", dir.file("text.mot")});
    // A readable text without records is a problem in the file, so the status is 1, unlike the
    // missing file below.
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.out.find(dir.file("text.mot") + ": no S-record line"), std::string::npos) << none.out;

    WriteBytes(dir.file("image.BIN"), std::vector<uint8_t>(1000, 0xFF));
    const ZntxRun bin = RunZntx({"info", "--json", dir.file("image.BIN")});
    EXPECT_EQ(bin.status, 0);
    // The brace right after the size shows that a binary gets no records, ranges or problems
    // fields.
    EXPECT_NE(bin.out.find("\"format\":\"binary\",\"size\":1000}"), std::string::npos) << bin.out;

    const ZntxRun missing = RunZntx({"info", dir.file("none.mot")});
    EXPECT_EQ(missing.status, 3);
    // The whole error text is compared here, so nothing else may be printed to standard error.
    EXPECT_EQ(missing.err, "zntx: " + dir.file("none.mot") + ": " + NoSuchFile() + "\n");

    // A folder exists but cannot be read as a file, and it must end with status 3 like a missing
    // one, not as an empty file.
    const ZntxRun folder = RunZntx({"info", dir.path()});
    EXPECT_EQ(folder.status, 3);
    EXPECT_NE(folder.err.find("Is a directory"), std::string::npos) << folder.err;
}

} // namespace
