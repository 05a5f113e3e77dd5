// The parts of the platform layer that both implementations build the same way on their
// system calls.
#include "common/platform/fileread.h"
#include "common/platform/tempname.h"

namespace zx {

uint32_t ReadToEnd(const CFileHandle& file, std::string& text)
{
    char buf[65536];
    for (;;) {
        size_t got = 0;
        if (uint32_t err = ReadSome(file, buf, sizeof buf, got))
            return err;
        if (got == 0)
            return 0;
        text.append(buf, got);
    }
}

uint32_t ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    CFileHandle file;
    if (uint32_t err = OpenForReading(path, file))
        return err;
    return ReadToEnd(file, text);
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
