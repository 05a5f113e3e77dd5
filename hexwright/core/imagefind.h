#pragma once
// Find in the image: a pattern of bytes, some of which may be any byte, searched forward or
// backward from a position with one wrap past the end. The search sees the bytes as they lie
// in the image; view width and byte order change only how they are shown, never what is found.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace zx {

// Byte i matches image byte b when (b & mask[i]) == bytes[i]: mask 0xFF for a given byte,
// 0x00 (with byte 0x00) for "any byte".
struct FindPattern {
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> mask;

    size_t size() const { return bytes.size(); }
    bool operator==(const FindPattern&) const = default;
};

enum class PatternFault {
    None,
    Empty,            // nothing to search for
    NotHexDigit,      // hex: a character that is neither a hex digit, '?' nor a space
    HalfByte,         // hex: a byte of one digit (or one '?'), or a digit paired with '?'
    NotAscii,         // text as ASCII: a character outside ASCII
    NotInCodePage932, // text as code page 932: a character the code page lacks
    NotUtf8,          // text: the text given is not valid UTF-8
};

// A parsed pattern, or the fault and the 1-based column (in characters) where it lies.
struct PatternParse {
    FindPattern pattern;
    PatternFault fault = PatternFault::None;
    size_t column = 0;

    bool ok() const { return fault == PatternFault::None; }
};

// "12 34 ?? 5678": two hex digits of either case per byte, "??" for any byte, spaces and tabs
// between bytes (not inside one).
PatternParse ParseHexPattern(std::string_view text);

enum class TextEncoding { Ascii, CodePage932 };
// Text given as UTF-8, searched for as its bytes in the encoding; every byte is a given one.
PatternParse ParseTextPattern(std::string_view utf8, TextEncoding encoding);

enum class FindDirection { Forward, Backward };

struct FindHit {
    size_t offset = 0;      // of the match's first byte in the image
    uint32_t address = 0;   // the same as a flash address: base + offset
    bool wrapped = false;   // found only after passing the end (forward) or the start (backward)
};

// Searches the image for the pattern. Position `from` (0 to image size) splits the image:
// forward finds the first match starting at or after it, backward the last match starting
// before it. With wrap, a search that finds none on its side goes on once from the other end
// up to `from`, so every starting place is tried exactly once. Matches lie wholly inside the
// image; they may overlap one another. nullopt for no match or an empty pattern.
std::optional<FindHit> FindInImage(std::span<const uint8_t> image, uint32_t base, const FindPattern& pattern,
                                   size_t from, FindDirection direction, bool wrap = true);

} // namespace zx
