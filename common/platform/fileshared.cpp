// The parts of the platform layer that both implementations build the same way on their
// system calls.
#include "common/platform/fileread.h"
#include "common/platform/tempname.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace zx {

uint32_t ReadInChunks(const CFileHandle& file, size_t chunkSize, size_t room, ChunkFn fn, void* pTake)
{
    std::vector<char> buffer(chunkSize + room);
    size_t have = 0;
    uint64_t total = 0;
    for (;;) {
        const size_t want = buffer.size() - room - have;
        size_t got = 0;
        if (uint32_t err = ReadFull(file, buffer.data() + have, want, got))
            return err;
        have += got;
        total += got;
        TextChunk chunk;
        chunk.begin = buffer.data();
        chunk.end = buffer.data() + have;
        chunk.readable = buffer.data() + buffer.size();
        chunk.bytesRead = total;
        chunk.last = got < want;
        const char* rest = chunk.begin;
        if (!fn(pTake, chunk, rest) || chunk.last)
            return 0;
        // Keep the unused rest; a rest that fills the buffer makes it grow.
        have = static_cast<size_t>(chunk.end - rest);
        std::memmove(buffer.data(), rest, have);
        if (have == buffer.size() - room)
            buffer.resize(have * 2 + room);
    }
}

// Straight into the string: a small file costs no buffer of its own (a fresh zeroed 64 KiB
// one per file was most of the time of reading a catalogue under the sanitizers) and a large
// one no copy. The first step asks for one byte more than the hint, so that a file still at
// that size ends there.
uint32_t ReadToEnd(const CFileHandle& file, std::string& text, uint64_t sizeHint)
{
    constexpr size_t kFirstStep = 4096;
    size_t step = sizeHint > 0 ? static_cast<size_t>(sizeHint) + 1 : kFirstStep;
    for (;;) {
        const size_t have = text.size();
        text.resize(have + step);
        size_t got = 0;
        const uint32_t err = ReadFull(file, text.data() + have, step, got);
        text.resize(have + got);
        if (err != 0 || got < step)
            return err;
        step = std::max(step, text.size());
    }
}

uint32_t ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    CFileHandle file;
    FileStatus st;
    if (uint32_t err = OpenForReading(path, file, ReadLock::Shared, &st))
        return err;
    return ReadToEnd(file, text, st.size);
}

namespace {

bool SameNameChar(char a, char b)
{
    if (!kWindowsHost)
        return a == b;
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
}

} // namespace

uint64_t TempWriterId(std::string_view name, const std::string& base)
{
    const std::string prefix = base + kTempMarker;
    if (name.size() < prefix.size())
        return 0;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (!SameNameChar(name[i], prefix[i]))
            return 0;
    }
    size_t p = prefix.size();
    const size_t digits = p;
    uint64_t pid = 0;
    while (p < name.size() && name[p] >= '0' && name[p] <= '9' && p - digits < 10)
        pid = pid * 10 + static_cast<uint64_t>(name[p++] - '0');
    if (p == digits || p >= name.size() || name[p] != '-' || name.size() - p - 1 != 6)
        return 0;
    return pid;
}

} // namespace zx
