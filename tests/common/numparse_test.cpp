/*
 * Pins down the edge cases of number parsing and formatting, mostly through tables of input and
 * expected value. The list, signed hex and signed decimal parsers are lenient: they skip leading
 * blanks, take a sign, stop at the first character that doesn't fit and give 0 when no digit was
 * read. The hex field parser instead accepts or refuses the whole text.
 */
#include "common/numparse.h"

#include <gtest/gtest.h>

namespace {

struct ListNumberCase {
    const char* text;
    int base;
    uint32_t value;
};

TEST(NumParse, ListNumbers)
{
    // A minus wraps modulo 2^32, so "-0x10" gives 0xFFFFFFF0, but a magnitude past 32 bits gives
    // 0xFFFFFFFF whatever its sign. The 0x prefix counts only in base 16; in base 10 parsing stops
    // at the x.
    const ListNumberCase cases[] = {
        {"12", 10, 12},         {"12abc", 10, 12},      {"", 10, 0},
        {"  \t7", 10, 7},       {"+5", 10, 5},          {"-1", 10, 0xFFFFFFFF},
        {"0x10", 10, 0},        {"4294967295", 10, 0xFFFFFFFF}, {"4294967296", 10, 0xFFFFFFFF},
        {"-4294967296", 10, 0xFFFFFFFF}, {"99999999999999999999", 10, 0xFFFFFFFF},
        {"80", 16, 0x80},       {"0x100", 16, 0x100},   {"0X1f", 16, 0x1F},
        {"0xg", 16, 0},         {"ffffffff", 16, 0xFFFFFFFF}, {"100000000", 16, 0xFFFFFFFF},
        {"-0x10", 16, 0xFFFFFFF0}, {"x12", 16, 0},      {" 1 2", 10, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, zx::ParseListNumber(c.text, c.base)) << '"' << c.text << "\" base " << c.base;
}

TEST(NumParse, SignedHex)
{
    // Out-of-range values clamp rather than wrap: "FFFFFFFF" is INT32_MAX, not -1.
    const std::pair<const char*, int32_t> cases[] = {
        {"1000", 0x1000},   {"08000000", 0x08000000}, {"3FF", 0x3FF},       {"xyz", 0},
        {"0x400", 0x400},   {" -10", -0x10},          {"FFFFFFFF", INT32_MAX}, {"-80000000", INT32_MIN},
        {"-80000001", INT32_MIN}, {"7fffffff", INT32_MAX}, {"20000g", 0x20000},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(value, zx::ParseSignedHex32(text)) << text;
}

TEST(NumParse, SignedDecimal)
{
    const std::pair<const char*, int32_t> cases[] = {
        {"16", 16},         {" \t-8", -8},           {"+4", 4},              {"", 0},
        {"x", 0},           {"32bit", 32},            {"0x10", 0},            {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN}, {"-2147483649", INT32_MIN},
        {"99999999999999999999", INT32_MAX}, {"1a", 1},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(value, zx::ParseSignedDecimal(text)) << text;
}

TEST(NumParse, HexDigits)
{
    const std::string digits = "0123456789abcdefABCDEF";
    const int values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 10, 11, 12, 13, 14, 15};
    for (size_t i = 0; i < digits.size(); ++i)
        EXPECT_EQ(values[i], zx::HexDigitValue(digits[i])) << digits[i];
    // '/', ':', '@' and '`' are the ASCII neighbours of the digit and letter ranges, so an
    // off-by-one bound shows here.
    for (char c : {'g', 'G', 'x', ' ', '/', ':', '@', '`', '\0'})
        EXPECT_EQ(-1, zx::HexDigitValue(c)) << int(c);
}

TEST(NumParse, HexFields)
{
    uint32_t v = 7;
    EXPECT_TRUE(zx::ParseHexField("", v));
    EXPECT_EQ(0u, v);
    EXPECT_TRUE(zx::ParseHexField("DeadBeef", v));
    EXPECT_EQ(0xDEADBEEFu, v);
    for (const char* bad : {"123456789", "12 3", "0x12", "g", "-1"}) {
        // Set afresh each round, so the check below proves that a refused text leaves the output
        // untouched.
        v = 7;
        EXPECT_FALSE(zx::ParseHexField(bad, v)) << bad;
        EXPECT_EQ(7u, v) << bad;
    }
    // Eight digits is a minimum width, padded with zeros, and lower case is the default.
    EXPECT_EQ("00000000", zx::FormatHex8(0));
    EXPECT_EQ("00abcdef", zx::FormatHex8(0xABCDEF));
    EXPECT_EQ("00ABCDEF", zx::FormatHex8(0xABCDEF, zx::HexCase::Upper));
    // A size of a file past 4 GiB keeps all its digits.
    EXPECT_EQ("1FFFFFFFF", zx::FormatHex8(0x1FFFFFFFFull, zx::HexCase::Upper));
}

} // namespace
