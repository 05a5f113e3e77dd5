#include "enlister/core/systemregistry.h"

#include "common/platform/registry.h"

namespace zx {

namespace {

constexpr RegistryView kViews[] = {RegistryView::Wow32, RegistryView::Native};

} // namespace

bool CSystemRegistry::EnumSubkeys(const std::string& key, std::vector<std::string>& names) const
{
    for (RegistryView view : kViews) {
        if (RegistrySubkeys(view, key, names))
            return true;
    }
    return false;
}

bool CSystemRegistry::QueryString(const std::string& key, const std::string& name, std::string& value) const
{
    for (RegistryView view : kViews) {
        if (RegistryString(view, key, name, value))
            return true;
    }
    return false;
}

} // namespace zx
