/*
 * Answers questions about paths and makes simple changes to them through POSIX calls. Functions
 * returning a number give 0 or an error code; those returning a string give an empty one when
 * there is no answer. The path checks use stat, which follows symbolic links, so a link is judged
 * by its target and a dangling one does not exist.
 */
#include "common/platform/filesystem.h"

#include "common/platform/oserror.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zx {

uint32_t StatPath(const std::string& path, FileStatus& status)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return LastError();
    status.kind = S_ISREG(st.st_mode) ? FileKind::Regular : S_ISDIR(st.st_mode) ? FileKind::Directory : FileKind::Other;
    status.size = S_ISREG(st.st_mode) ? static_cast<uint64_t>(st.st_size) : 0;
    // Only the mode bits count, not the caller's rights: 0444 is read-only and 0644 is not,
    // whoever asks.
    status.readOnly = (st.st_mode & 0222) == 0;
    return 0;
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

uint32_t MakeDirectory(const std::string& path)
{
    // The umask still takes its bits from 0777: with 022 the folder gets 0755. Missing parents are
    // not made.
    return ::mkdir(path.c_str(), 0777) != 0 ? LastError() : 0;
}

uint32_t RemoveFile(const std::string& path)
{
    return ::unlink(path.c_str()) != 0 ? LastError() : 0;
}

bool ResolvePath(const std::string& path, std::string& resolved)
{
    // Given a null buffer, realpath allocates the result itself, hence the free below. It fails
    // when the path does not exist.
    char* p = ::realpath(path.c_str(), nullptr);
    if (!p)
        return false;
    resolved = p;
    std::free(p);
    return true;
}

std::string CurrentDirectory()
{
    char cwd[PATH_MAX];
    return ::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
}

uint32_t ListDirectory(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    DIR* d = ::opendir(path.c_str());
    if (!d)
        return LastError();
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(d);
    return 0;
}

std::string HomeDirectory()
{
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, and the user database is asked instead.
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return home && *home ? std::string(home) : std::string();
}

std::string EnvironmentValue(const std::string& name)
{
    const char* value = std::getenv(name.c_str());
    return value ? std::string(value) : std::string();
}

bool StandardErrorIsTerminal()
{
    return ::isatty(STDERR_FILENO) == 1;
}

} // namespace zx
