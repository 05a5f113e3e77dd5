#pragma once
// Where HEW and the toolkit were installed, as their uninstall entries record it.

#include <string>

namespace zx {

class IRegistryReader;

inline constexpr char kUninstallKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
// The same key as a 32-bit program sees it on a 64-bit system.
inline constexpr char kUninstallKey32[] = "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
inline constexpr char kHewDisplayName[] = "High-performance Embedded Workshop";
inline constexpr char kToolkitEntry[] = "Zentrix for E10A Trial";
// Values were read into buffers of this many bytes in the system's ANSI code page, the
// terminating zero included; a longer value counts as not readable.
inline constexpr size_t kRegValueBuffer = 256;

struct InstallDirs {
    std::string strHewDir;    // "InstallLocation" of HEW's entry, unchanged
    std::string strToolDir;   // "InstallPath" of the toolkit's entry, one trailing backslash removed
};

// Fills both folders from the uninstall entries, looking first where a 32-bit program's
// entries lie, then in the native view. When no Uninstall key exists at all, dirs is left as
// it was and false is returned; otherwise a folder whose entry is missing comes back empty.
bool FindInstallDirs(const IRegistryReader& reg, InstallDirs& dirs);

} // namespace zx
