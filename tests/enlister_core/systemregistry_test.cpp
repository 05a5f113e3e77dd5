// The Windows registry as Enlister reads it: the 32-bit view first, then the native one.
#include "enlister/core/installdirs.h"
#include "enlister/core/systemregistry.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <windows.h>

namespace {

// Writes one string value under HKEY_LOCAL_MACHINE in the given view; the key is removed at the end.
class CTestKey {
public:
    CTestKey(const std::wstring& key, REGSAM view, const std::wstring& name, const std::wstring& value)
        : m_key(key), m_view(view)
    {
        HKEY h = nullptr;
        m_ok = ::RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_WRITE | view, nullptr, &h,
                                 nullptr) == ERROR_SUCCESS &&
               ::RegSetValueExW(h, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
        if (h)
            ::RegCloseKey(h);
    }
    ~CTestKey() { ::RegDeleteKeyExW(HKEY_LOCAL_MACHINE, m_key.c_str(), m_view, 0); }
    bool ok() const { return m_ok; }

private:
    std::wstring m_key;
    REGSAM m_view;
    bool m_ok = false;
};

const std::wstring kUninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

TEST(SystemRegistry, HewsEntryInThe32BitViewAndTheToolkitsInTheNativeOneAreFound)
{
    CTestKey hew(kUninstall + L"ZxTestHew", KEY_WOW64_32KEY, L"DisplayName",
                 L"High-performance Embedded Workshop");
    CTestKey hewDir(kUninstall + L"ZxTestHew", KEY_WOW64_32KEY, L"InstallLocation", L"C:\\Hew");
    CTestKey comment(kUninstall + L"ZxTestHew", KEY_WOW64_32KEY, L"Comments", L"\u30c4\u30fc\u30eb");
    CTestKey tool(kUninstall + L"Zentrix for E10A Trial", KEY_WOW64_64KEY, L"InstallPath", L"C:\\Zentrix\\");
    ASSERT_TRUE(hew.ok() && hewDir.ok() && comment.ok() && tool.ok());

    zx::CSystemRegistry reg;
    std::string value;
    // Values come back in UTF-8, whatever the system's code page.
    ASSERT_TRUE(reg.QueryString(std::string(zx::kUninstallKey32) + "\\ZxTestHew", "Comments", value));
    EXPECT_EQ("ツール", value);
    zx::InstallDirs dirs;
    ASSERT_TRUE(zx::FindInstallDirs(reg, dirs));
    EXPECT_EQ("C:\\Hew", dirs.strHewDir);
    EXPECT_EQ("C:\\Zentrix", dirs.strToolDir);
}

// The lookup names the 32-bit view by its Wow6432Node path and the native one by the plain
// path: each must reach its own view, or the 32-bit Uninstall key, which always exists, hides
// the native one.
TEST(SystemRegistry, EntriesAreFoundInEitherViewThe32BitOneFirst)
{
    struct Case {
        const char* name;
        bool in32;
        bool in64;
        const char* hewDir;
        const char* toolDir;
    };
    const Case cases[] = {
        {"32-bit view alone", true, false, "C:\\Hew32", "C:\\Zentrix32"},
        {"native view alone", false, true, "C:\\Hew64", "C:\\Zentrix64"},
        {"both views", true, true, "C:\\Hew32", "C:\\Zentrix32"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<CTestKey>> keys;
        const auto add = [&keys](REGSAM view, const std::wstring& bits) {
            keys.push_back(std::make_unique<CTestKey>(kUninstall + L"ZxTestHew", view, L"DisplayName",
                                                      L"High-performance Embedded Workshop"));
            keys.push_back(std::make_unique<CTestKey>(kUninstall + L"ZxTestHew", view, L"InstallLocation",
                                                      L"C:\\Hew" + bits));
            keys.push_back(std::make_unique<CTestKey>(kUninstall + L"Zentrix for E10A Trial", view, L"InstallPath",
                                                      L"C:\\Zentrix" + bits + L"\\"));
        };
        if (c.in32)
            add(KEY_WOW64_32KEY, L"32");
        if (c.in64)
            add(KEY_WOW64_64KEY, L"64");
        for (const auto& key : keys)
            ASSERT_TRUE(key->ok());

        zx::InstallDirs dirs;
        ASSERT_TRUE(zx::FindInstallDirs(zx::CSystemRegistry(), dirs));
        EXPECT_EQ(c.hewDir, dirs.strHewDir);
        EXPECT_EQ(c.toolDir, dirs.strToolDir);
    }
}

} // namespace
