// From a prefix's registry to the lines in HEW's database: the folders as the registry, the
// user's typing or the folder browser give them.

#include "enlister/core/registration.h"

#include "enlister/core/codepage.h"
#include "enlister/core/installdirs.h"
#include "enlister/core/wineprefix.h"
#include "enlister/core/wineregistry.h"

#include "tests/enlister_core/fixtureprefix.h"
#include "tests/support/files.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

using namespace zx;
using enlistertest::WineRegKey;

namespace {

const std::string kWow = "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
// A blank line and another section follow [NEW_TOOLS], so a test sees whether the new lines land
// after the blank line and before the next header.
const std::string kDatabase = "[TOOLS]\r\n\"C:\\x.hrf\"\r\n[NEW_TOOLS]\r\n\r\n[OPTIONS]\r\n";

// The database after one registration into kDatabase. The folder is joined with a backslash of its
// own, so a folder that already ends in one gives two in a row.
std::string Expected(const std::string& toolDirForHew)
{
    return "[TOOLS]\r\n\"C:\\x.hrf\"\r\n[NEW_TOOLS]\r\n\r\n\"" + toolDirForHew + "\\Modsmith.hrf\"\r\n\"" +
           toolDirForHew + "\\Hexwright.hrf\"\r\n[OPTIONS]\r\n";
}

// The members are initialized in the order they are declared, and that order matters: the fixture
// prefix needs the temporary folder and the registry text, m_prefix needs the fixture's folder,
// and m_hew and m_tools are created inside the fixture's drive_c.
class RegistrationTest : public testing::Test {
protected:
    void SetUp() override
    {
        zxtest::WriteText(m_hew + "/hewtools.hdb", kDatabase);
        // The same text that the fixture wrote to system.reg, so the parsed registry and the file
        // agree.
        m_registry.Parse(m_systemReg);
    }
    std::string Database() const { return zxtest::ReadText(m_hew + "/hewtools.hdb"); }

