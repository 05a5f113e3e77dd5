#include "common/imageformat.h"

#include "common/platform/fileread.h"

#include <cctype>

namespace zx {

ImageFormat FormatForPath(const std::string& path)
{
    std::string tail = path.size() >= 3 ? path.substr(path.size() - 3) : path;
    for (char& c : tail)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tail == "BIN" ? ImageFormat::Binary : ImageFormat::SRecord;
}

ImageFormat DetectTextFormat(const char* text, size_t length)
{
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c == ':')
            return ImageFormat::IntelHex;
        if (c != '\r' && c != '\n' && c != ' ' && c != '\t')
            return ImageFormat::SRecord;
    }
    return ImageFormat::SRecord;
}

ImageFormat DetectImageFormat(const std::string& path)
{
    if (FormatForPath(path) == ImageFormat::Binary)
        return ImageFormat::Binary;
    CFileHandle file;
    if (OpenForReading(path, file) != 0)
        return ImageFormat::SRecord;
    // Blank lines before the first record are rare and short: the first 4 KiB decide.
    char head[4096];
    size_t got = 0;
    if (ReadFull(file, head, sizeof head, got) != 0)
        return ImageFormat::SRecord;
    return DetectTextFormat(head, got);
}

} // namespace zx
