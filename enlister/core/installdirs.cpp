#include "installdirs.h"

#include "registryreader.h"

#include <vector>

namespace zx {

namespace {

// A 32-bit program on a 64-bit system is shown the Wow6432Node view; HEW and the toolkit's
// installer are such programs. A 32-bit system (or prefix) has only the native view.
const char* const kUninstallViews[] = {kUninstallKey32, kUninstallKey};

bool ReadValue(const IRegistryReader& reg, const std::string& key, const char* name, std::string& value)
{
    return reg.QueryString(key, name, value) && value.size() < kRegValueBuffer;
}

bool FindHewDir(const IRegistryReader& reg, const std::string& uninstallKey,
                const std::vector<std::string>& subkeys, std::string& hewDir)
{
    for (const std::string& name : subkeys) {
        const std::string key = uninstallKey + "\\" + name;
        std::string displayName;
        if (!ReadValue(reg, key, "DisplayName", displayName) || displayName != kHewDisplayName)
            continue;
        std::string location;
        if (ReadValue(reg, key, "InstallLocation", location)) {
            hewDir = location;
            return true;
        }
    }
    return false;
}

} // namespace

bool FindInstallDirs(const IRegistryReader& reg, InstallDirs& dirs)
{
    struct View {
        std::string key;
        std::vector<std::string> subkeys;
    };
    std::vector<View> views;
    for (const char* key : kUninstallViews) {
        View view{key, {}};
        if (reg.EnumSubkeys(view.key, view.subkeys))
            views.push_back(std::move(view));
    }
    if (views.empty())
        return false;

    dirs = InstallDirs{};
    for (const View& view : views) {
        if (FindHewDir(reg, view.key, view.subkeys, dirs.strHewDir))
            break;
    }
    for (const View& view : views) {
        std::string path;
        if (ReadValue(reg, view.key + "\\" + kToolkitEntry, "InstallPath", path)) {
            if (!path.empty() && path.back() == '\\')
                path.pop_back();
            dirs.strToolDir = path;
            break;
        }
    }
    return true;
}

} // namespace zx
