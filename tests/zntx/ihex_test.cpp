// zntx and Intel HEX: image takes it by content and writes it as Hexwright's marked blocks,
// info reports on it, diff compares it; objcopy reads what zntx writes.
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/ihex_text.h"
#include "tests/support/processes.h"
#include "tests/zntx/zntx_run.h"

#include <gtest/gtest.h>

using namespace zxtest;
using namespace zntxtest;

namespace {

using Bytes = std::vector<uint8_t>;

// Runs the zntx command on Intel HEX files and checks its exit status, its output and the files it
// writes. The image test takes objcopy's file in and hands zntx's own back to objcopy, while the
// others build their text from IHexRecord and IHexLinear, so the line at fault is known. Status 0
// stands for a good file or equal data, 1 for problems or differences found, and 3 for input that
// image or diff cannot read. Since gtest builds the fixture anew for each test, no test sees
// another's files.
class ZntxIntelHex : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(ZntxIntelHex, ImageReadsObjcopysFileByContentAndWritesMarkedBlocks)
{
    ZX_REQUIRE_PEERS("objcopy");
    // objcopy's Intel HEX with segment records, under a name that says S-records.
    const Bytes data = RandomBytes(0x2345, 5);
    // The 0x2345 bytes at 0x1FF00 end at 0x22245 and so cross 0x20000, which one 16-bit record
    // offset cannot span; this makes objcopy write segment records.
    WriteBytes(dir.file("in.bin"), data);
    ASSERT_EQ(RunCommand("objcopy -I binary -O ihex --change-addresses 0x1FF00 " + Quote(dir.file("in.bin")) + " " +
                         Quote(dir.file("theirs.mot"))),
              0);
    // Makes sure the input really holds a type 02 record, or the test would pass without reading
    // any.
    ASSERT_NE(ReadText(dir.file("theirs.mot")).find(":02000002"), std::string::npos);

    const ZntxRun run = RunZntx({"image", "--base", "10000", "--size", "20000", "--in", "theirs.mot", "--ihex",
                                 "out.hex", "--srec", "out.mot"},
                                dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // A binary from objcopy begins at the lowest address in the file, so peer.bin starts at 1FF00
    // and not at the image base 10000.
    ASSERT_EQ(RunCommand("cd " + Quote(dir.path()) +
                         " && objcopy -I ihex -O binary --gap-fill 0xFF out.hex peer.bin"),
              0);
    // The marked blocks, [1FF00, 22280): the data, then the erased rest of its last block.
    Bytes expected(0x2380, 0xFF);
    // The data leaves 0x2380 - 0x2345 = 0x3B bytes of FF at the end.
    std::copy(data.begin(), data.end(), expected.begin());
    EXPECT_EQ(ReadBytes(dir.file("peer.bin")), expected);

    // The same blocks as the S-record save, and written the documented way.
    const ZntxRun diff = RunZntx({"diff", "out.hex", "out.mot"}, dir.path());
    EXPECT_EQ(diff.status, 0) << diff.out << diff.err;
    const std::string text = ReadText(dir.file("out.hex"));
    // The linear address record is 15 characters and CR LF makes 17. Its upper half is 0001
    // because the first block lies at 0001FF00; the input's segment records are not carried over.
    EXPECT_EQ(text.substr(0, 17), IHexLinear(0x0001) + "\r\n");
    EXPECT_EQ(text.substr(text.size() - 13), std::string(kIHexEnd) + "\r\n");
}

TEST_F(ZntxIntelHex, ImageNamesTheLineOfABadRecord)
{
    // The last argument of IHexRecord is added to the checksum: the second record's bytes give FA,
    // and FB is written.
    WriteText(dir.file("bad.hex"), IHexRecord(0, 0, {1, 2}) + "\r\n" + IHexRecord(0, 2, {3}, 1) + "\r\n" + kIHexEnd);
    const ZntxRun run = RunZntx({"image", "--in", "bad.hex", "--ihex", "out.hex"}, dir.path());
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("bad.hex:2: wrong checksum"), std::string::npos) << run.err;
    EXPECT_FALSE(FileExists(dir.file("out.hex")));

