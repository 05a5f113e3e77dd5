/*
 * Translates folder paths between Windows form and this machine's form through the drive links of
 * a prefix. ToHostPath starts at the folder a drive link resolves to and walks down one component
 * at a time; ToWindowsPath makes the host path canonical and compares it with the resolved root of
 * each drive letter. Only the prefix's folder is stored, so each translation looks at the links
 * afresh.
 */
#include "enlister/core/wineprefix.h"

#include "enlister/core/winetext.h"

#include "common/platform/filesystem.h"

#include <vector>

namespace zx {

namespace {

bool IsDriveLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Splits on both separators, dropping empty and "." components and resolving "..".
std::vector<std::string> Components(const std::string& path, size_t from)
{
    std::vector<std::string> parts;
    std::string part;
    // Runs one step past the end so that the last component is stored like the others.
    // "a\.\b\..\c" gives a, c, and a ".." with nothing before it is dropped. This works on the
    // text alone, without looking at links.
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
    // The exact spelling is tried first, so it wins over entries that differ only in case and
    // saves listing the folder.
    if (PathExists(JoinHost(dir, name)))
        return name;
    std::vector<std::string> entries;
    if (ListDirectory(dir, entries) == 0) {
        for (const std::string& entry : entries) {
            if (EqualsNoCase(entry, name))
                return entry;
        }
    }
    return name;
}

// An absolute host path without links where it exists, else written plainly.
std::string CanonicalHostPath(const std::string& path)
{
    std::string resolved;
    if (ResolvePath(path, resolved))
        return resolved;
    // A path that does not resolve is made absolute from the current directory and then tidied as
    // text; if nothing remains, it is the root.
    std::string absolute = path;
    if (path.empty() || path[0] != '/')
        absolute = CurrentDirectory() + "/" + path;
    std::string out;
    for (const std::string& part : Components(absolute, 0))
        out += "/" + part;
    return out.empty() ? "/" : out;
}

bool IsInside(const std::string& path, const std::string& folder)
{
    if (folder == "/")
        return true;
    // The character after the shared part must be a slash, or "/home/ab" would count as inside
    // "/home/a". The root needs its own case above because it already ends in that slash.
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

} // namespace

bool IsWindowsPath(const std::string& path)
{
    // "C:Tools", which is relative to the drive's current folder, is refused.
    return path.size() >= 2 && IsDriveLetter(path[0]) && path[1] == ':' &&
           (path.size() == 2 || path[2] == '\\' || path[2] == '/');
}

std::string CWinePrefix::DefaultDirectory()
{
    if (std::string prefix = EnvironmentValue("WINEPREFIX"); !prefix.empty())
        return prefix;
    const std::string home = HomeDirectory();
    return home.empty() ? std::string() : home + "/.wine";
}

bool CWinePrefix::Exists() const
{
    return !m_strDir.empty() && IsDirectory(m_strDir);
}

std::string CWinePrefix::RegistryFile() const
{
    return m_strDir + "/system.reg";
}

std::string CWinePrefix::DriveLink(char letter) const
{
    // Setting bit 0x20 lowers an ASCII letter ('C' 0x43 becomes 'c' 0x63), which holds for letters
    // only.
    const char lower = static_cast<char>(letter | 0x20);
    return m_strDir + "/dosdevices/" + std::string(1, lower) + ":";
}

bool CWinePrefix::ToHostPath(const std::string& windowsPath, std::string& hostPath) const
{
    if (!IsWindowsPath(windowsPath) || m_strDir.empty())
        return false;
    std::string path;
    if (!ResolvePath(DriveLink(windowsPath[0]), path))
        return false;
    bool exists = true;
    // After the first missing component the rest is appended as written, without further lookups.
    // If only Tools exists, "C:\tools\New\x" ends in "Tools/New/x". hostPath is assigned only on
    // success.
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
            if (!ResolvePath(DriveLink(letter), target) || !IsInside(path, target))
                continue;
            // The strict comparison keeps the earlier letter when two roots are equal. found lets
            // a drive linked to "/" replace the default, whose root is just as long.
            if (!found || target.size() > root.size()) {
                drive = letter;
                root = target;
                found = true;
            }
        }
    }
    // With root "/p/drive_c", "/p/drive_c/Hew" leaves "/Hew", then "Hew", giving "C:\Hew" if C: is
    // that drive. For root "/" the slash is already cut here.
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
