// Drive letters of a Wine prefix and the host folders behind them.

#include "enlister/core/wineprefix.h"

#include "tests/enlister_core/fixtureprefix.h"
#include "tests/support/files.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

using namespace zx;

namespace {

// Members are built in the order declared, and each leans on an earlier one: the temporary folder
// holds the fixture prefix, whose folder m_prefix opens. m_zentrix is made last, so m_prefix has
// to find a folder created after its own construction.
class WinePrefixTest : public testing::Test {
protected:
    zxtest::TempDir m_tmp;
    enlistertest::CFixturePrefix m_fixture{m_tmp, enlistertest::WineRegHeader(true)};
    CWinePrefix m_prefix{m_fixture.Dir()};
    std::string m_zentrix = m_fixture.MakeFolder("Program Files/Zentrix");
};

TEST_F(WinePrefixTest, WindowsPathsFindTheirFolderInAnyCase)
{
    struct Case {
        const char* windows;
        std::string host;
    };
    // Expected paths start from the canonical folder because the temporary folder may itself be
    // reached through a symlink.
    const std::string driveC = std::filesystem::canonical(m_fixture.DriveC()).string();
    // Parts that exist come back in their spelling on disk, so PROGRAM FILES gives Program Files.
    // Parts that don't exist, such as New Folder, keep the spelling asked for, and a trailing
    // separator is dropped.
    const Case cases[] = {
        {"C:\\Program Files\\Zentrix", driveC + "/Program Files/Zentrix"},
        {"c:\\PROGRAM FILES\\zentrix\\", driveC + "/Program Files/Zentrix"},
        {"C:/Program Files/./Other/../Zentrix", driveC + "/Program Files/Zentrix"},
        {"C:\\Program Files\\New Folder\\Sub", driveC + "/Program Files/New Folder/Sub"},
        {"C:\\", driveC},
        {"C:", driveC},
        {"Z:\\usr", "/usr"},
    };
    for (const Case& c : cases) {
        std::string host;
        ASSERT_TRUE(m_prefix.ToHostPath(c.windows, host)) << c.windows;
        EXPECT_EQ(c.host, host) << c.windows;
    }
}

TEST_F(WinePrefixTest, PathsThatCannotBeMapped)
{
    // One string goes through all the failing calls, so the last check proves that none of them
    // wrote to it.
    std::string host = "unchanged";
    EXPECT_FALSE(m_prefix.ToHostPath("D:\\Zentrix", host)) << "no d: link";
    EXPECT_FALSE(m_prefix.ToHostPath("/home/user", host));
    EXPECT_FALSE(m_prefix.ToHostPath("\\\\server\\share", host));
    EXPECT_FALSE(CWinePrefix().ToHostPath("C:\\Zentrix", host)) << "no prefix";
    EXPECT_EQ("unchanged", host);
}

TEST_F(WinePrefixTest, HostFoldersGetTheDeepestDrive)
{
    // The link lies outside drive C but leads into it, so the C: result below needs links resolved
    // before a drive is chosen.
    std::filesystem::create_directory_symlink(m_zentrix, m_tmp.file("zx-link"));
    const std::string outside = m_tmp.file("elsewhere");
    std::filesystem::create_directory(outside);
    std::string outsideWin = "Z:" + std::filesystem::canonical(outside).string();
    for (char& c : outsideWin) {
        if (c == '/')
            c = '\\';
    }
    struct Case {
        std::string host;
        std::string windows;
    };
    // Z: stands for the host's root and so covers these folders too; C: wins where it applies
    // because its folder is deeper.
    const Case cases[] = {
        {m_zentrix, "C:\\Program Files\\Zentrix"},
        {m_zentrix + "/", "C:\\Program Files\\Zentrix"},
        {m_tmp.file("zx-link"), "C:\\Program Files\\Zentrix"},
        {m_fixture.DriveC(), "C:\\"},
        {m_fixture.DriveC() + "/Not Yet/Made", "C:\\Not Yet\\Made"},
        {outside, outsideWin},
        {"/", "Z:\\"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.windows, m_prefix.ToWindowsPath(c.host)) << c.host;
    EXPECT_EQ(outsideWin, CWinePrefix().ToWindowsPath(outside)) << "without a prefix every folder is on Z:";
}

TEST(WinePrefix, IsWindowsPath)
{
    for (const char* yes : {"C:\\", "c:/x", "Z:", "C:\\Program Files"})
        EXPECT_TRUE(IsWindowsPath(yes)) << yes;
    // A drive letter and colon must be followed by a slash of either kind or by nothing, which
    // rules out C:x.
    for (const char* no : {"", "C", "/home/c:", "CC:\\", "C:x", "1:\\", "\\\\server\\share", "relative"})
        EXPECT_FALSE(IsWindowsPath(no)) << no;
}

// Sets an environment variable for one scope and puts the old value back.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // The old value is copied before the change, since setenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~CScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a literal does.
    const char* m_name;
    // Empty means the variable was not set, which differs from set to an empty string.
    std::optional<std::string> m_old;
};

TEST(WinePrefix, DefaultDirectoryIsWinePrefixElseDotWine)
{
    CScopedEnv home("HOME", "/home/someone");
    {
        CScopedEnv prefix("WINEPREFIX", "/opt/prefix");
        EXPECT_EQ("/opt/prefix", CWinePrefix::DefaultDirectory());
    }
    {
        // An empty WINEPREFIX counts the same as an unset one.
        CScopedEnv prefix("WINEPREFIX", "");
        EXPECT_EQ("/home/someone/.wine", CWinePrefix::DefaultDirectory());
    }
    CScopedEnv prefix("WINEPREFIX", nullptr);
    EXPECT_EQ("/home/someone/.wine", CWinePrefix::DefaultDirectory());
}

TEST(WinePrefix, ExistsOnlyForAFolder)
{
    zxtest::TempDir tmp;
    EXPECT_TRUE(CWinePrefix(tmp.path()).Exists());
    EXPECT_FALSE(CWinePrefix(tmp.file("missing")).Exists());
    EXPECT_FALSE(CWinePrefix().Exists());
}

} // namespace
