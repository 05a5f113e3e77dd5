#include "common/platform/fileread.h"

#include "common/platform/oserror.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zx {

uint32_t OpenForReading(const std::string& path, CFileHandle& file, ReadLock lock, struct stat* st)
{
    file = CFileHandle(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen())
        return LastError();
    struct stat own {};
    struct stat& status = st ? *st : own;
    if (::fstat(file.Get(), &status) != 0)
        return LastError();
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return ENODATA;
    if (::flock(file.Get(), (lock == ReadLock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? EBUSY : LastError();
    // Regular files never block; reads go on as usual.
    ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    return 0;
}

uint32_t OpenForReading(const std::string& path, CFileHandle& file, ReadLock lock, FileStatus* st)
{
    struct stat status {};
    const uint32_t err = OpenForReading(path, file, lock, &status);
    if (err == 0 && st) {
        st->kind = FileKind::Regular;
        st->size = static_cast<uint64_t>(status.st_size);
        st->readOnly = (status.st_mode & 0222) == 0;
    }
    return err;
}

} // namespace zx
