#include "atomicfile.h"

#include "oserror.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zx {

uint32_t CreateTempBeside(const std::string& path, std::string& tempPath, int& fd)
{
    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".zxtmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);   // with the terminating NUL
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return LastError();
    tempPath = name.data();
    // Keep the permissions an existing file had; a new one gets the usual 0666 less umask.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return 0;
}

uint32_t CommitTempFile(int fd, const std::string& tempPath, const std::string& path)
{
    uint32_t err = 0;
    if (::fsync(fd) != 0)
        err = LastError();
    if (::close(fd) != 0 && err == 0)
        err = LastError();
    if (err == 0 && ::rename(tempPath.c_str(), path.c_str()) != 0)
        err = LastError();
    if (err != 0)
        ::unlink(tempPath.c_str());
    return err;
}

uint32_t ReplaceFileContents(const std::string& path, const void* p, size_t n)
{
    std::string tempPath;
    int fd = -1;
    if (uint32_t err = CreateTempBeside(path, tempPath, fd))
        return err;
    if (uint32_t err = WriteAll(fd, p, n)) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return err;
    }
    return CommitTempFile(fd, tempPath, path);
}

} // namespace zx
