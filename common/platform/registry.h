#pragma once
// The Windows registry, read only, under HKEY_LOCAL_MACHINE. Windows builds only: on other
// systems the registry is a Wine prefix's file, read by Enlister's core itself.

#include <string>
#include <vector>

namespace zx {

// Which registry a 64-bit program looks into: the one 32-bit programs see (KEY_WOW64_32KEY),
// or its own.
enum class RegistryView { Wow32, Native };

// The direct subkeys of a key (components separated by backslashes), in enumeration order;
// false when the key cannot be opened.
bool RegistrySubkeys(RegistryView view, const std::string& key, std::vector<std::string>& names);
// A string value (plain, expandable or multi-string, the latter up to its first string) in
// UTF-8; false when the key or value is missing or holds no string.
bool RegistryString(RegistryView view, const std::string& key, const std::string& name, std::string& value);

} // namespace zx