    zxtest::TempDir m_tmp;
    std::string m_systemReg = enlistertest::WineRegHeader(true) +
        WineRegKey("System\\CurrentControlSet\\Control\\Nls\\CodePage", {{"ACP", "932"}, {"OEMCP", "932"}}) +
        WineRegKey(kWow + "{5A1B}", {{"DisplayName", "High-performance Embedded Workshop"},
                                     {"InstallLocation", "C:\\Program Files (x86)\\Tools\\Hew\\"}}) +
        WineRegKey(kWow + "Zentrix for E10A Trial", {{"InstallPath", "c:\\zentrix\\"}});
    enlistertest::CFixturePrefix m_fixture{m_tmp, m_systemReg};
    CWinePrefix m_prefix{m_fixture.Dir()};
    CWineRegistry m_registry;
    std::string m_hew = m_fixture.MakeFolder("Program Files (x86)/Tools/Hew");
    std::string m_tools = m_fixture.MakeFolder("Zentrix");
};

TEST_F(RegistrationTest, FoldersFromTheRegistryRegisterAsRecorded)
{
    // Zero means success. This reads the file through the prefix, where SetUp parsed the text
    // directly.
    ASSERT_EQ(0u, m_registry.Load(m_prefix.RegistryFile()));
    InstallDirs dirs;
    ASSERT_TRUE(FindInstallDirs(m_registry, dirs));
    EXPECT_EQ("C:\\Program Files (x86)\\Tools\\Hew\\", dirs.strHewDir);
    EXPECT_EQ("c:\\zentrix", dirs.strToolDir);

    ToolDbStatus status;
    // RegisterTools returns 1 on success and 0 on failure; the status then tells which step it
    // ended at.
    EXPECT_EQ(1, RegisterTools(m_prefix, AnsiCodePage(m_registry), dirs.strHewDir, dirs.strToolDir, &status));
    EXPECT_EQ(ToolDbStep::Done, status.step);
    EXPECT_EQ(Expected("c:\\zentrix"), Database()) << "a Windows-form folder goes in as typed";
    EXPECT_FALSE(zxtest::FileExists(m_tools + "/tmp.hdb"));
}

TEST_F(RegistrationTest, HostFoldersGoInAsHewSeesThem)
{
    EXPECT_EQ(1, RegisterTools(m_prefix, 932, m_hew, m_tools));
    EXPECT_EQ(Expected("C:\\Zentrix"), Database());

    // This folder lies outside drive_c, so HEW can reach it only through the z: link to the root.
    const std::string outside = m_tmp.file("outside");
    std::filesystem::create_directory(outside);
    // Puts the database back, since the first registration has already added its two lines.
    zxtest::WriteText(m_hew + "/hewtools.hdb", kDatabase);
    EXPECT_EQ(1, RegisterTools(m_prefix, 932, m_hew + "/", outside));
    // The temporary folder may itself be reached through a symbolic link, so the expected name is
    // built from the resolved path: /tmp/x/outside becomes Z:\tmp\x\outside.
    std::string forHew = "Z:" + std::filesystem::canonical(outside).string();
    std::replace(forHew.begin(), forHew.end(), '/', '\\');
    EXPECT_EQ(Expected(forHew), Database());
}

TEST_F(RegistrationTest, ToolFolderIsWrittenInHewsCodePage)
{
    const std::string japanese = m_fixture.MakeFolder("\xe3\x83\x84\xe3\x83\xbc\xe3\x83\xab");   // "ツール"
    // The three characters take nine bytes in UTF-8 and six in code page 932. The second one ends
    // in 0x5B, the code of an opening bracket, which must not be taken for a section.
    EXPECT_EQ(1, RegisterTools(m_prefix, 932, m_hew, japanese));
    EXPECT_EQ(Expected("C:\\\x83\x63\x81\x5b\x83\x8b"), Database());

    ToolDbStatus status;
    // Code page 1252 has no Japanese characters, so the folder cannot be encoded. The call fails
    // and the database keeps the lines of the registration before it.
    EXPECT_EQ(0, RegisterTools(m_prefix, 1252, m_hew, japanese, &status));
    EXPECT_EQ(ToolDbStep::EncodeFolder, status.step);
    EXPECT_EQ(Expected("C:\\\x83\x63\x81\x5b\x83\x8b"), Database()) << "database untouched";

    EXPECT_EQ(1, RegisterTools(m_prefix, 0, m_hew, japanese)) << "unknown code page: UTF-8";
    // Searched for rather than compared whole, because the lines from the first registration are
    // still in the database.
    EXPECT_NE(std::string::npos, Database().find("C:\\\xe3\x83\x84\xe3\x83\xbc\xe3\x83\xab\\Hexwright.hrf"));
}

// A folder name of this machine may hold what no Windows name can; in the database it would
// break its quoted line, or start a section of its own.
TEST_F(RegistrationTest, ToolFolderThatCannotBeOneQuotedLineFails)
{
    // A line feed, a carriage return and a quote are each refused on their own. The check comes
    // before any file is written: the database stays the same and no work file appears.
    for (const char* name : {"Zen\n[OPTIONS]", "Zen\rtrix", "Zen\"trix"}) {
        const std::string folder = m_fixture.MakeFolder(name);
        ToolDbStatus status;
        EXPECT_EQ(0, RegisterTools(m_prefix, 932, m_hew, folder, &status)) << name;
        EXPECT_EQ(ToolDbStep::EncodeFolder, status.step) << name;
        EXPECT_EQ(kDatabase, Database()) << name;
        EXPECT_FALSE(zxtest::FileExists(folder + "/tmp.hdb")) << name;
    }
}

TEST_F(RegistrationTest, FolderOnADriveThePrefixLacksFails)
{
    // The prefix has links for c: and z: only, so D: leads nowhere.
    ToolDbStatus status;
    EXPECT_EQ(0, RegisterTools(m_prefix, 932, "D:\\Hew", m_tools, &status));
    EXPECT_EQ(ToolDbStep::MapFolder, status.step);
    EXPECT_EQ("D:\\Hew", status.path) << "the folder at fault is named";
    // A prefix without a folder cannot map C: either. HEW's folder is given as a host path and
    // passes, so the status names the toolkit's folder.
    EXPECT_EQ(0, RegisterTools(CWinePrefix(), 932, m_hew, "C:\\Zentrix", &status));
    EXPECT_EQ(ToolDbStep::MapFolder, status.step);
    EXPECT_EQ("C:\\Zentrix", status.path);
    EXPECT_EQ(kDatabase, Database());
}

TEST_F(RegistrationTest, WindowsFolderTypedWithSlashesGoesInWithBackslashes)
{
    for (const char* typed : {"C:/Zentrix", "c:\\zentrix/", "C:/Zentrix/"}) {
        zxtest::WriteText(m_hew + "/hewtools.hdb", kDatabase);
        EXPECT_EQ(1, RegisterTools(m_prefix, 932, "C:/Program Files (x86)/Tools/Hew", typed)) << typed;
        // Only the slashes change; the case of the drive letter and a slash at the end are kept.
        // "C:/Zentrix/" becomes "C:\Zentrix\", and the join then gives "C:\Zentrix\\Modsmith.hrf".
        std::string expected = typed;
        std::replace(expected.begin(), expected.end(), '/', '\\');
        EXPECT_EQ(Expected(expected), Database()) << typed;
        EXPECT_EQ(std::string::npos, Database().find('/')) << typed;
    }
}

TEST_F(RegistrationTest, FailedStepsNameTheirFile)
{
    // An empty database text stands for no file at all: the loop removes the old file and writes a
    // new one only when there is text.
    struct Case { const char* name; std::string database; ToolDbStep step; std::string path; };
    const Case cases[] = {
        {"NoDatabase", "", ToolDbStep::OpenDatabase, m_hew + "/hewtools.hdb"},
        {"NoSection", "[TOOLS]\r\n", ToolDbStep::NoToolSection, m_hew + "/hewtools.hdb"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(m_hew + "/hewtools.hdb");
        if (!c.database.empty())
            zxtest::WriteText(m_hew + "/hewtools.hdb", c.database);
        ToolDbStatus status;
        EXPECT_EQ(0, RegisterTools(m_prefix, 932, m_hew, m_tools, &status)) << c.name;
        EXPECT_EQ(c.step, status.step) << c.name;
        EXPECT_EQ(c.path, status.path) << c.name;
    }
    ToolDbStatus status;
    zxtest::WriteText(m_hew + "/hewtools.hdb", kDatabase);
    // The toolkit's folder does not exist, so the work file cannot be created in it. The status
    // names that file, not the folder.
    EXPECT_EQ(0, RegisterTools(m_prefix, 932, m_hew, m_tmp.file("gone"), &status));
    EXPECT_EQ(ToolDbStep::CreateWorkFile, status.step);
    EXPECT_EQ(m_tmp.file("gone") + "/tmp.hdb", status.path);
}

TEST(CodePage, AnsiCodePageFromTheRegistry)
{
    struct Case {
        const char* value;
        unsigned cp;
    };
    // Text that is empty, not wholly a number or out of range gives 0, which RegisterTools takes
    // as UTF-8. "93x" must not be read as 93.
    for (const Case& c : {Case{"932", 932}, Case{"1252", 1252}, Case{"", 0}, Case{"93x", 0}, Case{"9999999", 0}}) {
        CWineRegistry reg;
        reg.Parse(WineRegKey("System\\CurrentControlSet\\Control\\Nls\\CodePage", {{"ACP", c.value}}));
        EXPECT_EQ(c.cp, AnsiCodePage(reg)) << c.value;
    }
    EXPECT_EQ(0u, AnsiCodePage(CWineRegistry()));
}

} // namespace
