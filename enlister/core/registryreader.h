#pragma once
// The little the registration needs of the Windows registry, behind an interface so the
// lookup can be fed by a Wine prefix, or by a table in a test.

#include <string>
#include <vector>

namespace zx {

// Read-only access to HKEY_LOCAL_MACHINE. Key paths are relative to it, components separated
// by one backslash ("Software\Microsoft\..."); names match without regard to case.
class IRegistryReader {
public:
    virtual ~IRegistryReader() = default;

    // The names of the key's direct subkeys in enumeration order; false when the key does not
    // exist (an existing key without subkeys gives true and an empty list).
    virtual bool EnumSubkeys(const std::string& key, std::vector<std::string>& names) const = 0;
    // A string value (plain, expandable or multi-string, the latter up to its first string),
    // in UTF-8; false when the key or the value is missing or the value holds no string.
    virtual bool QueryString(const std::string& key, const std::string& name, std::string& value) const = 0;
};

} // namespace zx
