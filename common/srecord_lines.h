#pragma once
// How S-record text is cut into lines. The reader and the checking pass both cut here, so a
// line number the check gives is always the line the reader stopped on: a line ends at LF,
// less one CR before it; after the last LF a line ends at CR (files with old Mac line ends),
// and whatever follows the last CR is the last line.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zx {

// Hands each LF-ended line from cur to line(text, length), which returns 0 to go on. Leaves cur
// on the first character of the unfinished rest, and returns the first non-zero result, or 0.
template <class LineFn>
int32_t CutLfLines(const char*& cur, const char* end, LineFn&& line)
{
    while (cur < end) {
        const char* lf = static_cast<const char*>(std::memchr(cur, '\n', static_cast<size_t>(end - cur)));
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
