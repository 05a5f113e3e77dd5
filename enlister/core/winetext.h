#pragma once
// The text conventions of Wine's registry files: quoted names and data with C-like escapes
// (\xNNNN for one UTF-16 unit), read into UTF-16 and handed on as UTF-8.

#include <string>
#include <string_view>

namespace zx {

// Reads an escaped string from text at pos up to the unescaped character close, which is
// consumed. Escapes: \a \b \e \f \n \r \t \v, \x with 1 to 4 hex digits, 1 to 3 octal digits,
// and a backslash before any other character stands for that character. Bytes of 0x80 and
// above are read as UTF-8. False when close never comes.
bool ReadWineString(std::string_view text, size_t& pos, char close, std::u16string& out);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Case folding for names the registry and Wine's file lookup match without regard to case.
std::string FoldCase(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace zx
