// Reading system.reg as Wine writes it: escapes, value types, continued lines and the key tree.

#include "enlister/core/wineregistry.h"

#include "tests/support/files.h"

#include <cctype>
#include <cerrno>
#include <gtest/gtest.h>

using namespace zx;

namespace {

// For a line that is not a string, expected goes unused and the query has to fail.
struct ValueCase {
    const char* what;
    const char* line;       // one value line of the key [K]
    bool isString;
    const char* expected;   // UTF-8
};

// GoogleTest finds this overload through the parameter's namespace and prints the case with it.
void PrintTo(const ValueCase& c, std::ostream* os)
{
    // Never ending in a backslash: ctest's test list would read it as a line continuation.
    *os << c.line << " (" << c.what << ")";
}

class WineRegistryValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(WineRegistryValueTest, ReadsTheValueAsWineWroteIt)
{
    const ValueCase& c = GetParam();
    CWineRegistry reg;
    // The tested line sits between a key header and a second value. If the parser runs past the
    // end of a damaged or continued value, After is lost and the test fails.
    reg.Parse(std::string("WINE REGISTRY Version 2\n\n[K] 1700000000\n#time=1\n") + c.line + "\n\"After\"=\"ok\"\n");
    std::string value;
    EXPECT_EQ(c.isString, reg.QueryString("K", "V", value)) << c.line;
    if (c.isString) {
        EXPECT_EQ(c.expected, value) << c.line;
    }
    ASSERT_TRUE(reg.QueryString("K", "After", value)) << "the next line is read too";
    EXPECT_EQ("ok", value);
}

// Raw literals show the text as it stands in the file, where a backslash is doubled. Hex data is
// UTF-16 with the low byte first, so 43,00,3a,00 reads as C and a colon. The pair d83d, de00 joins
// to U+1F600, while a surrogate alone becomes U+FFFD. A hex escape stops after four digits and an
// octal one after three, so \x30420 is U+3042 then 0, and \1012 is A then 2.
INSTANTIATE_TEST_SUITE_P(
    Values, WineRegistryValueTest,
    testing::Values(
        ValueCase{"plain", R"("V"="C:\\Program Files\\Hew\\")", true, "C:\\Program Files\\Hew\\"},
        ValueCase{"quote", R"("V"="say \"hi\"")", true, "say \"hi\""},
        ValueCase{"hiragana", R"("V"="C:\\\x30c4\x30fc\x30eb")", true, "C:\\\xe3\x83\x84\xe3\x83\xbc\xe3\x83\xab"},
        ValueCase{"hex escape takes at most four digits", R"("V"="\x30420")", true, "\xe3\x81\x82" "0"},
        ValueCase{"short hex escape", R"("V"="\xe9t\xe9")", true, "\xc3\xa9t\xc3\xa9"},
        ValueCase{"surrogate pair", R"("V"="\xd83d\xde00")", true, "\xf0\x9f\x98\x80"},
        ValueCase{"lone surrogate", R"("V"="\xd83dx")", true, "\xef\xbf\xbdx"},
        ValueCase{"control escapes", R"("V"="a\tb\nc\rd\ae\bf\eg\fh\vi")", true, "a\tb\nc\rd\ae\bf\x1bg\fh\vi"},
        ValueCase{"octal", R"("V"="\101\1012")", true, "AA2"},
        ValueCase{"raw UTF-8", "\"V\"=\"C:\\\\\xe3\x83\x84\"", true, "C:\\\xe3\x83\x84"},
        ValueCase{"expandable", R"("V"=str(2):"%ProgramFiles%\\Hew")", true, "%ProgramFiles%\\Hew"},
        ValueCase{"multi-string gives its first string", R"("V"=str(7):"first\0second\0")", true, "first"},
        ValueCase{"utf-16 bytes", R"("V"=hex(2):43,00,3a,00,5c,00,48,00,00,00)", true, "C:\\H"},
        ValueCase{"continued hex", "\"V\"=hex(1):43,00,3a,00,\\\n  5c,00,5a,00,\\\n  00,00", true, "C:\\Z"},
        ValueCase{"dword", R"("V"=dword:00000001)", false, ""},
        ValueCase{"binary", R"("V"=hex:43,00)", false, ""},
        ValueCase{"unterminated", R"("V"="C:\\Hew)", false, ""},
        // Only hex data goes on in the next line; a string cut off after a backslash is no
        // string, and the line after it is a line of its own.
        ValueCase{"string cut off after a backslash", R"("V"="C:\\Hew\\)", false, ""},
        ValueCase{"escaped name", R"("\x56"="named by an escape")", true, "named by an escape"}),
    [](const testing::TestParamInfo<ValueCase>& info) {
        // GoogleTest allows only letters, digits and underscores here, and names must be unique:
        // "utf-16 bytes" becomes utf_16_bytes, so two descriptions must not differ in punctuation
        // alone.
        std::string name;
        // The cast matters for bytes above 0x7F, which may be negative as char and are then
        // undefined input for isalnum.
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(WineRegistry, KeyNamesWithEscapesAndCrLfLines)
{
    CWineRegistry reg;
    // After C++ unescaping the first key reads [Software\\A\[1\]\\\x30c4] in the file. An escaped
    // bracket belongs to the name and does not end it.
    reg.Parse("WINE REGISTRY Version 2\r\n#arch=win64\r\n\r\n"
              "[Software\\\\A\\[1\\]\\\\\\x30c4] 1700000000\r\n\"V\"=\"one\"\r\n"
              "[Software\\\\B] 1700000000\r\n@=\"default\"\r\n");
    EXPECT_TRUE(reg.IsWin64());
    std::string value;
    ASSERT_TRUE(reg.QueryString("Software\\A[1]\\\xe3\x83\x84", "V", value));
    EXPECT_EQ("one", value);
    // An empty value name asks for the key's default, written as @ in the file; the key is matched
    // in any case.
    ASSERT_TRUE(reg.QueryString("software\\b", "", value));
    EXPECT_EQ("default", value);
    // A known key without the value and an unknown key both give false.
    EXPECT_FALSE(reg.QueryString("Software\\B", "V", value));
    EXPECT_FALSE(reg.QueryString("Software\\C", "V", value));
}

TEST(WineRegistry, SubkeysInFileOrderIncludingThoseOnlyImpliedByDeeperKeys)
{
    CWineRegistry reg;
    // Alpha has no header of its own and exists only through Deep\Deeper. The later alpha\Other
    // joins it despite the different case, and the first spelling is the one listed.
    reg.Parse("WINE REGISTRY Version 2\n#arch=win32\n"
              "[Root\\\\Beta] 1\n\"V\"=\"x\"\n"
              "[Root\\\\Alpha\\\\Deep\\\\Deeper] 1\n"
              "[Root\\\\alpha\\\\Other] 1\n"
              "[Root\\\\Gamma] 1\n"
              "[Rooted] 1\n"
              "[Empty] 1\n");
    EXPECT_FALSE(reg.IsWin64());
    std::vector<std::string> names;
    ASSERT_TRUE(reg.EnumSubkeys("root", names));
    EXPECT_EQ((std::vector<std::string>{"Beta", "Alpha", "Gamma"}), names);
    ASSERT_TRUE(reg.EnumSubkeys("Root\\Alpha", names)) << "a key implied by its subkeys exists";
    EXPECT_EQ((std::vector<std::string>{"Deep", "Other"}), names);
    // A key without subkeys succeeds with an empty list, which also shows that names left by the
    // previous call are cleared.
    ASSERT_TRUE(reg.EnumSubkeys("Empty", names));
    EXPECT_TRUE(names.empty());
    EXPECT_FALSE(reg.EnumSubkeys("Missing", names));
    // Names match by whole parts: Roo is no key although Root begins with it, and Rooted was not
    // listed under Root.
    EXPECT_FALSE(reg.EnumSubkeys("Roo", names));
}

TEST(WineRegistry, LaterDuplicateReplacesAnEarlierValue)
{
    CWineRegistry reg;
    // The second [K] adds to the first. Its dword takes the place of the string V, so the query
    // fails instead of falling back to "first".
    reg.Parse("[K] 1\n\"V\"=\"first\"\n[Other] 1\n[K] 1\n\"V\"=dword:00000002\n\"W\"=\"w\"\n");
    std::string value;
    EXPECT_FALSE(reg.QueryString("K", "V", value));
    ASSERT_TRUE(reg.QueryString("K", "W", value));
    EXPECT_EQ("w", value);
}

TEST(WineRegistry, LoadReportsAMissingFileAndForgetsTheOldContents)
{
    zxtest::TempDir tmp;
    zxtest::WriteText(tmp.file("system.reg"), "[K] 1\n\"V\"=\"x\"\n");
    CWineRegistry reg;
    ASSERT_EQ(0u, reg.Load(tmp.file("system.reg")));
    std::string value;
    EXPECT_TRUE(reg.QueryString("K", "V", value));
    // Load returns 0 on success and the system's errno value on failure.
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), reg.Load(tmp.file("missing.reg")));
    // The failed load has dropped the earlier contents, so stale values can't be taken for those
    // of the new file.
    EXPECT_FALSE(reg.QueryString("K", "V", value));
}

} // namespace
