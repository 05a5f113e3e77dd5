/*
 * Opens a regular file for reading, with an optional lock. Type, size and mode come from the open
 * descriptor, not the path, so they describe the very file that will be read.
 */
#include "common/platform/fileread.h"

#include "common/platform/oserror.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zx {

uint32_t OpenForReading(const std::string& path, CFileHandle& file, ReadLock lock, FileStatus* st)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would hang before the type check could
    // turn it away.
    file = CFileHandle(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen())
        return LastError();
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return LastError();
    if (S_ISDIR(status.st_mode))
        return EISDIR;
    if (!S_ISREG(status.st_mode))
        return ENODATA;
    // LOCK_NB makes a conflicting lock come back at once as EBUSY instead of waiting for its
    // holder.
    if (lock != ReadLock::None && ::flock(file.Get(), (lock == ReadLock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0)
        return errno == EWOULDBLOCK ? EBUSY : LastError();
    // Regular files never block; reads go on as usual.
    ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    if (st) {
        st->kind = FileKind::Regular;
        st->size = static_cast<uint64_t>(status.st_size);
        st->readOnly = (status.st_mode & 0222) == 0;
    }
    return 0;
}

} // namespace zx
