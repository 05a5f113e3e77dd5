/*
 * Pins down how settings files in the INI form are located, parsed, written and replaced. Parsing
 * rules are checked on text given to CProfile::FromText, while locating and saving work on real
 * files, each test in a temporary folder of its own. Writing has two steps: the Write...Line
 * functions append lines to a string, and SaveSettingsFile puts such a string in place of the
 * whole file. A save does not create the file, so LocateSettingsFile has to have made it before.
 */
#include "common/profile.h"
#include "tests/support/files.h"
#include "tests/support/processes.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using zx::CProfile;
using zxtest::TempDir;

TEST(Settings, LocateCreatesAnEmptyFileOnce)
{
    TempDir dir;
    std::string ini;
    ASSERT_TRUE(zx::LocateSettingsFile(dir.path() + "/", "Modsmith.INI", ini));
    // The folder was passed with its separator already on the end, and the path that comes back is
    // that folder plus the name.
    EXPECT_EQ(dir.file("Modsmith.INI"), ini);
    EXPECT_EQ("", zxtest::ReadText(ini));
    zxtest::WriteText(ini, "[Initialize]\r\nFROM_CPU=SH4\r\n");
    // The second call finds the file and must leave its contents alone; if it emptied the file
    // again, the lookup below would give "" instead of SH4.
    ASSERT_TRUE(zx::LocateSettingsFile(dir.path() + "/", "Modsmith.INI", ini));
    EXPECT_EQ("SH4", CProfile(ini).GetString("Initialize", "FROM_CPU", ""));

    // The folder itself is not there, and the call reports that instead of making it.
    EXPECT_FALSE(zx::LocateSettingsFile(dir.file("missing") + "/", "Modsmith.INI", ini));
}

TEST(Settings, MissingFileSectionOrKeyGiveTheDefault)
{
    TempDir dir;
    // The path names a file that was never written. Building the profile still works, and the
    // lookup then falls back to the default.
    CProfile none(dir.file("none.ini"));
    EXPECT_EQ("dflt", none.GetString("Initialize", "FROM_CPU", "dflt"));
    // FROM_CPU stands only under [Other], and [Initialize] has only another key with the same
    // beginning, so neither the wrong section nor a partial name may match.
    CProfile other = CProfile::FromText("[Other]\nFROM_CPU=SH3\n[Initialize]\nFROM_Flash=x\n");
    EXPECT_EQ("dflt", other.GetString("Initialize", "FROM_CPU", "dflt"));
}

struct TextCase {
    const char* name;
    const char* file;
    const char* key;
    // The text expected from section Initialize, or "dflt" where the key must count as missing.
    const char* value;
};

TEST(Settings, TextKeysFollowThePrivateProfileRules)
{
    const TextCase cases[] = {
        {"section and key in other case", "[initialize]\r\nfrom_cpu=SH4\r\n", "FROM_CPU", "SH4"},
        {"blanks round name and value", "  [ Initialize ]  \n  FROM_CPU  =   SH3   \n", "FROM_CPU", "SH3"},
        {"first key wins", "[Initialize]\nFROM_CPU=SH2A\nFROM_CPU=SH4A\n", "FROM_CPU", "SH2A"},
        {"first key wins across repeated sections", "[Initialize]\nA=1\n[Other]\nA=2\n[INITIALIZE]\nA=3\nB=4\n",
         "B", "4"},
        {"comment lines skipped", "[Initialize]\n;FROM_CPU=SH3\nFROM_CPU=SH4\n", "FROM_CPU", "SH4"},
        {"quotes dropped", "[Initialize]\nSavePath=\"/tmp/a b/\"\n", "SavePath", "/tmp/a b/"},
        {"empty value", "[Initialize]\nFROM_CPU=\n", "FROM_CPU", ""},
        {"equals sign inside value", "[Initialize]\nLoadPath=/a=b/\n", "LoadPath", "/a=b/"},
        {"key before any section ignored", "FROM_CPU=SH3\n[Initialize]\n", "FROM_CPU", "dflt"},
        {"no line end at the end", "[Initialize]\r\nFROM_CPU=SH4", "FROM_CPU", "SH4"},
    };
    // Since "dflt" is the fallback, an empty value that is present ("") can be told from a key
    // that was not found.
    for (const auto& c : cases)
        EXPECT_EQ(c.value, CProfile::FromText(c.file).GetString("Initialize", c.key, "dflt")) << c.name;
}

