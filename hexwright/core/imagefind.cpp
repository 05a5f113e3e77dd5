// The search looks for one run of the pattern's given bytes with the C library's memmem (memchr
// for a run of one), which scans far faster than a byte-by-byte comparison could, and checks
// the rest of the pattern only where that run was found.
#include "hexwright/core/imagefind.h"

#include "common/numparse.h"
#include "common/platform/textcodec.h"

#include <cstring>
#include <string>

namespace zx {

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

PatternParse Fault(PatternFault fault, size_t column)
{
    PatternParse p;
    p.fault = fault;
    p.column = column;
    return p;
}

// The run of given bytes the search looks for: the one with the most bytes other than 00 and
// FF, then the longest. Flash images are mostly erased, and a run of FF bytes found at every
// erased place would cost a check there each (9 s against 1 s over 128 MiB).
struct Run {
    size_t at = 0;
    size_t size = 0;
    size_t rare = 0;   // bytes other than 00 and FF

    bool Better(const Run& other) const { return rare != other.rare ? rare > other.rare : size > other.size; }
};

Run AnchorRun(const FindPattern& pattern)
{
    Run best, run;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.mask[i] == 0xFF) {
            if (run.size == 0)
                run = Run{i, 0, 0};
            ++run.size;
            run.rare += pattern.bytes[i] != 0x00 && pattern.bytes[i] != 0xFF;
            if (run.Better(best))
                best = run;
        } else {
            run.size = 0;
        }
    }
    return best;
}

bool MatchesAt(const uint8_t* p, const FindPattern& pattern)
{
    for (size_t i = 0; i < pattern.size(); ++i)
        if ((p[i] & pattern.mask[i]) != pattern.bytes[i])
            return false;
    return true;
}

// The first match starting in [lo, hi); hi already keeps every match inside the image.
std::optional<size_t> FirstIn(std::span<const uint8_t> image, const FindPattern& pattern, const Run& run, size_t lo,
                              size_t hi)
{
    if (lo >= hi)
        return std::nullopt;
    if (run.size == 0)
        return lo;   // nothing but "any byte"
    const uint8_t* const data = image.data();
    const uint8_t* const needle = pattern.bytes.data() + run.at;
    // The run of a match starting at s lies at s + run.at; the last one may end at
    // hi - 1 + run.at + run.size.
    const uint8_t* at = data + lo + run.at;
    const uint8_t* const end = data + hi - 1 + run.at + run.size;
    while (at < end) {
        const size_t left = static_cast<size_t>(end - at);
        const void* hit = run.size == 1 ? std::memchr(at, needle[0], left) : ::memmem(at, left, needle, run.size);
        if (!hit)
            return std::nullopt;
        const uint8_t* const q = static_cast<const uint8_t*>(hit);
        const size_t start = static_cast<size_t>(q - data) - run.at;
        if (MatchesAt(data + start, pattern))
            return start;
        at = q + 1;
    }
    return std::nullopt;
}

// The last match starting in [lo, hi): windows from the top down, each searched forward.
std::optional<size_t> LastIn(std::span<const uint8_t> image, const FindPattern& pattern, const Run& run, size_t lo,
                             size_t hi)
{
    constexpr size_t kWindow = 64 * 1024;
    while (hi > lo) {
        const size_t windowLo = hi - lo > kWindow ? hi - kWindow : lo;
        std::optional<size_t> last;
        for (std::optional<size_t> hit = FirstIn(image, pattern, run, windowLo, hi); hit;
             hit = FirstIn(image, pattern, run, *hit + 1, hi))
            last = hit;
        if (last)
            return last;
        hi = windowLo;
    }
    return std::nullopt;
}

} // namespace

PatternParse ParseHexPattern(std::string_view text)
{
    PatternParse result;
    size_t column = 1;   // of text[i], counted in characters
    size_t i = 0;
    auto advance = [&] {
        ++i;
        while (i < text.size() && IsContinuation(text[i]))
            ++i;
        ++column;
    };
    while (i < text.size()) {
        if (IsSpace(text[i])) {
            advance();
            continue;
        }
        const char first = text[i];
        const size_t firstColumn = column;
        const int high = HexDigitValue(first);
        if (high < 0 && first != '?')
            return Fault(PatternFault::NotHexDigit, firstColumn);
        advance();
        if (i >= text.size() || IsSpace(text[i]))
            return Fault(PatternFault::HalfByte, firstColumn);
        const char second = text[i];
        const int low = HexDigitValue(second);
        if (low < 0 && second != '?')
            return Fault(PatternFault::NotHexDigit, column);
        if ((high < 0) != (low < 0))
            return Fault(PatternFault::HalfByte, firstColumn);
        advance();
        const bool any = high < 0;
        result.pattern.bytes.push_back(any ? 0 : static_cast<uint8_t>(high << 4 | low));
        result.pattern.mask.push_back(any ? 0x00 : 0xFF);
    }
    if (result.pattern.bytes.empty())
        return Fault(PatternFault::Empty, 1);
    return result;
}

PatternParse ParseTextPattern(std::string_view utf8, TextEncoding encoding)
{
    if (utf8.empty())
        return Fault(PatternFault::Empty, 1);
    // Character by character, so that a fault names its column.
    size_t column = 1;
    for (size_t i = 0; i < utf8.size(); ++column) {
        size_t n = 1;
        while (i + n < utf8.size() && IsContinuation(utf8[i + n]))
            ++n;
        const std::string_view ch = utf8.substr(i, n);
        if (!IsUtf8(ch))
            return Fault(PatternFault::NotUtf8, column);
        if (encoding == TextEncoding::Ascii && static_cast<unsigned char>(ch[0]) >= 0x80)
            return Fault(PatternFault::NotAscii, column);
        std::string converted;
        if (encoding == TextEncoding::CodePage932 && !ConvertText(ch, "UTF-8", "CP932", converted))
            return Fault(PatternFault::NotInCodePage932, column);
        i += n;
    }
    std::string bytes;
    if (encoding == TextEncoding::CodePage932) {
        if (!ConvertText(utf8, "UTF-8", "CP932", bytes))
            return Fault(PatternFault::NotInCodePage932, 1);
    } else {
        bytes.assign(utf8);
    }
    PatternParse result;
    result.pattern.bytes.assign(bytes.begin(), bytes.end());
    result.pattern.mask.assign(bytes.size(), 0xFF);
    return result;
}

std::optional<FindHit> FindInImage(std::span<const uint8_t> image, uint32_t base, const FindPattern& pattern,
                                   size_t from, FindDirection direction, bool wrap)
{
    if (pattern.size() == 0 || pattern.mask.size() != pattern.size() || pattern.size() > image.size())
        return std::nullopt;
    if (from > image.size())
        from = image.size();
    // Starting places that keep the whole match inside the image.
    const size_t starts = image.size() - pattern.size() + 1;
    const size_t split = from < starts ? from : starts;
    const Run run = AnchorRun(pattern);
    std::optional<size_t> hit;
    bool wrapped = false;
    if (direction == FindDirection::Forward) {
        hit = FirstIn(image, pattern, run, split, starts);
        if (!hit && wrap) {
            hit = FirstIn(image, pattern, run, 0, split);
            wrapped = true;
        }
    } else {
        hit = LastIn(image, pattern, run, 0, split);
        if (!hit && wrap) {
            hit = LastIn(image, pattern, run, split, starts);
            wrapped = true;
        }
    }
    if (!hit)
        return std::nullopt;
    return FindHit{*hit, static_cast<uint32_t>(base + *hit), wrapped};
}

} // namespace zx
