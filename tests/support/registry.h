#pragma once
// Windows's registry for tests: values written where the programs look them up.

#include <string>

#ifdef _WIN32
namespace zxtest {

// One string value under HKEY_LOCAL_MACHINE in the 32-bit view or the native one, written at
// construction; the key goes at the end. Key, name and value in UTF-8.
class TestRegistryValue {
public:
    TestRegistryValue(bool view32, const std::string& key, const std::string& name, const std::string& value);
    ~TestRegistryValue();
    TestRegistryValue(const TestRegistryValue&) = delete;
    TestRegistryValue& operator=(const TestRegistryValue&) = delete;
    bool ok() const { return m_ok; }

private:
    bool m_view32;
    std::string m_key;
    bool m_ok = false;
};

} // namespace zxtest
#endif
