// The search looks for one run of the pattern's given bytes with the C library's memmem (memchr
// for a run of one), which scans far faster than a byte-by-byte comparison could, and checks
// the rest of the pattern only where that run was found; a pattern with given bytes on both
// sides of a wildcard is looked for by two of them at once.
#include "hexwright/core/imagefind.h"

#include "common/numparse.h"
#include "common/platform/textcodec.h"

#include <cstring>
#include <string>

namespace zx {

namespace {

// The first place n > 1 bytes occur in [p, p + left). memmem is GNU's and the BSDs'; the
// Windows C library has none, so there the first byte is sought and the rest compared.
const void* FindRun(const uint8_t* p, size_t left, const uint8_t* needle, size_t n)
{
#if defined(__GLIBC__)
    return ::memmem(p, left, needle, n);
#else
    const uint8_t* const last = left >= n ? p + (left - n) : nullptr;
    while (last && p <= last) {
        const void* hit = std::memchr(p, needle[0], static_cast<size_t>(last - p) + 1);
        if (!hit)
            return nullptr;
        p = static_cast<const uint8_t*>(hit);
        if (std::memcmp(p + 1, needle + 1, n - 1) == 0)
            return p;
        ++p;
    }
    return nullptr;
#endif
}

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

bool IsRare(uint8_t b)
{
    return b != 0x00 && b != 0xFF;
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
            run.rare += IsRare(pattern.bytes[i]);
            if (run.Better(best))
                best = run;
        } else {
            run.size = 0;
        }
    }
    return best;
}

// How a search looks for candidates. A pattern whose given bytes are all in the anchor run is
// looked for with memmem. One with given bytes on either side of a wildcard would leave
// memmem only a short run to skip by; its candidates are the places where two given bytes far
// apart both match, tested 16 places a step.
struct Plan {
    Run run;
    bool pair = false;
    size_t first = 0;    // the two given bytes the pair test compares
    size_t second = 0;
};

Plan PlanFor(const FindPattern& pattern)
{
    Plan plan;
    plan.run = AnchorRun(pattern);
    std::vector<size_t> given, rare;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (pattern.mask[i] == 0xFF) {
            given.push_back(i);
            if (IsRare(pattern.bytes[i]))
                rare.push_back(i);
        }
    if (given.size() <= plan.run.size)
        return plan;
    plan.pair = true;
    // Rare bytes first, as far apart as they are.
    if (rare.size() >= 2) {
        plan.first = rare.front();
        plan.second = rare.back();
    } else if (rare.size() == 1) {
        plan.first = rare.front();
        plan.second = plan.first - given.front() > given.back() - plan.first ? given.front() : given.back();
    } else {
        plan.first = given.front();
        plan.second = given.back();
    }
    return plan;
}

bool MatchesAt(const uint8_t* p, const FindPattern& pattern)
{
    for (size_t i = 0; i < pattern.size(); ++i)
        if ((p[i] & pattern.mask[i]) != pattern.bytes[i])
            return false;
    return true;
}

// The first match starting in [lo, hi) among the places where the plan's two bytes match.
std::optional<size_t> FirstByPair(const uint8_t* data, const FindPattern& pattern, const Plan& plan, size_t lo,
                                  size_t hi)
{
    const uint8_t first = pattern.bytes[plan.first], second = pattern.bytes[plan.second];
    size_t s = lo;
#if defined(__GNUC__) || defined(__clang__)
    // 16 places a step in the compiler's vectors (SSE2 compares on x86-64).
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    Bytes16 want1, want2;
    for (int k = 0; k < 16; ++k) {
        want1[k] = first;
        want2[k] = second;
    }
    // The last byte read, at s + 15 + plan.second, lies below hi - 1 + pattern size: inside.
    for (; hi - s >= 16; s += 16) {
        Bytes16 a, b;
        std::memcpy(&a, data + s + plan.first, 16);
        std::memcpy(&b, data + s + plan.second, 16);
        const auto both = (a == want1) & (b == want2);
        uint64_t halves[2];
        std::memcpy(halves, &both, 16);
        if ((halves[0] | halves[1]) == 0)
            continue;
        for (size_t k = 0; k < 16; ++k)
            if (both[k] && MatchesAt(data + s + k, pattern))
                return s + k;
    }
#endif
    // The places left over, or every place where the compiler has no vectors: one at a time.
    for (; s < hi; ++s)
        if (data[s + plan.first] == first && data[s + plan.second] == second && MatchesAt(data + s, pattern))
            return s;
    return std::nullopt;
}

// The first match starting in [lo, hi); hi already keeps every match inside the image.
std::optional<size_t> FirstIn(std::span<const uint8_t> image, const FindPattern& pattern, const Plan& plan, size_t lo,
                              size_t hi)
{
    if (lo >= hi)
        return std::nullopt;
    const Run& run = plan.run;
    if (run.size == 0)
        return lo;   // nothing but "any byte"
    const uint8_t* const data = image.data();
    if (plan.pair)
        return FirstByPair(data, pattern, plan, lo, hi);
    const uint8_t* const needle = pattern.bytes.data() + run.at;
    // The run of a match starting at s lies at s + run.at; the last one may end at
    // hi - 1 + run.at + run.size.
    const uint8_t* at = data + lo + run.at;
    const uint8_t* const end = data + hi - 1 + run.at + run.size;
    while (at < end) {
        const size_t left = static_cast<size_t>(end - at);
        const void* hit = run.size == 1 ? std::memchr(at, needle[0], left) : FindRun(at, left, needle, run.size);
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
std::optional<size_t> LastIn(std::span<const uint8_t> image, const FindPattern& pattern, const Plan& plan, size_t lo,
                             size_t hi)
{
    constexpr size_t kWindow = 64 * 1024;
    while (hi > lo) {
        const size_t windowLo = hi - lo > kWindow ? hi - kWindow : lo;
        std::optional<size_t> last;
        for (std::optional<size_t> hit = FirstIn(image, pattern, plan, windowLo, hi); hit;
             hit = FirstIn(image, pattern, plan, *hit + 1, hi))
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
    const Plan plan = PlanFor(pattern);
    std::optional<size_t> hit;
    bool wrapped = false;
    if (direction == FindDirection::Forward) {
        hit = FirstIn(image, pattern, plan, split, starts);
        if (!hit && wrap) {
            hit = FirstIn(image, pattern, plan, 0, split);
            wrapped = true;
        }
    } else {
        hit = LastIn(image, pattern, plan, 0, split);
        if (!hit && wrap) {
            hit = LastIn(image, pattern, plan, split, starts);
            wrapped = true;
        }
    }
    if (!hit)
        return std::nullopt;
    return FindHit{*hit, static_cast<uint32_t>(base + *hit), wrapped};
}

} // namespace zx
