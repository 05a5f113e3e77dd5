// The Windows registry as Enlister reads it: the 32-bit view first, then the native one.
#include "enlister/core/installdirs.h"
#include "enlister/core/systemregistry.h"
#include "tests/support/registry.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using zxtest::TestRegistryValue;

const std::string kUninstall = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

TEST(SystemRegistry, HewsEntryInThe32BitViewAndTheToolkitsInTheNativeOneAreFound)
{
    constexpr bool view32 = true, native = false;
    TestRegistryValue hew(view32, kUninstall + "ZxTestHew", "DisplayName", "High-performance Embedded Workshop");
    TestRegistryValue hewDir(view32, kUninstall + "ZxTestHew", "InstallLocation", "C:\\Hew");
    TestRegistryValue comment(view32, kUninstall + "ZxTestHew", "Comments", "ツール");
    TestRegistryValue tool(native, kUninstall + "Zentrix for E10A Trial", "InstallPath", "C:\\Zentrix\\");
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
        std::vector<std::unique_ptr<TestRegistryValue>> values;
        const auto add = [&values](bool view32, const std::string& bits) {
            values.push_back(std::make_unique<TestRegistryValue>(view32, kUninstall + "ZxTestHew", "DisplayName",
                                                                 "High-performance Embedded Workshop"));
            values.push_back(std::make_unique<TestRegistryValue>(view32, kUninstall + "ZxTestHew", "InstallLocation",
                                                                 "C:\\Hew" + bits));
            values.push_back(std::make_unique<TestRegistryValue>(view32, kUninstall + "Zentrix for E10A Trial",
                                                                 "InstallPath", "C:\\Zentrix" + bits + "\\"));
        };
        if (c.in32)
            add(true, "32");
        if (c.in64)
            add(false, "64");
        for (const auto& value : values)
            ASSERT_TRUE(value->ok());

        zx::InstallDirs dirs;
        ASSERT_TRUE(zx::FindInstallDirs(zx::CSystemRegistry(), dirs));
        EXPECT_EQ(c.hewDir, dirs.strHewDir);
        EXPECT_EQ(c.toolDir, dirs.strToolDir);
    }
}

} // namespace
