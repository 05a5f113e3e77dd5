/*
 * Converts text from one named encoding to another by way of UTF-16, with flags that turn invalid
 * input or a character the target lacks into a failure. Each half first asks for the length, then
 * fills a buffer of that size. The caller's string is assigned only on success, so a failed call
 * leaves it as it was.
 */
#include "common/platform/textcodec.h"

#include <cstring>
#include <windows.h>

namespace zx {

namespace {

// The code page of an encoding name as iconv spells it: "UTF-8", "CP932"; 0 when unknown.
UINT CodePageOf(const char* name)
{
    if (_stricmp(name, "UTF-8") == 0 || _stricmp(name, "UTF8") == 0)
        return CP_UTF8;
    if (_strnicmp(name, "CP", 2) != 0 || !name[2])
        return 0;
    UINT cp = 0;
    for (const char* p = name + 2; *p; ++p) {
        // The limit is tested before the multiplication, so cp never passes 655359 and a long run
        // of digits cannot wrap round to a valid page. "CP932" builds up as 9, 93, 932.
        if (*p < '0' || *p > '9' || cp > 65535)
            return 0;
        cp = cp * 10 + static_cast<UINT>(*p - '0');
    }
    return ::IsValidCodePage(cp) ? cp : 0;
}

} // namespace

bool ConvertText(std::string_view text, const char* from, const char* to, std::string& out)
{
    const UINT source = CodePageOf(from);
    const UINT target = CodePageOf(to);
    if (source == 0 || target == 0)
        return false;
    // Both conversion calls treat a length of 0 as an error, so empty text is answered here, after
    // the names are checked: an unknown encoding still fails.
    if (text.empty()) {
        out.clear();
        return true;
    }
    const int inLen = static_cast<int>(text.size());
    const int wideLen = ::MultiByteToWideChar(source, MB_ERR_INVALID_CHARS, text.data(), inLen, nullptr, 0);
    if (wideLen <= 0)
        return false;
    std::wstring wide(static_cast<size_t>(wideLen), L'\0');
    ::MultiByteToWideChar(source, MB_ERR_INVALID_CHARS, text.data(), inLen, wide.data(), wideLen);
    // A character the target lacks must fail, not turn into a '?' or a look-alike.
    BOOL usedDefault = FALSE;
    const DWORD flags = target == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    // For UTF-8 the API requires a null pointer here; an unpaired surrogate then shows up as a
    // length of 0 instead.
    BOOL* pUsedDefault = target == CP_UTF8 ? nullptr : &usedDefault;
    const int outLen = ::WideCharToMultiByte(target, flags, wide.data(), wideLen, nullptr, 0, nullptr, pUsedDefault);
    if (outLen <= 0 || usedDefault)
        return false;
    std::string result(static_cast<size_t>(outLen), '\0');
    ::WideCharToMultiByte(target, flags, wide.data(), wideLen, result.data(), outLen, nullptr, pUsedDefault);
    if (usedDefault)
        return false;
    out = std::move(result);
    return true;
}

} // namespace zx
