#include "common/platform/oserror.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace zx {

uint32_t LastError()
{
    int e = errno;
    return e > 0 ? static_cast<uint32_t>(e) : EIO;
}

std::string ErrorText(uint32_t code)
{
    char buf[256];
    // GNU strerror_r may return a static string instead of filling the buffer.
    const char* text = strerror_r(static_cast<int>(code), buf, sizeof buf);
    return text ? text : "Unknown error " + std::to_string(code);
}

} // namespace zx
