#include "common/imageformat.h"

#include "common/platform/fileread.h"

#include <cctype>
#include <cstring>
#include <optional>

namespace zx {

ImageFormat FormatForPath(const std::string& path)
{
    std::string tail = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    for (char& c : tail)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == "BIN" ? ImageFormat::Binary : ImageFormat::SRecord;
}

namespace {

bool IsBlank(char c)
{
    return c == '\r' || c == '\n' || c == ' ' || c == '\t';
}

// The first character that is not blank decides; none at all decides nothing.
std::optional<ImageFormat> FirstMark(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i)
        if (!IsBlank(text[i]))
            return text[i] == ':' ? ImageFormat::IntelHex : ImageFormat::SRecord;
    return std::nullopt;
}

bool HasElfMagic(const char* bytes, size_t length)
{
    return length >= 4 && std::memcmp(bytes, "\x7f" "ELF", 4) == 0;
}

} // namespace

ImageFormat DetectTextFormat(const char* text, size_t length)
{
    if (HasElfMagic(text, length))
        return ImageFormat::Elf;
    return FirstMark(text, length).value_or(ImageFormat::SRecord);
}

ImageFormat DetectImageFormat(const std::string& path)
{
    if (FormatForPath(path) == ImageFormat::Binary)
        return ImageFormat::Binary;
    CFileHandle file;
    if (OpenForReading(path, file) != 0)
        return ImageFormat::SRecord;
    // However many blank lines come before the first record, the first one decides: a limit
    // would make the same records read one way or the other by the blank lines above them.
    char chunk[4096];
    for (bool first = true;; first = false) {
        size_t got = 0;
        if (ReadFull(file, chunk, sizeof chunk, got) != 0 || got == 0)
            return ImageFormat::SRecord;
        if (first && HasElfMagic(chunk, got))
            return ImageFormat::Elf;
        if (const std::optional<ImageFormat> mark = FirstMark(chunk, got))
            return *mark;
        if (got < sizeof chunk)
            return ImageFormat::SRecord;
    }
}

} // namespace zx
