/*
 * Reads subkey names and string values under HKEY_LOCAL_MACHINE, in the 32-bit or 64-bit view the
 * caller picks. Both functions open the key through a scoped handle that is closed on every return
 * path, and convert between UTF-8 and UTF-16 around the API calls. A key that cannot be opened
 * gives false and leaves the caller's output untouched.
 */
#include "common/platform/registry.h"

#include "common/platform/win32/widepath.h"

#include <windows.h>

namespace zx {

namespace {

class CKey {
public:
    CKey(RegistryView view, const std::string& key)
    {
        // The view is always named outright, so the result does not depend on whether this program
        // itself is 32-bit or 64-bit.
        const REGSAM sam = KEY_READ | (view == RegistryView::Wow32 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY);
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, win32::Widen(key).c_str(), 0, sam, &m_key) != ERROR_SUCCESS)
            m_key = nullptr;
    }
    ~CKey()
    {
        if (m_key)
            ::RegCloseKey(m_key);
    }
    // A copy would close the same handle a second time.
    CKey(const CKey&) = delete;
    CKey& operator=(const CKey&) = delete;
    HKEY Get() const { return m_key; }

private:
    HKEY m_key = nullptr;
};

} // namespace

bool RegistrySubkeys(RegistryView view, const std::string& key, std::vector<std::string>& names)
{
    CKey k(view, key);
    if (!k.Get())
        return false;
    names.clear();
    // Key names are at most 255 characters.
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        // RegEnumKeyExW replaces len with the length of the name it found, so the full capacity
        // has to be set again on each round.
        DWORD len = sizeof name / sizeof name[0];
        const LONG rc = ::RegEnumKeyExW(k.Get(), i, name, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            return true;
        if (rc != ERROR_SUCCESS)
            return true;   // what was listed so far; the key itself exists
        names.push_back(win32::Narrow(name, len));
    }
}

bool RegistryString(RegistryView view, const std::string& key, const std::string& name, std::string& value)
{
    CKey k(view, key);
    if (!k.Get())
        return false;
    const std::wstring wideName = win32::Widen(name);
    DWORD type = 0;
    DWORD bytes = 0;
    if (::RegQueryValueExW(k.Get(), wideName.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS)
        return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ)
        return false;
    // Registry strings may be stored without a terminator, and the extra zeroed character leaves
    // room for that: 6 bytes give a buffer of 4 characters. If the value outgrows the buffer
    // between the two queries, the second one fails and the result is false.
    std::wstring data(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    if (::RegQueryValueExW(k.Get(), wideName.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS)
        return false;
    data.resize(got / sizeof(wchar_t));
    // Up to the first terminator: the whole of a plain string, the first of a multi-string.
    const size_t end = data.find(L'\0');
    if (end != std::wstring::npos)
        data.resize(end);
    value = win32::Narrow(data);
    return true;
}

} // namespace zx
