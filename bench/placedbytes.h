#pragma once
// What the format benches' read commands share: the bytes a reader placed in its window,
// written out as a binary file as objcopy -O binary does, so that both sides of a comparison
// end with the same file.

#include <cstdint>
#include <cstdio>
#include <vector>

// Writes the first `used` bytes of the window to out; 0, or 1 with a message.
inline int WritePlacedBytes(const char* out, const std::vector<uint8_t>& window, size_t used)
{
    FILE* f = std::fopen(out, "wb");
    bool ok = f && std::fwrite(window.data(), 1, used, f) == used;
    if (f && std::fclose(f) != 0)
        ok = false;
    if (!ok) {
        std::fprintf(stderr, "cannot write %s\n", out);
        return 1;
    }
    return 0;
}
