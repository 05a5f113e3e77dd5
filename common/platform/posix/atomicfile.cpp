#include "common/platform/atomicfile.h"

#include "common/platform/oserror.h"
#include "common/platform/tempname.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zx {

namespace {

// The file a save really lands on: the target of a symbolic link, else the path itself
// (also for a dangling link, which the rename then replaces).
std::string ResolveTarget(const std::string& path)
{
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

// Removes the temporaries that saves of this target left when their process died (killed,
// crashed, the machine went down). A live writer's file, even another program's, is kept.
void RemoveLeftovers(const std::string& target)
{
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* e = ::readdir(dir)) {
        const uint64_t id = TempWriterId(e->d_name, base);
        const pid_t pid = id <= 0x7FFFFFFF ? static_cast<pid_t>(id) : 0;
        if (pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(pid, 0) == 0 || errno != ESRCH)
            continue;
        const std::string path = (slash == std::string::npos ? std::string() : folder) + e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(path.c_str());
    }
    ::closedir(dir);
}

uint32_t CheckWritable(const std::string& target, const struct stat& st)
{
    if (S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0)
        return EACCES;
    if (::access(target.c_str(), W_OK) != 0)
        return LastError();
    return 0;
}

uint32_t FlushPath(const std::string& path)
{
    CFileHandle file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.IsOpen())
        return LastError();
    if (::fsync(file.Get()) != 0)
        return LastError();
    return file.Close();
}

} // namespace

