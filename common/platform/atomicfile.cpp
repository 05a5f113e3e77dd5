/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target.
 * CreateTempBeside comes first, the caller writes, then CommitTempFile flushes, closes and
 * renames; CommitTempPath does the same for a temporary file known only by its path.
 * ReplaceFileContents runs the whole sequence for bytes in memory.
 */
#include "common/platform/atomicfile.h"

#include "common/platform/oserror.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zx {

namespace {

// The file a replacement really lands on: the target of a symbolic link, else the path itself
// (also for a dangling link, which the rename then replaces).
std::string ReplaceTarget(const std::string& path)
{
    // lstat looks at the link itself, where stat would report the file behind it.
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string resolved = real;
            std::free(real);
            return resolved;
        }
    }
    return path;
}

uint32_t CheckReplaceable(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0)
        return 0;   // a new file
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    // Tests the mode bits because access lets root write regardless of them.
    if ((st.st_mode & 0222) == 0)
        return EACCES;
    if (::access(target.c_str(), W_OK) != 0)
        return LastError();
    return 0;
}

uint32_t RenameOver(const std::string& tempPath, const std::string& path)
{
    // The link is resolved here as well, so the rename replaces the file it names and not the
    // link. Both names lie in one folder, as rename cannot cross file systems.
    if (::rename(tempPath.c_str(), ReplaceTarget(path).c_str()) != 0) {
        uint32_t err = LastError();
        ::unlink(tempPath.c_str());
        return err;
    }
    return 0;
}

} // namespace

uint32_t CreateTempBeside(const std::string& path, std::string& tempPath, int& fd)
{
    const std::string target = ReplaceTarget(path);
    if (uint32_t err = CheckReplaceable(target))
        return err;
    // mkostemp writes the chosen name into its argument, so it needs a writable copy.
    std::vector<char> name(target.begin(), target.end());
    const char suffix[] = ".zxtmp-XXXXXX";
    name.insert(name.end(), suffix, suffix + sizeof suffix);   // with the terminating NUL
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return LastError();
    tempPath = name.data();
    // Keep the permissions an existing file had; a new one gets the usual 0666 less umask.
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        // The umask can be read only by setting it, so it is put back at once.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    return 0;
}

uint32_t CommitTempFile(int fd, const std::string& tempPath, const std::string& path)
{
    uint32_t err = 0;
    // Flushed before the rename, so that the target's name does not come to stand for data not yet
    // on disk.
    if (::fsync(fd) != 0)
        err = LastError();
    // Closed even after a failed flush; the first error is kept.
    if (::close(fd) != 0 && err == 0)
        err = LastError();
    if (err != 0) {
        ::unlink(tempPath.c_str());
        return err;
    }
    return RenameOver(tempPath, path);
}

uint32_t CommitTempPath(const std::string& tempPath, const std::string& path)
{
    // Opened only to have a descriptor to flush; nothing is written through it.
    int fd = ::open(tempPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        uint32_t err = LastError();
        ::unlink(tempPath.c_str());
        return err;
    }
    return CommitTempFile(fd, tempPath, path);
}

uint32_t ReplaceFileContents(const std::string& path, const void* p, size_t n)
{
    std::string tempPath;
    int fd = -1;
    if (uint32_t err = CreateTempBeside(path, tempPath, fd))
        return err;
    // The target is still untouched here, so removing the temporary file undoes the save.
    if (uint32_t err = WriteAll(fd, p, n)) {
        ::close(fd);
        ::unlink(tempPath.c_str());
        return err;
    }
    return CommitTempFile(fd, tempPath, path);
}

} // namespace zx
