#include "enlister/core/codepage.h"

#include "enlister/core/registryreader.h"

#include <cerrno>
#include <iconv.h>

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
    if (IsAscii(utf8) || codePage == 0 || codePage == kUtf8CodePage) {
        out = utf8;
        return true;
    }
    iconv_t cd = ::iconv_open(("CP" + std::to_string(codePage)).c_str(), "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    std::string result(utf8.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* dst = result.data();
    size_t outLeft = result.size();
    const size_t rc = ::iconv(cd, &in, &inLeft, &dst, &outLeft);
    ::iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || rc != 0 || inLeft != 0)
        return false;   // an unconvertible character, or one iconv replaced by a guess
    result.resize(result.size() - outLeft);
    out = std::move(result);
    return true;
}

} // namespace zx
