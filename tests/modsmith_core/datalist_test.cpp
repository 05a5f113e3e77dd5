// ZNTX.LST and the line syntax that every list file shares.

#include "tests/modsmith_core/catalogue_fixture.h"
#include "modsmith/core/datactl.h"

#include <gtest/gtest.h>

namespace {

using mstest::AppDir;
using mstest::DataRecord;

struct LoadCase {
    const char* name;
    std::string text;
    bool ok;
    int32_t count;      // when ok
    uint32_t line;      // when failing: the line the error names
    const char* reason; // when failing: a word of the reason
};

// gtest finds this overload through the argument's namespace and prints the case's name in a
// failure instead of the struct's raw bytes.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class DataListLoad : public ::testing::TestWithParam<LoadCase> {};

TEST_P(DataListLoad, LoadsOrFailsAtTheLine)
{
    const LoadCase& c = GetParam();
    zxtest::TempDir dir;
    zxtest::WriteText(dir.file("ZNTX.LST"), c.text);
    zx::CZXDataCtl ctl;
    zx::LoadError error;
    bool ok = ctl.LoadDataList(AppDir(dir), error);
    // A wrong outcome ends the test here with the loader's error as the message, since neither the
    // count nor the line would mean anything then.
    ASSERT_EQ(ok, c.ok) << error.Text();
    if (ok) {
        EXPECT_EQ(ctl.m_nCount, c.count);
    } else {
        EXPECT_TRUE(mstest::FailedAt(error, dir.file("ZNTX.LST"), c.line, c.reason));
    }
}

const std::string R1 = DataRecord("A");   // six lines
const std::string R2 = DataRecord("B");

INSTANTIATE_TEST_SUITE_P(
    Cases, DataListLoad,
    ::testing::Values(
        LoadCase{"LastRecordWithoutSeparator", R1, true, 1, 0, ""},
        LoadCase{"LastRecordWithSeparator", R1 + "---\n", true, 1, 0, ""},
        LoadCase{"TwoRecordsLastOpen", R1 + "---\n" + R2, true, 2, 0, ""},
        LoadCase{"FiveHyphensSeparate", R1 + "-----\n" + R2 + "-----\n", true, 2, 0, ""},
        LoadCase{"CommentHoldingAKeyLine", R1 + "//Title=X\n;Title=Y\n---\n", true, 1, 0, ""},
        LoadCase{"NameRepeats", "Name=a\nName=b\n" + R1, true, 1, 0, ""},
        LoadCase{"LoneCodeAfterLastSeparator", R1 + "---\nCode=x\n", true, 1, 0, ""},
        LoadCase{"CrLfAndNoFinalLineEnd", "Title=A\r\nblock=1\r\nSize=1\r\nSizeB=1\r\nPattern=1\r\nMag=1", true, 1, 0, ""},
        LoadCase{"CtrlZEndsTheFile", R1 + "---\n\x1A" + "garbage\n\n", true, 1, 0, ""},
        LoadCase{"PartialLastRecord", R1 + "---\nTitle=B\nblock=2\n", false, 0, 9, "Size="},
        LoadCase{"TwoSeparatorsInARow", R1 + "---\n---\n", false, 0, 8, "Title="},
        LoadCase{"SeparatorFirst", "---\n" + R1, false, 0, 1, "without"},
        LoadCase{"EmptyLine", "Title=A\n\nblock=1\n", false, 0, 2, "empty line"},
        LoadCase{"LeadingBlanks", "  Title=A\n", false, 0, 1, "blank"},
        LoadCase{"LeadingTab", R1 + "\tCode=x\n", false, 0, 7, "blank"},
        LoadCase{"KeyInOtherCase", "title=A\n", false, 0, 1, "title=A"},
        LoadCase{"UnknownKey", R1 + "Colour=red\n", false, 0, 7, "Colour"},
        LoadCase{"TitleTwiceInARecord", "Title=A\nblock=1\nTitle=B\n", false, 0, 3, "\"Title=\" given twice"},
        LoadCase{"SizeTwiceInARecord", R1 + "Size=4\n", false, 0, 7, "\"Size=\" given twice"},
        LoadCase{"OnlyComments", "// nothing\n; here\n", false, 0, 2, "no complete record"},
        LoadCase{"EmptyFile", "", false, 0, 0, "no complete record"}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

TEST(DataList, MissingFileFailsWithoutALine)
{
    zxtest::TempDir dir;
    zx::CZXDataCtl ctl;
    zx::LoadError error;
    EXPECT_FALSE(ctl.LoadDataList(AppDir(dir), error));
    EXPECT_EQ(error.line, 0u);
    EXPECT_EQ(error.file, dir.file("ZNTX.LST"));
    EXPECT_EQ(error.reason.rfind("file not found", 0), 0u) << error.reason;
}

TEST(DataList, ErrorTextNamesFileAndLine)
{
    zxtest::TempDir dir;
    zxtest::WriteText(dir.file("ZNTX.LST"), "Title=A\n Mag=1\n");
    zx::CZXDataCtl ctl;
    zx::LoadError error;
    ASSERT_FALSE(ctl.LoadDataList(AppDir(dir), error));
    EXPECT_EQ(error.Text().rfind(dir.file("ZNTX.LST") + ":2: ", 0), 0u) << error.Text();
}

// The numbers are what record 0 must hold after loading, so a case also shows that the keys it
// leaves alone keep their defaults.
struct ValueCase {
    const char* line;        // replaces one key line of a record
    uint32_t size, sizeB, block, pattern;
    const char* code;
};

// The suite below passes no name function, so gtest numbers its tests, and the printed line is
// what tells the cases apart.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.line; }

class DataListValues : public ::testing::TestWithParam<ValueCase> {};

TEST_P(DataListValues, StoresConvertedValues)
{
    const ValueCase& c = GetParam();
    std::string text = std::string("Title=A\nSize=1\nSizeB=80\nblock=12\nPattern=3\nMag=1\n") + c.line + "\n---\n";
    // The case's line replaces the default of the same key.
    std::string key = std::string(c.line).substr(0, std::string(c.line).find('=') + 1);
    // The default record has no "Code=" line, so there is nothing to take out for that key. Any
    // other key would stand twice in the record, which the loader refuses.
    if (key != "Code=") {
        // The search starts with the line end so that it meets the key at the start of a line, and
        // it finds the default first because the case's line was added last. For "Size=1", at is 7
        // and the next line end is 14, so seven characters go from position 8: the six of the line
        // and its line end. "Title=" has no line end before it, so a case cannot replace it.
        size_t at = text.find("\n" + key);
        text.erase(at + 1, text.find('\n', at + 1) - at);
    }
    zxtest::TempDir dir;
    zxtest::WriteText(dir.file("ZNTX.LST"), text);
    zx::CZXDataCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(ctl.LoadDataList(AppDir(dir), error)) << error.Text() << "\n" << text;
    EXPECT_EQ(ctl.m_arrSize[0], c.size);
    EXPECT_EQ(ctl.m_arrSizeB[0], c.sizeB);
    EXPECT_EQ(ctl.m_arrBlock[0], c.block);
    EXPECT_EQ(ctl.m_arrPattern[0], c.pattern);
    EXPECT_EQ(ctl.m_arrCode[0], c.code);
}

// Rounding goes up to the next multiple of 128, so 0x81 becomes 0x100. 0xFFFFFFF0 would round to
// 0x100000000, which 32 bits cannot hold, and the result is 0xFFFFFF80, the highest multiple that
// fits; nine hexadecimal digits end there too. A decimal value that is too large gives 0xFFFFFFFF,
// the same as -1. "Pattern=0x10" is read as decimal and stops at the x, which leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Values, DataListValues,
    ::testing::Values(
        // Sizes are hexadecimal and rounded up to 128.
        ValueCase{"Size=1", 0x80, 0x80, 12, 3, ""},
        ValueCase{"Size=80", 0x80, 0x80, 12, 3, ""},
        ValueCase{"Size=81", 0x100, 0x80, 12, 3, ""},
        ValueCase{"Size=0", 0, 0x80, 12, 3, ""},
        ValueCase{"Size=0x100", 0x100, 0x80, 12, 3, ""},
        ValueCase{"SizeB=FFFFFFF0", 0x80, 0xFFFFFF80, 12, 3, ""},
        ValueCase{"SizeB=123456789", 0x80, 0xFFFFFF80, 12, 3, ""},
        // Decimal keys stop at the first non-digit.
        ValueCase{"block=12abc", 0x80, 0x80, 12, 3, ""},
        ValueCase{"block=", 0x80, 0x80, 0, 3, ""},
        ValueCase{"block=  -1", 0x80, 0x80, 0xFFFFFFFF, 3, ""},
        ValueCase{"block=99999999999", 0x80, 0x80, 0xFFFFFFFF, 3, ""},
        ValueCase{"Pattern=0x10", 0x80, 0x80, 12, 0, ""},
        // Text values are verbatim.
        ValueCase{"Code=ab  ", 0x80, 0x80, 12, 3, "ab  "},
        ValueCase{"Code=", 0x80, 0x80, 12, 3, ""}));

// A reader with a fixed line buffer would cut or split this value of 200000 characters; comparing
// the whole string shows either.
TEST(DataList, LinesOfAnyLengthAreRead)
{
    std::string longCode(200000, 'c');
    zxtest::TempDir dir;
    zxtest::WriteText(dir.file("ZNTX.LST"), DataRecord("A") + "Code=" + longCode + "\n");
    zx::CZXDataCtl ctl;
    zx::LoadError error;
    ASSERT_TRUE(ctl.LoadDataList(AppDir(dir), error)) << error.Text();
    EXPECT_EQ(ctl.m_arrCode[0], longCode);
}

} // namespace
