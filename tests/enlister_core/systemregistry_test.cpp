// The Windows registry as Enlister reads it: the 32-bit view first, then the native one.
#include "enlister/core/installdirs.h"
#include "enlister/core/systemregistry.h"
#include "tests/support/test_support.h"

#include <gtest/gtest.h>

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
    ASSERT_TRUE(reg.QueryString("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZxTestHew", "Comments", value));
    EXPECT_EQ("ツール", value);
    zx::InstallDirs dirs;
    ASSERT_TRUE(zx::FindInstallDirs(reg, dirs));
    EXPECT_EQ("C:\\Hew", dirs.strHewDir);
    EXPECT_EQ("C:\\Zentrix", dirs.strToolDir);
}

} // namespace