    // The data record is good here, so the missing end record alone must make image fail; the
    // message names the file without a line.
    WriteText(dir.file("cut.hex"), IHexRecord(0, 0, {1, 2}) + "\r\n");
    const ZntxRun cut = RunZntx({"image", "--in", "cut.hex", "--ihex", "out.hex"}, dir.path());
    EXPECT_EQ(cut.status, 3);
    EXPECT_NE(cut.err.find("cut.hex: no end-of-file record"), std::string::npos) << cut.err;
}

TEST_F(ZntxIntelHex, InfoReportsRecordsRangesStartAndProblems)
{
    WriteText(dir.file("a.hex"), IHexLinear(0x0001) + "\r\n" + IHexRecord(0, 0x0010, Counting(16)) + "\r\n" +
                                     IHexRecord(0, 0x0400, {1}, 2) + "\r\n" +
                                     IHexRecord(5, 0, {0x00, 0x01, 0x00, 0x10}) + "\r\n" + kIHexEnd + "\r\n");
    const ZntxRun text = RunZntx({"info", "a.hex"}, dir.path());
    EXPECT_EQ(text.status, 1);
    EXPECT_NE(text.out.find("format    Intel HEX"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("start     00010010 (record 05)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("records   00 1 01 1 04 1 05 1"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("00010010-0001001F  16 bytes"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("a.hex:3: wrong checksum"), std::string::npos) << text.out;

    const ZntxRun json = RunZntx({"info", "--json", "a.hex"}, dir.path());
    EXPECT_EQ(json.status, 1);
    // The whole object is compared, so a change in field order or spacing fails too. Types 02 and
    // 03 appear with a count of 0 here, while the text report leaves them out.
    EXPECT_EQ(json.out,
              "{\"file\":\"a.hex\",\"format\":\"ihex\",\"lines\":5,\"start\":\"00010010\",\"start_record\":\"05\","
              "\"records\":{\"00\":1,\"01\":1,\"02\":0,\"03\":0,\"04\":1,\"05\":1},\"data_bytes\":16,"
              "\"ranges\":[{\"start\":\"00010010\",\"last\":\"0001001F\",\"size\":16}],\"problems\":[{\"line\":3,"
              "\"last_line\":3,\"kind\":\"checksum\",\"message\":\"wrong checksum FC, the record's bytes give FA\"}]}\n");

    // A good file is status 0; --format reads an Intel HEX file as S-records when asked.
    WriteText(dir.file("good.txt"), IHexRecord(3, 0, {0x12, 0x34, 0x00, 0x10}) + "\n" + kIHexEnd + "\n");
    const ZntxRun good = RunZntx({"info", "good.txt"}, dir.path());
    EXPECT_EQ(good.status, 0) << good.out;
    // A type 03 start stays in segment:offset form and is not turned into the linear address
    // 12350.
    EXPECT_NE(good.out.find("start     1234:0010 (record 03)"), std::string::npos) << good.out;
    const ZntxRun asSrec = RunZntx({"info", "--format", "srec", "good.txt"}, dir.path());
    EXPECT_EQ(asSrec.status, 1);
    EXPECT_NE(asSrec.out.find("format    S-record"), std::string::npos) << asSrec.out;
}

TEST_F(ZntxIntelHex, DiffComparesIntelHexWithSRecordsAndBinaries)
{
    const Bytes data = Counting(0x40, 0x80);
    WriteText(dir.file("a.hex"),
              IHexLinear(0x8000) + "\r\n" + IHexRecord(0, 0x1000, Bytes(data.begin(), data.begin() + 0x20)) + "\r\n" +
                  IHexRecord(0, 0x1020, Bytes(data.begin() + 0x20, data.end())) + "\r\n" + kIHexEnd + "\r\n");
    WriteBytes(dir.file("a.bin"), data);
    // The records load at 80001000 and the binary at 1000. They compare equal because addresses
    // are folded to 29 bits: 80001000 becomes 00001000.
    const ZntxRun same = RunZntx({"diff", "a.hex", "a.bin@1000"}, dir.path());
    EXPECT_EQ(same.status, 0) << same.out << same.err;

    Bytes changed = data;
    // Byte 0x21 falls in the second record, at 1000 + 21 = 1021, the folded address the report
    // must give even though b.bin is placed at 80001000.
    changed[0x21] ^= 1;
    WriteBytes(dir.file("b.bin"), changed);
    const ZntxRun differ = RunZntx({"diff", "a.hex", "b.bin@80001000"}, dir.path());
    EXPECT_EQ(differ.status, 1);
    EXPECT_NE(differ.out.find("differ     00001021-00001021  1 bytes"), std::string::npos) << differ.out;

    WriteText(dir.file("bad.hex"), IHexRecord(0, 0, {1}) + "\r\n" + "oops\r\n" + kIHexEnd + "\r\n");
    const ZntxRun bad = RunZntx({"diff", "a.hex", "bad.hex"}, dir.path());
    EXPECT_EQ(bad.status, 3);
    EXPECT_NE(bad.err.find("bad.hex:2: the line does not start with ':'"), std::string::npos) << bad.err;
}

} // namespace