TEST(Settings, LongValuesAreReadUpToTheLimit)
{
    std::string exact(zx::kMaxProfileValue, 'a');
    EXPECT_EQ(exact, CProfile::FromText("[Initialize]\nK=" + exact + "\n").GetString("Initialize", "K", ""));
    // Four characters over the limit are cut off without an error, so the caller gets the first
    // kMaxProfileValue characters.
    EXPECT_EQ(exact, CProfile::FromText("[Initialize]\nK=" + exact + "bbbb\n").GetString("Initialize", "K", ""));
}

TEST(Settings, StructureValues)
{
    // A structure is stored as two hex digits for each byte in memory order, then the low byte of
    // their sum. For 1 that is 01 00 00 00 and sum 01; for -1 it is four times FF, 4 * 255 =
    // 0x3FC, so FC. A wrong sum, a digit too few or too many, a blank or a G refuses the value.
    const std::pair<const char*, int32_t> cases[] = {
        {"0100000001", 1},   {"0000000000", 0},   {"FFFFFFFFFC", -1},  {"fffffffffc", -1},
        {"0100000002", 99},  {"010000000", 99},   {"01000000010", 99}, {"01000000 01", 99},
        {"G100000001", 99},  {"", 99},
    };
    for (const auto& [text, value] : cases) {
        // 99 is both the starting value and the mark of a refused case, so a failed read must
        // leave the variable untouched.
        int32_t v = 99;
        CProfile p = CProfile::FromText(std::string("[Initialize]\nFROM_Bus=") + text + "\n");
        EXPECT_EQ(value != 99, p.GetStruct("Initialize", "FROM_Bus", &v, sizeof v)) << text;
        EXPECT_EQ(value, v) << text;
    }
}

TEST(Settings, LinesAreWrittenInTheFileForm)
{
    std::string out;
    zx::WriteSectionLine(out, "Initialize");
    zx::WriteTextLine(out, "FROM_CPU", "SH4");
    int32_t one = 1, all = -1, mixed = 0x01020304;
    zx::WriteStructLine(out, "FROM_Bus", &one);
    zx::WriteStructLine(out, "A", &all);
    zx::WriteStructLine(out, "B", &mixed);
    // 0x01020304 lies in memory as 04 03 02 01, and 4 + 3 + 2 + 1 = 0x0A gives the last two
    // digits.
    EXPECT_EQ("[Initialize]\r\nFROM_CPU=SH4\r\nFROM_Bus=0100000001\r\nA=FFFFFFFFFC\r\nB=040302010A\r\n", out);
    // What is written reads back.
    int32_t v = 0;
    EXPECT_TRUE(CProfile::FromText(out).GetStruct("Initialize", "B", &v, sizeof v));
    EXPECT_EQ(mixed, v);
}

TEST(Settings, SaveReplacesTheWholeFile)
{
    TempDir dir;
    std::string ini = dir.file("Hexwright.INI");
    zxtest::WriteText(ini, "[Initialize]\nByHand=1\nFROM_Size=1000\n");
    EXPECT_EQ(zx::SaveResult::Saved, zx::SaveSettingsFile(ini, "[Initialize]\r\nFROM_Size=2000\r\n"));
    // ByHand is gone: a save does not merge with what the file held.
    EXPECT_EQ("[Initialize]\r\nFROM_Size=2000\r\n", zxtest::ReadText(ini));
    // Nothing but the settings file is left in the folder.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(zxtest::Fs(dir.path())), {}));
}

TEST(Settings, SaveWritesNothingWhenTheFileWasDeleted)
{
    TempDir dir;
    std::string ini = dir.file("Modsmith.INI");
    EXPECT_EQ(zx::SaveResult::NoFile, zx::SaveSettingsFile(ini, "[Initialize]\r\n"));
    EXPECT_FALSE(zxtest::FileExists(ini));
}

TEST(Settings, FailedSaveKeepsTheOldFile)
{
    ZX_POSIX_ONLY("a file-size limit");
    TempDir dir;
    std::string ini = dir.file("Modsmith.INI");
    const std::string old = "[Initialize]\r\nFROM_CPU=SH4\r\n";
    zxtest::WriteText(ini, old);
    // A file-size limit makes the write fail even for root, as a full disk would.
    zx::SaveResult r {};
    {
        // Eight bytes are fewer than the new text needs, so the write breaks off. The result is
        // declared outside this block because the limit object lives only inside it.
        const zxtest::FileSizeLimit tiny(8);
        ASSERT_TRUE(tiny.set());
        r = zx::SaveSettingsFile(ini, "[Initialize]\r\nFROM_CPU=SH2A\r\nFROM_Write=00000000\r\n");
    }
    EXPECT_EQ(zx::SaveResult::WriteFailed, r);
    EXPECT_EQ(old, zxtest::ReadText(ini));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(zxtest::Fs(dir.path())), {}));
}

} // namespace
