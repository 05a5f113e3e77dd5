#pragma once
// How S-record text is cut into lines. The reader and the checking pass both cut here, so a
// line number the check gives is always the line the reader stopped on: a line ends at LF,
// less one CR before it; after the last LF a line ends at CR (files with old Mac line ends),
// and whatever follows the last CR is the last line.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zx {

// The first LF in [p, end), or nullptr. Lines are short (a record is at most 520 characters),
// so a search inlined 16 characters at a time costs less than a call to the C library's memchr
// per line, and some C libraries (Wine's msvcrt among them) search one byte at a time.
inline const char* FindLf(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const unsigned hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, lf))))
            return p + std::countr_zero(hits);
    }
    for (; p < end; ++p) {
        if (*p == '\n')
            return p;
    }
    return nullptr;
#else
    return static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
#endif
}

// Hands each LF-ended line from cur to line(text, length), which returns 0 to go on. Leaves cur
// on the first character of the unfinished rest, and returns the first non-zero result, or 0.
template <class LineFn>
int32_t CutLfLines(const char*& cur, const char* end, LineFn&& line)
{
    while (cur < end) {
        const char* lf = FindLf(cur, end);
        if (!lf)
            break;
        size_t n = static_cast<size_t>(lf - cur);
        if (n > 0 && lf[-1] == '\r')
            --n;
        const int32_t r = line(cur, n);
        cur = lf + 1;
        if (r != 0)
            return r;
    }
    return 0;
}

// The rest of the text after the last LF, cut at CR, the same way.
template <class LineFn>
int32_t CutTailLines(const char* cur, const char* end, LineFn&& line)
{
    while (cur < end) {
        const char* cr = static_cast<const char*>(std::memchr(cur, '\r', static_cast<size_t>(end - cur)));
        const char* stop = cr ? cr : end;
        if (const int32_t r = line(cur, static_cast<size_t>(stop - cur)))
            return r;
        cur = cr ? cr + 1 : end;
    }
    return 0;
}

} // namespace zx
