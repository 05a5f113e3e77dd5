// The uninstall-entry lookup, fed by registry files in Wine's format.

#include "enlister/core/installdirs.h"
#include "enlister/core/wineregistry.h"

#include "tests/enlister_core/fixtureprefix.h"

#include <gtest/gtest.h>

using namespace zx;
using enlistertest::WineRegHeader;
using enlistertest::WineRegKey;

namespace {

// Both paths end in a backslash so that a test only has to append the name of an entry's own key.
// On a 64-bit prefix the Wow6432Node path is the 32-bit view and the plain one the native view.
const std::string kNative = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kWow = "Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Parses the text into a registry and runs the lookup on it. Both folders start as "unchanged",
// which tells three outcomes apart: still "unchanged" means the lookup wrote nothing, "" means it
// cleared the folder and found no value, anything else was read from the registry.
InstallDirs Find(const std::string& systemReg, bool* pFound = nullptr)
{
    CWineRegistry reg;
    reg.Parse(systemReg);
    InstallDirs dirs{"unchanged", "unchanged"};
    bool found = FindInstallDirs(reg, dirs);
    if (pFound)
        *pFound = found;
    return dirs;
}

TEST(FindInstallDirs, OnlyTheExactDisplayNameMatches)
{
    const InstallDirs dirs = Find(WineRegHeader(false) +
        WineRegKey(kNative + "A", {{"DisplayName", "High-performance Embedded Workshop 4.09"}, {"InstallLocation", "C:\\Old\\"}}) +
        WineRegKey(kNative + "B", {{"DisplayName", "high-performance embedded workshop"}, {"InstallLocation", "C:\\Lower\\"}}) +
        WineRegKey(kNative + "C", {{"DisplayName", "High-performance Embedded Workshop"}, {"InstallLocation", "C:\\Hew\\"}}));
    EXPECT_EQ("C:\\Hew\\", dirs.strHewDir) << "InstallLocation keeps its trailing backslash";
}

TEST(FindInstallDirs, EntryWithoutInstallLocationIsPassedOver)
{
    // A has the right name but no folder. The search must go on to B instead of ending at the
    // first matching name.
    const InstallDirs dirs = Find(WineRegHeader(false) +
        WineRegKey(kNative + "A", {{"DisplayName", "High-performance Embedded Workshop"}}) +
        WineRegKey(kNative + "B", {{"DisplayName", "High-performance Embedded Workshop"}, {"InstallLocation", "D:\\Hew"}}));
    EXPECT_EQ("D:\\Hew", dirs.strHewDir);
}

TEST(FindInstallDirs, InstallPathLosesOneTrailingBackslash)
{
    // Exactly one backslash is cut, not all of them: a stored path ending in two keeps one, and a
    // lone backslash becomes the empty string. The entry has no DisplayName here, since the
    // toolkit is found by the name of its key, unlike HEW.
    struct Case {
        std::string stored, expected;
    };
    for (const Case& c : {Case{"C:\\Zentrix\\", "C:\\Zentrix"}, Case{"C:\\Zentrix\\\\", "C:\\Zentrix\\"},
                          Case{"C:\\Zentrix", "C:\\Zentrix"}, Case{"\\", ""}}) {
        const InstallDirs dirs = Find(WineRegHeader(false) +
            WineRegKey(kNative + "Zentrix for E10A Trial", {{"InstallPath", c.stored}}));
        EXPECT_EQ(c.expected, dirs.strToolDir) << c.stored;
    }
}

TEST(FindInstallDirs, ThirtyTwoBitViewFirstThenNative)
{
    // The 32-bit and native entries differ only in their folders, so each result shows which view
    // it was read from.
    const std::string hew32 = WineRegKey(kWow + "{HEW}", {{"DisplayName", "High-performance Embedded Workshop"}, {"InstallLocation", "C:\\Hew32\\"}});
    const std::string hew64 = WineRegKey(kNative + "{HEW}", {{"DisplayName", "High-performance Embedded Workshop"}, {"InstallLocation", "C:\\Hew64\\"}});
    const std::string tool32 = WineRegKey(kWow + "Zentrix for E10A Trial", {{"InstallPath", "C:\\Zx32"}});
    const std::string tool64 = WineRegKey(kNative + "Zentrix for E10A Trial", {{"InstallPath", "C:\\Zx64"}});
    const std::string other64 = WineRegKey(kNative + "Other", {{"DisplayName", "Other"}});

    // The native entries come first in the text, so the 32-bit folders cannot win merely by being
    // read earlier.
    InstallDirs both = Find(WineRegHeader(true) + hew64 + tool64 + hew32 + tool32);
    EXPECT_EQ("C:\\Hew32\\", both.strHewDir);
    EXPECT_EQ("C:\\Zx32", both.strToolDir);

    InstallDirs nativeOnly = Find(WineRegHeader(true) + hew64 + tool64);
    EXPECT_EQ("C:\\Hew64\\", nativeOnly.strHewDir);
    EXPECT_EQ("C:\\Zx64", nativeOnly.strToolDir);

    // The fallback works for each folder on its own: the 32-bit view has HEW but no toolkit, so
    // only the toolkit's folder is taken from the native view.
    InstallDirs mixed = Find(WineRegHeader(true) + other64 + tool64 + hew32);
    EXPECT_EQ("C:\\Hew32\\", mixed.strHewDir);
    EXPECT_EQ("C:\\Zx64", mixed.strToolDir);
}

TEST(FindInstallDirs, WithoutUninstallKeyNothingChanges)
{
    // Starts as true so that the check for false proves the result was really passed back.
    bool found = true;
    const InstallDirs dirs = Find(WineRegHeader(true) + WineRegKey("Software\\Other", {{"A", "B"}}), &found);
    EXPECT_FALSE(found);
    EXPECT_EQ("unchanged", dirs.strHewDir);
    EXPECT_EQ("unchanged", dirs.strToolDir);
}

TEST(FindInstallDirs, MissingEntriesLeaveTheFoldersEmpty)
{
    // An Uninstall key with no fitting entry still counts as found. The result says that the key
    // exists, not that a folder was read, and both folders are emptied rather than left as they
    // were.
    bool found = false;
    const InstallDirs dirs = Find(WineRegHeader(true) + WineRegKey(kNative + "Other", {{"DisplayName", "Other"}}), &found);
    EXPECT_TRUE(found);
    EXPECT_EQ("", dirs.strHewDir);
    EXPECT_EQ("", dirs.strToolDir);
}

TEST(FindInstallDirs, ValuesTooLongForTheBufferAreNotRead)
{
    // 255 bytes is the longest value that is read. One byte more makes the value count as missing;
    // it is not cut to fit.
    const std::string fits(255, 'x');
    const std::string tooLong(256, 'x');
    const InstallDirs fitting = Find(WineRegHeader(false) +
        WineRegKey(kNative + "H", {{"DisplayName", "High-performance Embedded Workshop"}, {"InstallLocation", fits}}) +
        WineRegKey(kNative + "Zentrix for E10A Trial", {{"InstallPath", fits}}));
    EXPECT_EQ(fits, fitting.strHewDir);
    EXPECT_EQ(fits, fitting.strToolDir);

    const InstallDirs longer = Find(WineRegHeader(false) +
        WineRegKey(kNative + "H", {{"DisplayName", "High-performance Embedded Workshop"}, {"InstallLocation", tooLong}}) +
        WineRegKey(kNative + "Zentrix for E10A Trial", {{"InstallPath", tooLong}}));
    EXPECT_EQ("", longer.strHewDir);
    EXPECT_EQ("", longer.strToolDir);
}

// The buffers held the value in the system's ANSI code page, where a Japanese character
// takes two bytes (UTF-8 needs three).
TEST(FindInstallDirs, BufferLimitCountsBytesOfTheAnsiCodePage)
{
    const std::string codePage932 = WineRegKey("System\\CurrentControlSet\\Control\\Nls\\CodePage", {{"ACP", "932"}});
    std::string fits = "C:\\";   // 3 + 2 * 126 = 255 bytes in code page 932
    for (int i = 0; i < 126; ++i)
        fits += "\xE3\x83\x84";   // U+30C4
    const std::string tooLong = fits + "x";
    struct Case {
        std::string head, value, expected;
    };
    // Adding "x" brings the value to 256 bytes in code page 932, one too many. Without an ACP
    // value the bytes are counted as UTF-8, so the text that fitted before now takes 3 + 3 * 126 =
    // 381 bytes and is refused.
    for (const Case& c : {Case{codePage932, fits, fits}, Case{codePage932, tooLong, ""},
                          Case{"", fits, ""}}) {
        const InstallDirs dirs = Find(WineRegHeader(false) + c.head +
            WineRegKey(kNative + "H", {{"DisplayName", "High-performance Embedded Workshop"}, {"InstallLocation", c.value}}) +
            WineRegKey(kNative + "Zentrix for E10A Trial", {{"InstallPath", c.value}}));
        EXPECT_EQ(c.expected, dirs.strHewDir) << c.value.size() << " UTF-8 bytes, code page given: " << !c.head.empty();
        EXPECT_EQ(c.expected, dirs.strToolDir) << c.value.size() << " UTF-8 bytes, code page given: " << !c.head.empty();
    }
}

TEST(FindInstallDirs, KeyAndValueNamesMatchInAnyCase)
{
    // Only key and value names vary in case here. The DisplayName text keeps its exact spelling,
    // because that comparison does depend on case.
    const InstallDirs dirs = Find(WineRegHeader(false) +
        WineRegKey("software\\MICROSOFT\\windows\\currentversion\\uninstall\\H",
                   {{"displayname", "High-performance Embedded Workshop"}, {"INSTALLLOCATION", "C:\\Hew\\"}}) +
        WineRegKey("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\zentrix FOR e10a trial", {{"installpath", "C:\\Zx"}}));
    EXPECT_EQ("C:\\Hew\\", dirs.strHewDir);
    EXPECT_EQ("C:\\Zx", dirs.strToolDir);
}

} // namespace
