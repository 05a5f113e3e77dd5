#include "enlister/core/wineprefix.h"

#include "enlister/core/winetext.h"

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zx {

namespace {

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool PathExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool RealPath(const std::string& path, std::string& resolved)
{
    char* p = ::realpath(path.c_str(), nullptr);
    if (!p)
        return false;
    resolved = p;
    std::free(p);
    return true;
}

// Splits on both separators, dropping empty and "." components and resolving "..".
std::vector<std::string> Components(const std::string& path, size_t from)
{
    std::vector<std::string> parts;
    std::string part;
    for (size_t i = from; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\' || path[i] == '/') {
            if (part == "..") {
                if (!parts.empty())
                    parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            part.clear();
        } else {
            part.push_back(path[i]);
        }
    }
    return parts;
}

std::string JoinHost(const std::string& base, const std::string& name)
{
    return base == "/" ? "/" + name : base + "/" + name;
}

// The entry of folder dir named like name in any case; name itself when none is.
std::string MatchEntry(const std::string& dir, const std::string& name)
{
    if (PathExists(JoinHost(dir, name)))
        return name;
    std::string found = name;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (EqualsNoCase(e->d_name, name)) {
                found = e->d_name;
                break;
            }
        }
        ::closedir(d);
    }
    return found;
}

// An absolute host path without links where it exists, else written plainly.
std::string CanonicalHostPath(const std::string& path)
{
    std::string resolved;
    if (RealPath(path, resolved))
        return resolved;
    std::string absolute = path;
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        absolute = (::getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string()) + "/" + path;
    }
    std::string out;
    for (const std::string& part : Components(absolute, 0))
        out += "/" + part;
    return out.empty() ? "/" : out;
}

bool IsInside(const std::string& path, const std::string& folder)
{
    if (folder == "/")
        return true;
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace

bool IsWindowsPath(const std::string& path)
{
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':' &&
           (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

std::string CWinePrefix::DefaultDirectory()
{
    if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix)
        return prefix;
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    return home && *home ? std::string(home) + "/.wine" : std::string();
}

bool CWinePrefix::Exists() const
{
    struct stat st {};
    return !m_strDir.empty() && ::stat(m_strDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CWinePrefix::RegistryFile() const
{
    return m_strDir + "/system.reg";
}

std::string CWinePrefix::DriveLink(char letter) const
{
    const char lower = static_cast<char>(letter | 0x20);
    return m_strDir + "/dosdevices/" + std::string(1, lower) + ":";
}

bool CWinePrefix::ToHostPath(const std::string& windowsPath, std::string& hostPath) const
{
    if (!IsWindowsPath(windowsPath) || m_strDir.empty())
        return false;
    std::string path;
    if (!RealPath(DriveLink(windowsPath[0]), path))
        return false;
    bool exists = true;
    for (const std::string& part : Components(windowsPath, 2)) {
        const std::string name = exists ? MatchEntry(path, part) : part;
        path = JoinHost(path, name);
        exists = exists && PathExists(path);
    }
    hostPath = path;
    return true;
}

std::string CWinePrefix::ToWindowsPath(const std::string& hostPath) const
{
    const std::string path = CanonicalHostPath(hostPath);
    char drive = 'Z';
    std::string root = "/";
    bool found = false;
    if (!m_strDir.empty()) {
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            std::string target;
            if (!RealPath(DriveLink(letter), target) || !IsInside(path, target))
                continue;
            if (!found || target.size() > root.size()) {
                drive = letter;
                root = target;
                found = true;
            }
        }
    }
    std::string rest = path.substr(root == "/" ? 1 : root.size());
    if (!rest.empty() && rest[0] == '/')
        rest.erase(0, 1);
    for (char& c : rest) {
        if (c == '/')
            c = '\\';
    }
    return std::string(1, drive) + ":\\" + rest;
}

} // namespace zx
