#include "enlister/core/installdirs.h"

#include "enlister/core/codepage.h"
#include "enlister/core/registryreader.h"

#include <vector>

namespace zx {

namespace {

// A 32-bit program on a 64-bit system is shown the Wow6432Node view; HEW and the toolkit's
// installer are such programs. A 32-bit system (or prefix) has only the native view.
const char* const kUninstallViews[] = {kUninstallKey32, kUninstallKey};

// The buffers took the value in the system's ANSI code page, so that is where its bytes are
// counted (a Japanese character is two bytes there, three in UTF-8). A value the code page
// cannot hold is counted in UTF-8.
bool ReadValue(const IRegistryReader& reg, unsigned codePage, const std::string& key, const char* name,
               std::string& value)
{
    // No character takes more than four bytes in UTF-8 or less than one in any code page:
    // a value that long is too long without converting it.
    if (!reg.QueryString(key, name, value) || value.size() >= 4 * kRegValueBuffer)
        return false;
    std::string ansi;
    const size_t bytes = EncodeForCodePage(value, codePage, ansi) ? ansi.size() : value.size();
    return bytes < kRegValueBuffer;
}

bool FindHewDir(const IRegistryReader& reg, unsigned codePage, const std::string& uninstallKey,
                const std::vector<std::string>& subkeys, std::string& hewDir)
{
    for (const std::string& name : subkeys) {
        const std::string key = uninstallKey + "\\" + name;
        std::string displayName;
        if (!ReadValue(reg, codePage, key, "DisplayName", displayName) || displayName != kHewDisplayName)
            continue;
        std::string location;
        if (ReadValue(reg, codePage, key, "InstallLocation", location)) {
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

    const unsigned codePage = AnsiCodePage(reg);
    dirs = InstallDirs{};
    for (const View& view : views) {
        if (FindHewDir(reg, codePage, view.key, view.subkeys, dirs.strHewDir))
            break;
    }
    for (const View& view : views) {
        std::string path;
        if (ReadValue(reg, codePage, view.key + "\\" + kToolkitEntry, "InstallPath", path)) {
            if (!path.empty() && path.back() == '\\')
                path.pop_back();
            dirs.strToolDir = path;
            break;
        }
    }
    return true;
}

} // namespace zx
