#pragma once
// Words typed on a command line or kept in a table (byte orders, CPU names, algorithm names)
// compared as the C library's strcasecmp compares them in the programs' locale: ASCII letters
// of either case alike, every other byte only equal to itself.

#include <string_view>

namespace zx {

constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i]))
            return false;
    return true;
}

} // namespace zx