uint32_t CFileReplacement::Begin(const std::string& path)
{
    Abandon();
    m_target = ResolveTarget(path);
    m_mode = WriteMode::Replace;
    m_writePath.clear();

    struct stat st {};
    const bool exists = ::stat(m_target.c_str(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return EISDIR;
        if (uint32_t err = CheckWritable(m_target, st))
            return err;
        if (!S_ISREG(st.st_mode)) {
            m_mode = WriteMode::Direct;
            m_writePath = path;
            return 0;
        }
    }

    RemoveLeftovers(m_target);
    const std::string pattern = m_target + kTempMarker + std::to_string(::getpid()) + "-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        const uint32_t err = LastError();
        // The folder takes no new file but the file itself takes writes.
        if (exists && (err == EACCES || err == EPERM)) {
            m_mode = WriteMode::InPlace;
            m_writePath = path;
            return 0;
        }
        return err;
    }
    m_writePath = name.data();
    m_bOpen = true;
    // Keep the permissions an existing file had; a new one gets the usual 0666 less umask.
    if (exists) {
        ::fchmod(fd, st.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    ::close(fd);
    return 0;
}

uint32_t CFileReplacement::Commit()
{
    if (m_mode == WriteMode::Direct)
        return 0;
    if (m_mode == WriteMode::InPlace)
        return FlushPath(m_writePath);
    uint32_t err = FlushPath(m_writePath);
    if (err == 0 && ::rename(m_writePath.c_str(), m_target.c_str()) != 0)
        err = LastError();
    if (err != 0)
        Abandon();
    m_bOpen = false;
    return err;
}

void CFileReplacement::Abandon()
{
    if (m_bOpen)
        ::unlink(m_writePath.c_str());
    m_bOpen = false;
}

namespace {

uint32_t OpenWithFlags(const std::string& path, int flags, CFileHandle& file)
{
    file = CFileHandle(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | flags, 0666));
    if (!file.IsOpen())
        return LastError();
    ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    return 0;
}

} // namespace

uint32_t OpenForWriting(const std::string& path, WriteOpen how, CFileHandle& file)
{
    const int flags = how == WriteOpen::Existing ? 0 : how == WriteOpen::Create ? O_CREAT : O_CREAT | O_TRUNC;
    return OpenWithFlags(path, flags, file);
}

uint32_t OpenForRewriting(const std::string& path, CFileHandle& file)
{
    // Opened without truncation first so that a file another writer holds is left intact.
    if (uint32_t err = OpenForWriting(path, WriteOpen::Create, file))
        return err;
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) {
        const uint32_t err = errno == EWOULDBLOCK ? EBUSY : LastError();
        file.Close();
        return err;
    }
    struct stat st {};
    // Devices and pipes cannot be truncated; only a regular file loses its old contents.
    if (::fstat(file.Get(), &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(file.Get(), 0) != 0) {
        const uint32_t err = LastError();
        file.Close();
        return err;
    }
    return 0;
}

namespace {

// Large contents bypass the page cache. A replacement is flushed to disk before its rename in
// any case, and on a machine where fresh memory is dear, copying a 128 MiB image into newly
// allocated cache pages costs more than the disk write itself. The writes go through one
// small aligned buffer, reused, where the contents are not aligned as uncached writes need.
constexpr size_t kUncachedFrom = size_t{8} << 20;
constexpr size_t kUncachedChunk = size_t{4} << 20;
constexpr size_t kUncachedAlign = 4096;

// Writes the whole of a fresh temporary file without the cache, flushed. Sets unsupported, with
// nothing to report, when the file system takes no uncached writes: the caller then writes as
// usual over whatever got there.
uint32_t WriteUncached(const std::string& path, const void* p, size_t n, bool& unsupported)
{
    unsupported = false;
    CFileHandle file(::open(path.c_str(), O_WRONLY | O_DIRECT | O_CLOEXEC));
    if (!file.IsOpen()) {
        unsupported = errno == EINVAL;
        return LastError();
    }
    std::unique_ptr<uint8_t, decltype(&std::free)> buffer(
        static_cast<uint8_t*>(std::aligned_alloc(kUncachedAlign, kUncachedChunk)), &std::free);
    if (!buffer) {
        unsupported = true;
        return ENOMEM;
    }
    const uint8_t* src = static_cast<const uint8_t*>(p);
    size_t done = 0;
    while (done < n) {
        const size_t len = std::min(kUncachedChunk, n - done);
        const size_t padded = (len + kUncachedAlign - 1) / kUncachedAlign * kUncachedAlign;
        // Aligned whole blocks go from where they are (an image's buffer starts on a page).
        const uint8_t* from = src + done;
        if (len != padded || reinterpret_cast<uintptr_t>(from) % kUncachedAlign != 0) {
            std::memcpy(buffer.get(), from, len);
            std::memset(buffer.get() + len, 0, padded - len);
            from = buffer.get();
        }
        const ssize_t w = ::pwrite(file.Get(), from, padded, static_cast<off_t>(done));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            unsupported = done == 0 && errno == EINVAL;
            return LastError();
        }
        // A short uncached write stops on a block boundary; the rest goes again from there.
        if (w == 0 || static_cast<size_t>(w) % kUncachedAlign != 0)
            return ENOSPC;
        done += std::min(static_cast<size_t>(w), len);
    }
    // The last block went out padded.
    if (::ftruncate(file.Get(), static_cast<off_t>(n)) != 0 || ::fsync(file.Get()) != 0)
        return LastError();
    return file.Close();
}

} // namespace

uint32_t ReplaceFileContents(const std::string& path, const void* p, size_t n)
{
    CFileReplacement save;
    if (uint32_t err = save.Begin(path))
        return err;
    if (save.Mode() == WriteMode::Replace && n >= kUncachedFrom) {
        bool unsupported = false;
        const uint32_t err = WriteUncached(save.WritePath(), p, n, unsupported);
        if (!unsupported)
            return err ? err : save.Commit();
    }
    CFileHandle file;
    if (uint32_t err = OpenForWriting(save.WritePath(), WriteOpen::Existing, file))
        return err;
    if (uint32_t err = WriteAll(file, p, n))
        return err;
    if (save.Mode() != WriteMode::Direct) {
        // In place the old contents were written over, so a longer old file is cut here.
        if (::ftruncate(file.Get(), static_cast<off_t>(n)) != 0 || ::fsync(file.Get()) != 0)
            return LastError();
    }
    if (uint32_t err = file.Close())
        return err;
    return save.Commit();
}

} // namespace zx
