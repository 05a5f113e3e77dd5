// The texts zntx reads besides its options: hex numbers, a path with its dialog fields after
// '@', and a fill.
#include "zntx/core/args.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>

namespace {

// Feeds literal argument texts to the hex, path and fill parsers and checks the verdict first,
// then the parsed parts or the message. The hex texts are looped over inside one test, while the
// path and fill texts are rows of parameterized suites, so each of those runs as a test with its
// own name. A refused row is compared with a part of the message only. No row depends on another.
TEST(HexArg, TheDialogsDigitsWithAnOptionalPrefix)
{
    const struct {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"0", true, 0},          {"DeadBeef", true, 0xDEADBEEF}, {"0x1F", true, 0x1F}, {"0X1f", true, 0x1F},
        {"FFFFFFFF", true, 0xFFFFFFFF},
        {"", false, 0},          {"0x", false, 0},               {"123456789", false, 0}, {"12G", false, 0},
        {"-1", false, 0},        {" 1", false, 0},
    };
    for (const auto& c : cases) {
        // Starts at a value no row expects, so the accepted "0" passes only if the parser really
        // writes 0.
        uint32_t v = 7;
        EXPECT_EQ(c.ok, zx::ParseHexArg(c.text, v)) << c.text;
        if (c.ok) {
            EXPECT_EQ(c.value, v) << c.text;
        }
    }
}

struct PathCase {
    const char* name;
    std::string text;
    // Also the length of the expected list: an accepted text yields this many entries even when it
    // names fewer, as "a.mot@:2000" with 3 gives none, 0x2000, none.
    size_t maxFields;
    bool ok;
    std::string path;
    // An entry without a value is a field left empty or not given, which is kept apart from a
    // given 0.
    std::vector<std::optional<uint32_t>> fields;
    std::string error;   // part of the message
};

// GoogleTest finds this through the namespace of PathCase and prints the name in failures; without
// it the row would show as raw bytes.
std::ostream& operator<<(std::ostream& o, const PathCase& c)
{
    return o << c.name;
}

class PathCases : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathCases, SplitsThePathFromItsFields)
{
    const PathCase& c = GetParam();
    zx::PathFields out;
    std::string error;
    // Stops here on a wrong verdict, since neither the parts nor the message would then be worth
    // comparing.
    ASSERT_EQ(c.ok, zx::ParsePathFields(c.text, c.maxFields, out, error)) << error;
    if (c.ok) {
        EXPECT_EQ(c.path, out.path);
        EXPECT_EQ(c.fields, out.fields);
    } else {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

constexpr std::nullopt_t kNone = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    FileAtFileStartBufStartSize, PathCases,
    ::testing::Values(
        PathCase{"PathAlone", "a.mot", 3, true, "a.mot", {kNone, kNone, kNone}, ""},
        PathCase{"AllFields", "a.mot@1000:FFFF8000:0x400", 3, true, "a.mot", {0x1000, 0xFFFF8000, 0x400}, ""},
        PathCase{"EmptyFieldsKeepTheirDefaults", "a.mot@:2000", 3, true, "a.mot", {kNone, 0x2000, kNone}, ""},
        PathCase{"TrailingAtOnly", "a.mot@", 3, true, "a.mot", {kNone, kNone, kNone}, ""},
        // What follows the last '@' is no field list: the whole text is the path.
        PathCase{"AtInAFolderName", "/x/v@2/a.mot", 3, true, "/x/v@2/a.mot", {kNone, kNone, kNone}, ""},
        // A path with an '@' of its own is given with a trailing '@'.
        PathCase{"AtInThePathKeptByATrailingAt", "me@ab@", 2, true, "me@ab", {kNone, kNone}, ""},
        PathCase{"LastAtCounts", "me@host.mot@10", 1, true, "me@host.mot", {0x10}, ""},
        PathCase{"TooManyFields", "a.bin@1:2:3", 2, false, "", {}, "'a.bin@1:2:3': at most 2 fields after '@'"},
        PathCase{"FieldTooLong", "a.bin@123456789", 1, false, "", {},
                 "'a.bin@123456789': '123456789' is not a hex number of 1 to 8 digits"},
        PathCase{"PrefixWithoutDigits", "a.bin@0x", 1, false, "", {}, "'0x' is not a hex number"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

struct FillCase {
    const char* name;
    std::string text;
    bool ok;
    // Compared in accepted rows only; refused rows leave it as {}.
    zx::FillArg fill;
    std::string error;
};

std::ostream& operator<<(std::ostream& o, const FillCase& c)
{
    return o << c.name;
}

class FillCases : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillCases, ReadsStartSizeValueAndWidth)
{
    const FillCase& c = GetParam();
    zx::FillArg out;
    std::string error;
    ASSERT_EQ(c.ok, zx::ParseFillArg(c.text, out, error)) << error;
    if (c.ok) {
        EXPECT_EQ(c.fill.start, out.start);
        EXPECT_EQ(c.fill.size, out.size);
        EXPECT_EQ(c.fill.value, out.value);
        EXPECT_EQ(c.fill.width, out.width);
    } else {
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Values are hex, so the two width refusals sit just past the limit: 100 is 0x100, one more than a
// byte holds and byte is the width when none is given, and 10000 is 0x10000, one more than a word
// holds. The FF row is the largest byte still accepted.
INSTANTIATE_TEST_SUITE_P(
    StartSizeValueWidth, FillCases,
    ::testing::Values(
        FillCase{"ByteByDefault", "100:10:FF", true, {0x100, 0x10, 0xFF, zx::UnitWidth::Byte}, ""},
        FillCase{"WordAnyCase", "0:2:ABCD:Word", true, {0, 2, 0xABCD, zx::UnitWidth::Word}, ""},
        FillCase{"Long", "0x8000:0x40:DEADBEEF:long", true, {0x8000, 0x40, 0xDEADBEEF, zx::UnitWidth::Long}, ""},
        FillCase{"TooFewParts", "100:10", false, {}, "'100:10': a fill is START:SIZE:VALUE[:byte|word|long]"},
        FillCase{"TooManyParts", "1:2:3:byte:x", false, {}, "a fill is START:SIZE:VALUE"},
        FillCase{"NotHex", "100:zz:1", false, {}, "'zz' is not a hex number of 1 to 8 digits"},
        FillCase{"UnknownWidth", "1:2:3:quad", false, {}, "the width is byte, word or long"},
        FillCase{"ValueWiderThanAByte", "1:2:100", false, {}, "the value does not fit the width"},
        FillCase{"ValueWiderThanAWord", "1:2:10000:word", false, {}, "the value does not fit the width"}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

} // namespace
