// Find: patterns from hex and text with the column of each fault, and the search in both
// directions with its wrap, checked case by case and against a plain search over every
// starting position of small images that are full of near matches.
#include "hexwright/core/imagefind.h"
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

#include <string>

using namespace zx;

namespace {

// The mask is 0xFF throughout, so every byte of the string must match exactly: a '?' in it would
// be the byte 0x3F and no wildcard.
FindPattern Literal(const std::string& s)
{
    return {std::vector<uint8_t>(s.begin(), s.end()), std::vector<uint8_t>(s.size(), 0xFF)};
}

// The span only views the string's buffer, so the string must outlive it. The length comes from
// size() and not from a terminator, which keeps zero bytes inside an image.
std::span<const uint8_t> Bytes(const std::string& s)
{
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Columns count from 1, and a case that parses carries 0 as a filler. Column is compared only when
// a fault is expected, bytes and mask only when none is.
struct HexCase {
    const char* text;
    PatternFault fault;
    size_t column;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> mask;
};

TEST(FindPattern, FromHex)
{
    using F = PatternFault;
    // The column points at the character that breaks the pattern. In "12 3" the lone digit stands
    // at column 4, and "1?" is reported at the 1 because a wildcard cannot complete a byte. In
    // "1G" the G at column 2 is reported instead of the half byte before it. A wildcard yields
    // byte 0 with mask 0. The literal before "1 23" is split because a hex escape would otherwise
    // take in the digit that follows.
    const HexCase cases[] = {
        {"12 34 ?? 5678", F::None, 0, {0x12, 0x34, 0, 0x56, 0x78}, {0xFF, 0xFF, 0, 0xFF, 0xFF}},
        {" \taB\tcd  ", F::None, 0, {0xAB, 0xCD}, {0xFF, 0xFF}},
        {"????", F::None, 0, {0, 0}, {0, 0}},
        {"", F::Empty, 1, {}, {}},
        {"   ", F::Empty, 1, {}, {}},
        {"1", F::HalfByte, 1, {}, {}},
        {"12 3", F::HalfByte, 4, {}, {}},
        {"12 3 4", F::HalfByte, 4, {}, {}},
        {"123", F::HalfByte, 3, {}, {}},
        {"1?", F::HalfByte, 1, {}, {}},
        {"00 ?A", F::HalfByte, 4, {}, {}},
        {"?", F::HalfByte, 1, {}, {}},
        {"12 G4", F::NotHexDigit, 4, {}, {}},
        {"1G", F::NotHexDigit, 2, {}, {}},
        {"0x12", F::NotHexDigit, 2, {}, {}},
        {"12,34", F::NotHexDigit, 3, {}, {}},
        {"\xC3\xA9" "1 23", F::NotHexDigit, 1, {}, {}},
        {"12 \xE3\x81\x82", F::NotHexDigit, 4, {}, {}},
    };
    for (const HexCase& c : cases) {
        const PatternParse p = ParseHexPattern(c.text);
        EXPECT_EQ(p.fault, c.fault) << '"' << c.text << '"';
        if (c.fault == F::None) {
            EXPECT_EQ(p.pattern.bytes, c.bytes) << c.text;
            EXPECT_EQ(p.pattern.mask, c.mask) << c.text;
        } else {
            EXPECT_EQ(p.column, c.column) << '"' << c.text << '"';
        }
    }
}

TEST(FindPattern, FromText)
{
    using F = PatternFault;
    struct Case {
        const char* text;
        TextEncoding encoding;
        PatternFault fault;
        size_t column;
        std::vector<uint8_t> bytes;
    };
    // The text goes in as UTF-8 whatever encoding the pattern is built in. That is why the last
    // case, valid bytes in code page 932, fails as NotUtf8 and not as NotAscii: 0x83 cannot start
    // a UTF-8 character.
    const Case cases[] = {
        {"AB ?", TextEncoding::Ascii, F::None, 0, {'A', 'B', ' ', '?'}},
        {"a\xC3\xA9", TextEncoding::Ascii, F::NotAscii, 2, {}},
        {"", TextEncoding::Ascii, F::Empty, 1, {}},
        // "ソ" is 83 5C in code page 932: its second byte is a backslash.
        {"x\xE3\x82\xBD", TextEncoding::CodePage932, F::None, 0, {'x', 0x83, 0x5C}},
        {"\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88", TextEncoding::CodePage932, F::None, 0,
         {0x83, 0x65, 0x83, 0x58, 0x83, 0x67}},
        // An emoji has no code page 932 form.
        {"ab\xF0\x9F\x98\x80", TextEncoding::CodePage932, F::NotInCodePage932, 3, {}},
        {"ab\xFF", TextEncoding::CodePage932, F::NotUtf8, 3, {}},
        {"\x83\x5C", TextEncoding::Ascii, F::NotUtf8, 1, {}},
    };
    for (const Case& c : cases) {
        const PatternParse p = ParseTextPattern(c.text, c.encoding);
        EXPECT_EQ(p.fault, c.fault) << c.text;
        if (c.fault == F::None) {
            EXPECT_EQ(p.pattern.bytes, c.bytes) << c.text;
            // Text has no wildcards, so the '?' of the first case must come out with a full mask
            // like its neighbours.
            EXPECT_EQ(p.pattern.mask, std::vector<uint8_t>(c.bytes.size(), 0xFF)) << c.text;
        } else {
            EXPECT_EQ(p.column, c.column) << c.text;
        }
    }
}

// An empty offset means that no hit is expected, and wrapped is then not looked at. The image is a
// std::string so that a case can hold zero bytes, given an explicit length.
struct SearchCase {
    const char* name;
    std::string image;
    const char* hex;       // the pattern
    size_t from;
    FindDirection direction;
    bool wrap;
    std::optional<size_t> offset;
    bool wrapped;
};

TEST(FindInImage, Cases)
{
    constexpr auto F = FindDirection::Forward;
    constexpr auto B = FindDirection::Backward;
    constexpr std::optional<size_t> none;
    // Forward takes starts at or after from, backward only starts below it. In "..XY.." backward
    // from 2 tries 1 and 0, then wraps and comes down from the end to 2, so the hit counts as
    // wrapped. In "ABxCDEyABzCDE" from 1, the first CDE belongs to a match starting at 0, before
    // from, and must be passed over for the one at 7.
    const SearchCase cases[] = {
        {"match at the very start", "ABCDEF", "41 42", 0, F, true, 0, false},
        {"match at the very end", "ABCDEF", "45 46", 0, F, true, 4, false},
        {"backward from the end finds the last bytes", "ABCDEF", "45 46", 6, B, true, 4, false},
        {"backward finds a match starting just before from", "ABCDEF", "43 44", 3, B, false, 2, false},
        {"backward never finds one starting at from", "ABCDEF", "43 44", 2, B, false, none, false},
        {"forward finds one starting at from", "ABCDEF", "43 44", 2, F, false, 2, false},
        {"overlapping matches: the next one after from", "AAAAA", "41 41 41", 1, F, false, 1, false},
        {"overlapping matches: backward", "AAAAA", "41 41 41", 5, B, false, 2, false},
        {"a match may not run past the end", "ABCAB", "41 42 43", 1, F, true, 0, true},
        {"forward wraps once to the start", "XYZ..XZ", "58 59", 1, F, true, 0, true},
        {"forward without wrap finds nothing", "XYZ..XY", "58 59 5A", 1, F, false, none, false},
        {"backward wraps once from the end", "..XY..", "58 59", 2, B, true, 2, true},
        {"a match across from is found without wrap", "..XY..", "58 59", 3, B, false, 2, false},
        {"nothing anywhere, wrap or not", "ABCDEF", "46 41", 3, F, true, none, false},
        {"all wildcards: the position itself", "ABCDEF", "?? ??", 3, F, true, 3, false},
        {"all wildcards: wrap when too near the end", "ABCDEF", "?? ?? ??", 5, F, true, 0, true},
        {"all wildcards backward", "ABCDEF", "?? ??", 3, B, true, 2, false},
        {"wildcards around the run are checked", "A1BA2CA3B", "41 ?? 42", 1, F, true, 6, false},
        {"wildcard in the middle", "xA1BA2CA3B", "41 ?? 43", 0, F, true, 4, false},
        {"longest run is the later one", "ABxCDEyABzCDE", "41 42 ?? 43 44 45", 1, F, true, 7, false},
        {"longest run is the later one, wrapped", "ABxCDEyABzCDE", "41 42 ?? 43 44 45", 8, F, true, 0, true},
        {"an erased run is not looked for first", "\xFF\xFF\xFF\xFF\x01\x12\xFF\xFF\xFF\x02\x12", "FF FF FF ?? 12", 2,
         F, false, 6, false},
        {"pattern longer than the image", "AB", "41 42 43", 0, F, true, none, false},
        {"pattern as long as the image", "ABC", "41 42 43", 0, F, false, 0, false},
        {"pattern as long as the image, backward", "ABC", "41 ?? 43", 3, B, false, 0, false},
        {"from past the end counts as the end", "ABAB", "41 42", 99, B, false, 2, false},
        {"zero bytes are bytes", std::string("\0\0\x01", 3), "00 01", 0, F, false, 1, false},
    };
    for (const SearchCase& c : cases) {
        const PatternParse p = ParseHexPattern(c.hex);
        ASSERT_TRUE(p.ok()) << c.name;
        // The base of 0x1000 keeps address and offset apart, so a hit that mixed them up would
        // fail.
        const std::optional<FindHit> hit = FindInImage(Bytes(c.image), 0x1000, p.pattern, c.from, c.direction, c.wrap);
        // This has to stop the test on a mismatch, since the checks below read *c.offset whenever
        // there is a hit.
        ASSERT_EQ(hit.has_value(), c.offset.has_value()) << c.name;
        if (hit) {
            EXPECT_EQ(hit->offset, *c.offset) << c.name;
            EXPECT_EQ(hit->address, 0x1000 + *c.offset) << c.name;
            EXPECT_EQ(hit->wrapped, c.wrapped) << c.name;
        }
    }
}

// Every starting place, one by one, in the order the search is asked for.
std::optional<FindHit> PlainFind(std::span<const uint8_t> image, const FindPattern& p, size_t from,
                                 FindDirection direction, bool wrap)
{
    auto matches = [&](size_t s) {
        if (s + p.size() > image.size())
            return false;
        // The mask is applied to the image byte only, so a pattern byte under a wildcard must be
        // 0: 0x42 & 0 equals 0, but would never equal anything else.
        for (size_t i = 0; i < p.size(); ++i)
            if ((image[s + i] & p.mask[i]) != p.bytes[i])
                return false;
        return true;
    };
    const size_t n = image.size();
    from = std::min(from, n);
    if (direction == FindDirection::Forward) {
        for (size_t s = from; s < n; ++s)
            if (matches(s))
                return FindHit{s, static_cast<uint32_t>(s), false};
        // Covers just the starts the first loop left out, so each position is tried once and from
        // itself never counts as wrapped.
        for (size_t s = 0; wrap && s < from; ++s)
            if (matches(s))
                return FindHit{s, static_cast<uint32_t>(s), true};
    } else {
        // The test comes before the decrement, so from 3 the body sees 2, 1 and 0, and an unsigned
        // s is never used below zero.
        for (size_t s = from; s-- > 0;)
            if (matches(s))
                return FindHit{s, static_cast<uint32_t>(s), false};
        // Runs from n - 1 down to from inclusive, because the loop above began one below from.
        // With n 6 and from 2 it tries 5, 4, 3 and 2.
        for (size_t s = n; wrap && s-- > from;)
            if (matches(s))
                return FindHit{s, static_cast<uint32_t>(s), true};
    }
    return std::nullopt;
}

TEST(FindInImage, AgreesWithAPlainSearchEverywhere)
{
    // Three byte values only, so that runs and wildcards find many near matches to refuse.
    const std::vector<uint8_t> noise = zxtest::RandomBytes(4096, 7);
    for (int round = 0; round < 40; ++round) {
        const size_t n = 20 + static_cast<size_t>(round) * 3;
        std::vector<uint8_t> image(n);
        for (size_t i = 0; i < n; ++i)
            image[i] = noise[(round * 97 + i) % noise.size()] % 3;
        FindPattern p;
        const size_t len = 1 + round % 5;
        for (size_t i = 0; i < len; ++i) {
            const uint8_t r = noise[(round * 31 + i * 7 + 1000) % noise.size()];
            // About a quarter of the pattern bytes become wildcards: 8 gives one, while 5 gives
            // the literal 5 % 3 = 2. The wildcard's byte is stored as 0, which PlainFind relies
            // on.
            const bool any = r % 4 == 0;
            p.bytes.push_back(any ? 0 : r % 3);
            p.mask.push_back(any ? 0 : 0xFF);
        }
        // Includes n itself, where forward has no start left without wrapping and backward begins
        // at the last byte.
        for (size_t from = 0; from <= n; ++from)
            for (FindDirection d : {FindDirection::Forward, FindDirection::Backward})
                for (bool wrap : {false, true}) {
                    const std::optional<FindHit> want = PlainFind(image, p, from, d, wrap);
                    const std::optional<FindHit> got = FindInImage(image, 0, p, from, d, wrap);
                    ASSERT_EQ(got.has_value(), want.has_value()) << "round " << round << " from " << from;
                    if (got) {
                        ASSERT_EQ(got->offset, want->offset) << "round " << round << " from " << from;
                        ASSERT_EQ(got->wrapped, want->wrapped) << "round " << round << " from " << from;
                    }
                }
    }
}

TEST(FindInImage, BackwardSearchCrossesItsWindows)
{
    // Matches only far below the top and across the edges of the backward windows of 64 KiB.
    std::vector<uint8_t> image(300000, 0xFF);
    const FindPattern p = Literal("MATCH");
    // The upper two straddle multiples of 65536: the five bytes at 65534 end at 65538, and those
    // at 131068 put only their last byte on 131072.
    for (size_t at : {size_t{10}, size_t{65536 - 2}, size_t{131072 - 4}})
        std::copy(p.bytes.begin(), p.bytes.end(), image.begin() + static_cast<long>(at));
    std::vector<size_t> found;
    for (size_t from = image.size();;) {
        const std::optional<FindHit> hit = FindInImage(image, 0, p, from, FindDirection::Backward, false);
        if (!hit)
            break;
        found.push_back(hit->offset);
        // Backward accepts only starts below from, so passing the hit's own offset moves on to the
        // next lower match without skipping overlaps, and from shrinks until nothing is left.
        from = hit->offset;
    }
    EXPECT_EQ(found, (std::vector<size_t>{131072 - 4, 65536 - 2, 10}));
    // No match starts below 5, so the search goes on from the end of the image and must report the
    // highest match, not the nearest one at 10.
    const std::optional<FindHit> wrapped = FindInImage(image, 0, p, 5, FindDirection::Backward, true);
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->offset, 131072u - 4);
    EXPECT_TRUE(wrapped->wrapped);
}

} // namespace
