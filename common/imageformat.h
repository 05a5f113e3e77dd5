#pragma once
// Which reader an image file needs. Every caller (the editor's Open and Merge, zntx's image,
// info, diff and sectors) asks here, so that one file never reads two ways.

#include <cstddef>
#include <string>

namespace zx {

enum class ImageFormat { SRecord, Binary, IntelHex, Elf };

// By the name alone: "BIN" as its last three characters in any case is binary, everything
// else S-records.
ImageFormat FormatForPath(const std::string& path);

// By name and content: a name ending in BIN stays binary (raw bytes may begin with ':' or
// with the ELF magic); any other file that starts with the ELF magic 7F 45 4C 46 is ELF; one
// whose first line holding anything starts with ':' is Intel HEX, whatever its extension; and
// the rest S-records (so S-record files named .hex open as before). A file that cannot be
// read is left to the S-record reader, which reports why.
ImageFormat DetectImageFormat(const std::string& path);
// The content rule alone, on the first bytes of a file (all of them, or at least four).
ImageFormat DetectTextFormat(const char* text, size_t length);

} // namespace zx
