#pragma once
// HKEY_LOCAL_MACHINE as a Wine prefix keeps it: the text file system.reg, which Wine rewrites
// whole by a rename, so it can be read while Wine runs (it may lag behind by some seconds).

#include "enlister/core/registryreader.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zx {

class CWineRegistry : public IRegistryReader {
public:
    // Reads and parses the file; 0 or the errno of the failed open or read (the registry is
    // then empty).
    uint32_t Load(const std::string& path);
    // Parses the text of a registry file; keys and values of an earlier parse are dropped.
    void Parse(std::string_view text);

    bool EnumSubkeys(const std::string& key, std::vector<std::string>& names) const override;
    bool QueryString(const std::string& key, const std::string& name, std::string& value) const override;

    // "#arch=win64" was given: 32-bit programs see the Wow6432Node view.
    bool IsWin64() const { return m_bWin64; }

private:
    struct Value {
        bool bString = false;
        std::string strData;   // UTF-8, up to the first NUL
    };
    struct Key {
        std::string strName;                   // as written, unescaped
        std::string strFolded;                 // strName folded, for the subkey listing
        std::map<std::string, Value> values;   // by folded name; "" is the default value
    };

    Key& KeyFor(const std::string& name);
    void ParseValueLine(Key& key, std::string_view line);

    std::vector<Key> m_keys;                           // in file order
    std::unordered_map<std::string, size_t> m_index;   // folded name -> m_keys
    bool m_bWin64 = false;
};

} // namespace zx
