/*
 * Converts text with a single iconv call and touches out only once the whole input has been
 * converted.
 */
#include "common/platform/textcodec.h"

#include <iconv.h>

namespace zx {

bool ConvertText(std::string_view text, const char* from, const char* to, std::string& out)
{
    iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    // Room for four bytes per input byte and 16 more: 10 bytes get 56. Should that not suffice,
    // iconv fails and so does the conversion.
    std::string result(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* dst = result.data();
    size_t outLeft = result.size();
    const size_t rc = ::iconv(cd, &in, &inLeft, &dst, &outLeft);
    ::iconv_close(cd);
    if (rc != 0 || inLeft != 0)
        return false;   // an unconvertible character, or one iconv replaced by a guess
    result.resize(result.size() - outLeft);
    out = std::move(result);
    return true;
}

} // namespace zx
