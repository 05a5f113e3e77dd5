// What stands in for the compilers' and C libraries' extras: the byte swaps (also as constants,
// which MSVC computes by shifts) and the case-blind compare that replaced strcasecmp.
#include "common/byteorder.h"
#include "common/textcase.h"

#include <gtest/gtest.h>

namespace {

static_assert(zx::ByteSwap(uint32_t{0x12345678}) == 0x78563412u);
static_assert(zx::ByteSwap(uint64_t{0x0123456789ABCDEF}) == 0xEFCDAB8967452301ull);
static_assert(zx::EqualsIgnoringCase("Big", "bIG"));

TEST(Portable, ByteSwapAtRunTime)
{
    volatile uint32_t word = 0xA1B2C3D4;
    volatile uint64_t longWord = 0x8000000000000001ull;
    EXPECT_EQ(0xD4C3B2A1u, zx::ByteSwap(uint32_t{word}));
    EXPECT_EQ(0x0100000000000080ull, zx::ByteSwap(uint64_t{longWord}));
    EXPECT_EQ(uint32_t{word}, zx::ByteSwap(zx::ByteSwap(uint32_t{word})));
}

TEST(Portable, EqualsIgnoringCaseAsStrcasecmp)
{
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // Only ASCII letters fold: '@' and '`' sit next to 'A' and 'a', '[' and '{' after 'Z'
    // and 'z', and bytes past 0x7F (UTF-8 letters) stay themselves.
    const Case cases[] = {
        {"little", "LITTLE", true}, {"sh4a", "SH4A", true},   {"", "", true},
        {"big", "bi", false},       {"bi", "big", false},     {"@", "`", false},
        {"[", "{", false},          {"\xC3\xA9", "\xC3\x89", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.equal, zx::EqualsIgnoringCase(c.a, c.b)) << '"' << c.a << "\" \"" << c.b << '"';
}

} // namespace
