#include "common/platform/fileread.h"

#include "common/platform/oserror.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace zx {

uint32_t ReadToEnd(int fd, std::string& text)
{
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LastError();
        if (n == 0)
            return 0;
        text.append(buf, static_cast<size_t>(n));
    }
}

uint32_t ReadWholeFile(const std::string& path, std::string& text)
{
    text.clear();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return LastError();
    uint32_t err = ReadToEnd(fd, text);
    ::close(fd);
    return err;
}

} // namespace zx
