// Texts of Windows kits: UTF-8 kept, code page 932 converted, anything else left as it is.
#include "common/platform/textcodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, IsUtf8TellsWellFormedFromNot)
{
    const struct {
        const char* name;
        std::string_view text;
        bool utf8;
    } cases[] = {
        {"Ascii", "Title=MB29F400", true},
        {"Empty", "", true},
        {"Japanese", "富士通ソ", true},
        {"FourBytes", "\xF0\x9F\x98\x80", true},
        {"Cp932", "\x95\x78\x8E\x6D", false},
        {"CutShort", "\xE5\xAF", false},
        // Cut short at the end of the text, though the memory behind it goes on as the
        // sequence would.
        {"CutShortAtTheEnd", std::string_view("a\xE5\xAF\xBF", 3), false},
        {"FourBytesCutShortAtTheEnd", std::string_view("\xF0\x9F\x98\x80", 3), false},
        {"TwoBytesCutShortAtTheEnd", std::string_view("\xC3\xA9", 1), false},
        {"Overlong", "\xC0\xAF", false},
        {"OverlongThreeBytes", "\xE0\x80\xAF", false},
        {"Surrogate", "\xED\xA0\x80", false},
        {"PastTheLastCodePoint", "\xF4\x90\x80\x80", false},
        {"LoneContinuation", "a\x80", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.utf8, zx::IsUtf8(c.text)) << c.name;
}

TEST(TextCodec, KitTextsComeBackAsUtf8)
{
    EXPECT_EQ("富士通ソ", zx::KitTextToUtf8("\x95\x78\x8E\x6D\x92\xCA\x83\x5C"));
    EXPECT_EQ("富士通ソ", zx::KitTextToUtf8("富士通ソ"));
    EXPECT_EQ("ｱｲ", zx::KitTextToUtf8("\xB1\xB2")) << "half-width katakana are single bytes in code page 932";
    // Neither UTF-8 nor code page 932 (0x80 and 0xFF are no characters there): kept as listed.
    EXPECT_EQ("A\x80\xFF", zx::KitTextToUtf8("A\x80\xFF"));
}

TEST(TextCodec, ConvertTextRefusesWhatTheTargetLacks)
{
    std::string out = "untouched";
    EXPECT_FALSE(zx::ConvertText("ツール", "UTF-8", "CP1252", out));
    EXPECT_EQ("untouched", out);
    EXPECT_FALSE(zx::ConvertText("x", "UTF-8", "NO-SUCH-ENCODING", out));
    ASSERT_TRUE(zx::ConvertText("ツール", "UTF-8", "CP932", out));
    EXPECT_EQ("\x83\x63\x81\x5B\x83\x8B", out);
}

} // namespace
