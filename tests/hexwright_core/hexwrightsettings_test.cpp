// Hexwright.INI: the first start, the FROM_Size rule, the endian structure and the save.
#include "hexwright/core/hexwrightsettings.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

using namespace zx;

namespace {

// Each test gets its own folder, so the settings file starts out missing or holds exactly the text
// the test wrote.
class Settings : public ::testing::Test {
protected:
    CHexwrightSettings Started(const std::string& text)
    {
        zxtest::WriteText(dir.file("Hexwright.INI"), text);
        CHexwrightSettings s;
        // The file is already there, so locating it must keep its text; loading comes second
        // because it reads the file that was located. The folder is passed with its closing slash,
        // as the file name is joined straight onto it.
        EXPECT_TRUE(s.LocateSettingsFile(dir.path() + "/"));
        s.LoadSettings();
        return s;
    }
    zxtest::TempDir dir;
};

TEST_F(Settings, FirstStartCreatesTheFileAndTheFirstSaveFillsIt)
{
    CHexwrightSettings s;
    const std::string app = dir.path() + "/";
    ASSERT_TRUE(s.LocateSettingsFile(app));
    EXPECT_EQ(app + "Hexwright.INI", s.m_strIniPath);
    // Locating creates the file but writes nothing to it; the defaults checked below come from
    // loading an empty file.
    EXPECT_EQ("", zxtest::ReadText(s.m_strIniPath));
    s.LoadSettings();
    EXPECT_EQ("00000000", s.m_strBaseAddr);
    EXPECT_EQ("00020000", s.m_strFlashSize);
    EXPECT_EQ(zx::Endian::Big, s.m_endian);
    EXPECT_EQ(app, s.m_strSavePath);
    EXPECT_EQ(app, s.m_strLoadPath);
    EXPECT_EQ(zx::SaveResult::Saved, s.SaveSettings(s.m_strIniPath, s.m_strFlashSize, s.m_endian));
    // The whole file is compared, so the order of the keys and the CRLF line ends count as well.
    // The base address is not among the keys.
    EXPECT_EQ("[Initialize]\r\nFROM_Size=00020000\r\nFROM_Endian=0000000000\r\nSavePath=" + app + "\r\nLoadPath=" +
                  app + "\r\n",
              zxtest::ReadText(s.m_strIniPath));
}

TEST_F(Settings, FlashSizeIsKeptAsWrittenWhenInRange)
{
    struct Case {
        const char* stored;
        const char* taken;
        uint32_t value;
    } cases[] = {
        {"1000", "1000", 0x1000},
        {"08000000", "08000000", 0x08000000},
        {"400", "400", 0x400},
        {"3FF", "00020000", 0x20000},
        {"8000001", "00020000", 0x20000},
        {"xyz", "00020000", 0x20000},
        {"-400", "00020000", 0x20000},
        {"FFFFFFFFF", "00020000", 0x20000},
        {"0x1000", "0x1000", 0x1000},
    };
    for (const Case& c : cases) {
        const CHexwrightSettings s = Started(std::string("[Initialize]\r\nFROM_Size=") + c.stored + "\r\n");
        EXPECT_EQ(c.taken, s.m_strFlashSize) << c.stored;
        EXPECT_EQ(c.value, s.FlashSizeValue()) << c.stored;
    }
}

TEST_F(Settings, EndianAndFolders)
{
    // Section and key are in lower case and the lines end in a bare LF; both must be read like the
    // usual form.
    CHexwrightSettings s = Started("[initialize]\nfrom_endian=0100000001\nSavePath=/s/\nLoadPath=/l/\n");
    EXPECT_EQ(zx::Endian::Little, s.m_endian);
    EXPECT_EQ("/s/", s.m_strSavePath);
    EXPECT_EQ("/l/", s.m_strLoadPath);
    // A wrong checksum, a wrong length, or a value that is no byte order leave Big.
    for (const char* v : {"0100000002", "01000000", "0200000002"})
        EXPECT_EQ(zx::Endian::Big, Started(std::string("[Initialize]\nFROM_Endian=") + v + "\n").m_endian) << v;
}

TEST_F(Settings, SaveWritesTheFramesValuesAndDropsOtherKeys)
{
    CHexwrightSettings s = Started("[Initialize]\r\nFROM_Size=1000\r\nExtra=1\r\n");
    // Size and byte order are saved from the arguments, so the loaded 1000 gives way to 00040000.
    // The folders come from the object: this one as set here, the other still the default from
    // loading.
    s.m_strLoadPath = "/data/images/";
    EXPECT_EQ(zx::SaveResult::Saved, s.SaveSettings(s.m_strIniPath, "00040000", zx::Endian::Little));
    const std::string text = zxtest::ReadText(s.m_strIniPath);
    EXPECT_EQ("[Initialize]\r\nFROM_Size=00040000\r\nFROM_Endian=0100000001\r\nSavePath=" + dir.path() +
                  "/\r\nLoadPath=/data/images/\r\n",
              text);
    // A file deleted while the program runs is not made again.
    std::remove(s.m_strIniPath.c_str());
    EXPECT_EQ(zx::SaveResult::NoFile, s.SaveSettings(s.m_strIniPath, "00040000", zx::Endian::Little));
    // The result code alone is not enough; the folder must also still lack the file after the
    // attempt.
    EXPECT_FALSE(zxtest::FileExists(s.m_strIniPath));
}

} // namespace
