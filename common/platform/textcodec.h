#pragma once
// Text in the code pages of Windows kits. Files written on a Japanese Windows system hold
// their texts in code page 932 (Shift-JIS); files written here hold UTF-8. The conversions
// go through the C library's iconv here, through MultiByteToWideChar and WideCharToMultiByte on
// Windows, which know the encodings by their code page numbers ("CP932", "UTF-8").

#include <string>
#include <string_view>

namespace zx {

// True when the bytes are well-formed UTF-8 (ASCII included).
bool IsUtf8(std::string_view text);

// Converts text between two iconv encodings ("UTF-8", "CP932", ...). False when the text
// holds a character the target lacks, a byte sequence invalid in the source, or an encoding
// is not known here; out is then unchanged.
bool ConvertText(std::string_view text, const char* from, const char* to, std::string& out);

// A text value of a file that may come from a Windows kit: kept when it is valid UTF-8, else
// read as code page 932. Bytes that are neither come back unchanged.
std::string KitTextToUtf8(std::string_view text);

} // namespace zx
