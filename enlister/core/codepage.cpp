/*
 * Finds the system's ANSI code page in a registry and converts UTF-8 text to a given code page.
 */
#include "enlister/core/codepage.h"

#include "enlister/core/registryreader.h"
#include "common/platform/textcodec.h"

namespace zx {

namespace {

constexpr char kCodePageKey[] = "System\\CurrentControlSet\\Control\\Nls\\CodePage";
constexpr unsigned kUtf8CodePage = 65001;

bool IsAscii(const std::string& text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

// Returns 0 when the value is missing, empty, longer than five characters or not all digits. The
// length limit keeps the sum at 99999 or less.
unsigned AnsiCodePage(const IRegistryReader& reg)
{
    std::string value;
    if (!reg.QueryString(kCodePageKey, "ACP", value) || value.empty() || value.size() > 5)
        return 0;
    unsigned cp = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return 0;
        cp = cp * 10 + static_cast<unsigned>(c - '0');
    }
    return cp;
}

bool EncodeForCodePage(const std::string& utf8, unsigned codePage, std::string& out)
{
    // Code page 0, the unknown result of AnsiCodePage, leaves the text as UTF-8.
    if (IsAscii(utf8) || codePage == 0 || codePage == kUtf8CodePage) {
        out = utf8;
        return true;
    }
    return ConvertText(utf8, "UTF-8", ("CP" + std::to_string(codePage)).c_str(), out);
}

} // namespace zx
