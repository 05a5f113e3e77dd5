#include "enlister/core/systemregistry.h"

#include "enlister/core/winetext.h"

#include "common/platform/registry.h"

#include <string_view>

namespace zx {

namespace {

// The lookup names the view in the key itself, as a 64-bit system shows its registry to
// 64-bit programs (and as a Wine prefix's file holds it): "Software\Wow6432Node\..." is what
// 32-bit programs, HEW among them, see as "Software\...". That key is opened in the 32-bit
// view, any other in the native one. Falling back from the 32-bit view to the native one key
// by key would be wrong: the 32-bit Uninstall key always exists, so the native one behind it
// would never be listed.
constexpr std::string_view kWow32Prefix = "Software\\Wow6432Node\\";

struct Location {
    RegistryView view;
    std::string key;
};

Location Locate(const std::string& key)
{
    const std::string_view head = std::string_view(key).substr(0, kWow32Prefix.size());
    if (key.size() > kWow32Prefix.size() && EqualsNoCase(head, kWow32Prefix))
        return {RegistryView::Wow32, "Software\\" + key.substr(kWow32Prefix.size())};
    return {RegistryView::Native, key};
}

} // namespace

bool CSystemRegistry::EnumSubkeys(const std::string& key, std::vector<std::string>& names) const
{
    const Location where = Locate(key);
    return RegistrySubkeys(where.view, where.key, names);
}

bool CSystemRegistry::QueryString(const std::string& key, const std::string& name, std::string& value) const
{
    const Location where = Locate(key);
    return RegistryString(where.view, where.key, name, value);
}

} // namespace zx
