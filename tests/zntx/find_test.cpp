// zntx find: every match printed as an address, overlapping ones and those at both ends of
// the image included, hex with wildcards and text in ASCII and code page 932, and the exit
// statuses of no match and of what it refuses.
#include "tests/support/files.h"
#include "tests/support/srecord_text.h"
#include "tests/zntx/zntx_run.h"

#include <gtest/gtest.h>

using namespace zxtest;
using namespace zntxtest;

namespace {

class ZntxFind : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A binary filling the whole 0x400-byte image at 0x00800000: "AB" at both ends, "AAA"
        // at 0x100, "ソ" in code page 932 (83 5C) at 0x200, and zeros elsewhere.
        std::vector<uint8_t> image(0x400, 0);
        Put(image, 0, {'A', 'B'});
        Put(image, 0x3FE, {'A', 'B'});
        Put(image, 0x100, {'A', 'A', 'A'});
        Put(image, 0x200, {0x83, 0x5C, 'x', 0x83, 0x5D});
        WriteBytes(dir.file("img.bin"), image);
        // The same bytes as S-records from 0x00800100 on: only they are loaded, the rest is erased.
        WriteText(dir.file("img.mot"),
                  SRecordFile(0x00800100, std::vector<uint8_t>(image.begin() + 0x100, image.begin() + 0x210)));
    }
    static void Put(std::vector<uint8_t>& image, size_t at, std::vector<uint8_t> bytes)
    {
        std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<long>(at));
    }
    ZntxRun Find(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"find", "--base", "800000", "--size", "400"});
        return RunZntx(args, dir.path());
    }

    TempDir dir;
};

TEST_F(ZntxFind, MatchesAtBothEndsAndOverlapping)
{
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    const Case cases[] = {
        {{"img.bin", "--hex", "41 42"}, "00800000\n008003FE\n"},
        {{"img.bin", "--hex", "4141"}, "00800100\n00800101\n"},
        {{"img.bin", "--hex", "41 ??"}, "00800000\n00800100\n00800101\n00800102\n008003FE\n"},
        {{"img.bin", "--hex", "83 ?? ?? 83"}, "00800200\n"},
        {{"img.bin", "--text", "AB"}, "00800000\n008003FE\n"},
        {{"img.bin", "--text", "\xE3\x82\xBD", "--cp932"}, "00800200\n"},
        // The S-record loads from 0x00800100 on: both "AB" lie in erased bytes, and the file's
        // zeros meet the erased FF at 0x00800210.
        {{"img.mot", "--hex", "41 42"}, ""},
        {{"img.mot", "--hex", "00 FF"}, "0080020F\n"},
    };
    for (const Case& c : cases) {
        const ZntxRun run = Find(c.args);
        EXPECT_EQ(run.out, c.out) << c.args.back() << run.err;
        EXPECT_EQ(run.status, *c.out ? 0 : 1) << c.args.back();
        EXPECT_EQ(run.err, "");
    }
}

const ZntxFailure kFindFailures[] = {
    {"HexAndText", {"img.bin", "--hex", "41", "--text", "A"}, 2, "give either --hex or --text"},
    {"NoPattern", {"img.bin"}, 2, "give either --hex or --text"},
    {"Cp932WithHex", {"img.bin", "--hex", "41", "--cp932"}, 2, "--cp932 goes with --text"},
    {"NotHexDigit", {"img.bin", "--hex", "12 G4"}, 2, "--hex: column 4: not a hex digit"},
    {"HalfByte", {"img.bin", "--hex", "12 3"}, 2, "--hex: column 4: a byte is two hex digits"},
    {"EmptyHex", {"img.bin", "--hex", " "}, 2, "--hex: nothing to search for"},
    {"NotAscii", {"img.bin", "--text", "a\xE3\x82\xBD"}, 2, "--text: column 2: not an ASCII character"},
    {"NotInCp932", {"img.bin", "--text", "\xF0\x9F\x98\x80", "--cp932"}, 2, "column 1: a character code page 932 lacks"},
    {"MissingFile", {"none.bin", "--hex", "41"}, 3, "none.bin: " + NoSuchFile()},
    {"BufferStartOutside", {"img.bin@0:900000", "--hex", "41"}, 2, "Buffer Start 00900000 is outside"},
};

class ZntxFindFailure : public ZntxFind, public ::testing::WithParamInterface<ZntxFailure> {};

TEST_P(ZntxFindFailure, MessageAndStatus)
{
    const ZntxFailure& c = GetParam();
    const ZntxRun run = Find(c.args);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Refused, ZntxFindFailure, ::testing::ValuesIn(kFindFailures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
