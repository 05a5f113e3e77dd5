#pragma once
// HEW reads its tool database in the system's ANSI code page (932 on a Japanese system), so
// the folder names Enlister writes into it are encoded for that code page.

#include <string>

namespace zx {

class IRegistryReader;

// The "ACP" value of the system's code page key; 0 when it is missing or not a number.
unsigned AnsiCodePage(const IRegistryReader& reg);

// UTF-8 text in the given Windows code page. ASCII text, code page 0 (unknown) and 65001
// (UTF-8) come back unchanged. False when the text has a character the code page lacks or the
// code page is not known here.
bool EncodeForCodePage(const std::string& utf8, unsigned codePage, std::string& out);

} // namespace zx
