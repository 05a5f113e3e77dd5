// ZNTXM.LST: maker names by serial number.

#include "tests/modsmith_core/catalogue_fixture.h"
#include "modsmith/core/mechactl.h"

#include <gtest/gtest.h>

namespace {

using mstest::AppDir;
using mstest::MakerRecord;

struct MakerCase {
    const char* name;
    std::string text;
    uint32_t serial;
    const char* expected;
};

// Names the case in gtest's failure output, where the struct would otherwise appear as bytes.
void PrintTo(const MakerCase& c, std::ostream* os) { *os << c.name; }

class MakerLookup : public ::testing::TestWithParam<MakerCase> {};

TEST_P(MakerLookup, NameOrSerialText)
{
    const MakerCase& c = GetParam();
    zxtest::TempDir dir;
    zxtest::WriteText(dir.file("ZNTXM.LST"), c.text);
    zx::CZXPMechaCtl ctl;
    zx::LoadError error;
    // Loading has to succeed for an empty file too, unlike ZNTX.LST, where a file without a
    // complete record is an error.
    ASSERT_TRUE(ctl.LoadMechaList(AppDir(dir), error)) << error.Text();
    EXPECT_EQ(ctl.GetMakerName(c.serial), c.expected);
}

// Serials in the file are hexadecimal, so "42" is found as 0x42, and an unknown one comes back as
// text in lower case without leading zeros. A record counts once its separator has been read:
// "Open" has none, so serial 9 stays unknown, whereas ZNTX.LST accepts an open last record. The
// last character of the code page 932 name ends in byte 0x5C, the ASCII backslash, so it comes out
// right only if both its bytes are taken together.
INSTANTIATE_TEST_SUITE_P(
    Cases, MakerLookup,
    ::testing::Values(
        MakerCase{"Found", MakerRecord("Alpha", "31") + "---\n" + MakerRecord("Beta", "42") + "---\n", 0x42, "Beta"},
        MakerCase{"UnknownSerialInLowerCaseHex", MakerRecord("Alpha", "31") + "---\n", 0x1C, "Serial = [1c]"},
        MakerCase{"LargeSerial", MakerRecord("Alpha", "31") + "---\n", 0xABCDEF01, "Serial = [abcdef01]"},
        MakerCase{"SameSerialFirstWins", MakerRecord("First", "7") + "---\n" + MakerRecord("Second", "7") + "---\n",
                  7, "First"},
        MakerCase{"UnclosedLastRecordNotFound", MakerRecord("Alpha", "31") + "---\n" + MakerRecord("Open", "9"), 9,
                  "Serial = [9]"},
        MakerCase{"EmptyFile", "", 0x31, "Serial = [31]"},
        // A kit's list file from Windows holds code page 932; one written here holds UTF-8.
        MakerCase{"Cp932NameReadAsJapanese", MakerRecord("\x95\x78\x8E\x6D\x92\xCA\x83\x5C", "5") + "---\n", 5,
                  "富士通ソ"},
        MakerCase{"Utf8NameKept", MakerRecord("富士通ソ", "5") + "---\n", 5, "富士通ソ"},
        MakerCase{"NeitherKeptAsListed", MakerRecord("A\x80\xFF", "5") + "---\n", 5, "A\x80\xFF"}),
    [](const ::testing::TestParamInfo<MakerCase>& info) { return info.param.name; });

// 259 bytes is the longest name accepted; NameOf260Bytes below shows the next length refused.
TEST(MakerList, NameOf259BytesIsKeptWhole)
{
    zxtest::TempDir dir;
    std::string name(259, 'n');
    zxtest::WriteText(dir.file("ZNTXM.LST"), MakerRecord(name, "5") + "---\n");
    zx::CZXPMechaCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(ctl.LoadMechaList(AppDir(dir), error)) << error.Text();
    EXPECT_EQ(ctl.GetMakerName(5), name);
    EXPECT_EQ(ctl.GetMakerCount(), 1);
}

// A list file that must not load, with the line and a part of the reason that the error has to
// give.
struct MakerFailCase {
    const char* name;
    std::string text;
    uint32_t line;
    const char* reason;
};

void PrintTo(const MakerFailCase& c, std::ostream* os) { *os << c.name; }

class MakerFailure : public ::testing::TestWithParam<MakerFailCase> {};

TEST_P(MakerFailure, NamesTheLine)
{
    const MakerFailCase& c = GetParam();
    zxtest::TempDir dir;
    zxtest::WriteText(dir.file("ZNTXM.LST"), c.text);
    zx::CZXPMechaCtl ctl;
    zx::LoadError error;
    ASSERT_FALSE(ctl.LoadMechaList(AppDir(dir), error));
    EXPECT_TRUE(mstest::FailedAt(error, dir.file("ZNTXM.LST"), c.line, c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MakerFailure,
    ::testing::Values(
        MakerFailCase{"MissingMakerCode", "Name=A\nSerial=1\n---\n", 3, "\"MakerCode=\""},
        MakerFailCase{"NameTwice", "Name=A\nName=B\n", 2, "\"Name=\" given twice"},
        MakerFailCase{"NameOf260Bytes", MakerRecord("A", "1") + "---\nName=" + std::string(260, 'n') + "\n", 5,
                      "260 bytes"},
        MakerFailCase{"FlashKeyInMakerFile", MakerRecord("A", "1") + "Title=x\n---\n", 4, "Title=x"}),
    [](const ::testing::TestParamInfo<MakerFailCase>& info) { return info.param.name; });

// An absent file is an error, while an empty one loads as a list without makers.
TEST(MakerList, MissingFileFails)
{
    zxtest::TempDir dir;
    zx::CZXPMechaCtl ctl;
    zx::LoadError error;
    EXPECT_FALSE(ctl.LoadMechaList(AppDir(dir), error));
    EXPECT_EQ(error.file, dir.file("ZNTXM.LST"));
}

} // namespace
