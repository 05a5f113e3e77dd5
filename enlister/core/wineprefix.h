#pragma once
// The Wine prefix HEW runs in: where its registry file lies, and how its drive letters map to
// folders of this machine (the links in dosdevices/, such as c: -> ../drive_c and z: -> /).

#include <string>

namespace zx {

// "C:\...", "c:/..." or "C:": a path in Windows form, as the registry and HEW give folders.
bool IsWindowsPath(const std::string& path);

class CWinePrefix {
public:
    CWinePrefix() = default;   // no prefix: only the Z: fallback maps paths
    explicit CWinePrefix(std::string dir) : m_strDir(std::move(dir)) {}

    // $WINEPREFIX when set and not empty, else ~/.wine; empty when no home folder is known.
    static std::string DefaultDirectory();

    const std::string& Directory() const { return m_strDir; }
    bool Exists() const;
    std::string RegistryFile() const;

    // The host path of a Windows path through the drive's link. Components are matched
    // without regard to case, as Wine looks them up; a component that does not exist is kept
    // as written. False when the path is not in Windows form or its drive has no link.
    bool ToHostPath(const std::string& windowsPath, std::string& hostPath) const;
    // The Windows form a program in the prefix knows a host folder by: the drive whose link
    // holds it (the deepest one, C: before Z: when two are equal), else Z: for the root.
    // A drive's root comes back with its backslash ("C:\").
    std::string ToWindowsPath(const std::string& hostPath) const;

private:
    std::string DriveLink(char letter) const;

    std::string m_strDir;
};

} // namespace zx
