/*
 * Converts strings between UTF-8 and UTF-16 for Windows calls and recognises paths that name a
 * device. The conversions measure first and then fill a string of exactly that size; empty input
 * or a failed measurement gives an empty string. The device test looks at the text alone and asks
 * the system nothing.
 */
#include "common/platform/win32/widepath.h"

#include <windows.h>

namespace zx::win32 {

std::wstring Widen(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string Narrow(const wchar_t* wide, size_t n)
{
    if (n == 0)
        return {};
    const int len = ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(len > 0 ? len : 0), '\0');
    if (len > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide, static_cast<int>(n), utf8.data(), len, nullptr, nullptr);
    return utf8;
}

std::string Narrow(const std::wstring& wide)
{
    return Narrow(wide.data(), wide.size());
}

bool IsDeviceName(const std::string& path)
{
    if (path.rfind("\\\\.\\", 0) == 0 || path.rfind("//./", 0) == 0)
        return true;
    // The colon counts as a separator too, so "C:nul" is judged by "nul".
    const size_t slash = path.find_last_of("/\\:");
    std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Cutting at the first dot, not the last, makes "nul.tar.gz" come down to "nul"; the loop
    // below then reduces "con .txt" to "con".
    base = base.substr(0, base.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.pop_back();
    for (char& c : base)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    // One digit from 1 to 9 must follow: "com1" matches, "COM0" and "COM10" do not.
    return base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) && base[3] >= '1' &&
           base[3] <= '9';
}

} // namespace zx::win32
