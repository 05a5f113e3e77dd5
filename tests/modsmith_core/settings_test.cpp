// Modsmith.INI: what a start reads from it and what a save writes.

#include "tests/modsmith_core/catalogue_fixture.h"
#include "modsmith/core/modsmithstartup.h"
#include "modsmith/core/pdatactl.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Checks which dialog state a start takes from Modsmith.INI and what SaveSettings writes back.
// Each test gets its own directory with a full catalogue, because a saved device title becomes an
// index only by looking it up there. Start puts the settings text in place, runs the start-up and
// returns the dialog state. A test can then save a changed state and start again to see what
// survives. m_settings lives in the fixture because a save needs the settings filled in by the
// start before it.
class ModsmithSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { mstest::WriteCatalogue(m_dir); }

    // Starts as the program does, with the settings file holding the given text (none when
    // null), and returns the dialog's starting state.
    zx::ModsmithDlgState Start(const char* ini)
    {
        // Null writes nothing, so a file left by an earlier start or save stays and is read again.
        if (ini)
            zxtest::WriteText(m_dir.file("Modsmith.INI"), ini);
        zx::LoadError error;
        // ASSERT_TRUE cannot be used here: it returns without a value, and this function returns a
        // state.
        EXPECT_TRUE(zx::StartModsmith(mstest::AppDir(m_dir), m_settings, error)) << error.Text();
        return zx::StartingDlgState(m_settings);
    }

    zxtest::TempDir m_dir;
    zx::ModsmithSettings m_settings;
};

TEST_F(ModsmithSettingsTest, FirstStartCreatesAnEmptyFileAndUsesDefaults)
{
    zx::ModsmithDlgState d = Start(nullptr);
    EXPECT_TRUE(zxtest::FileExists(m_dir.file("Modsmith.INI")));
    // A start only makes the file; the section and its keys appear with the first save.
    EXPECT_EQ(zxtest::ReadText(m_dir.file("Modsmith.INI")), "");
    EXPECT_EQ(m_settings.m_strIniPath, m_dir.file("Modsmith.INI"));
    EXPECT_EQ(d.m_nCpu, 0);
    EXPECT_EQ(d.m_nFlash, 0);
    EXPECT_EQ(d.m_nBusIndex, 0);
    EXPECT_EQ(d.m_nEndian, 0);
    EXPECT_EQ(d.m_strModuleAddr, "00000000");
    EXPECT_EQ(d.m_strBaseAddr, "00000000");
    EXPECT_EQ(d.m_dwModuleAddr, 0u);
    EXPECT_EQ(d.m_strOutputPath, m_dir.file("module/zntx4e10a.mot"));
}

struct ApplyCase {
    const char* name;
    const char* ini;
    int32_t cpu, flash, bus, endian;
    // The text as the dialog shows it, kept apart from its number below: text that is not
    // hexadecimal is still shown, with the value 0.
    const char* moduleAddr;
    uint32_t moduleValue;
};

void PrintTo(const ApplyCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture with GoogleTest's parameter interface, so that a parameterised test can call
// Start.
class StartingDlgStateCases : public ModsmithSettingsTest, public ::testing::WithParamInterface<ApplyCase> {};

TEST_P(StartingDlgStateCases, DialogStartsFrom)
{
    const ApplyCase& c = GetParam();
    zx::ModsmithDlgState d = Start(c.ini);
    EXPECT_EQ(d.m_nCpu, c.cpu);
    EXPECT_EQ(d.m_nFlash, c.flash);
    EXPECT_EQ(d.m_nBusIndex, c.bus);
    EXPECT_EQ(d.m_nEndian, c.endian);
    EXPECT_EQ(d.m_strModuleAddr, c.moduleAddr);
    EXPECT_EQ(d.m_dwModuleAddr, c.moduleValue);
    // The base address never survives a restart.
    EXPECT_EQ(d.m_strBaseAddr, "00000000");
    EXPECT_EQ(d.m_dwBaseAddr, 0u);
}

// CPU and flash are saved by name and come back as indexes: SH4 is 3, I1 is 4, and an unknown name
// gives 0. Bus and endian are four bytes, low byte first, and a checksum byte that is their sum:
// 02 00 00 00 with 02 gives 2, while a wrong sum or a missing digit gives the default 0. The
// lower-case section and key show that their letter case does not matter, unlike that of the CPU
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartingDlgStateCases,
    ::testing::Values(
        ApplyCase{"Sh4Little", "[Initialize]\nFROM_CPU=SH4\nFROM_Endian=0100000001\n", 3, 0, 0, 1, "00000000", 0},
        ApplyCase{"Sh2aIsAlwaysBig", "[Initialize]\nFROM_CPU=SH2A\nFROM_Endian=0100000001\n", 1, 0, 0, 0, "00000000", 0},
        ApplyCase{"CpuNameCaseCounts", "[Initialize]\nFROM_CPU=sh4\nFROM_Endian=0100000001\n", 0, 0, 0, 0, "00000000", 0},
        ApplyCase{"KnownFlashTitle", "[Initialize]\nFROM_Flash=F2\n", 0, 2, 0, 0, "00000000", 0},
        ApplyCase{"OnChipTitle", "[Initialize]\nFROM_Flash=I1\n", 0, 4, 0, 0, "00000000", 0},
        // Files saved before on-chip devices kept their titles still open on the first device.
        ApplyCase{"OnChipMakerName", "[Initialize]\nFROM_Flash=On-Chip\n", 0, 0, 0, 0, "00000000", 0},
        ApplyCase{"UnknownFlashTitle", "[Initialize]\nFROM_Flash=Nothing\n", 0, 0, 0, 0, "00000000", 0},
        ApplyCase{"ModuleAddress", "[Initialize]\nFROM_Write=0c000000\n", 0, 0, 0, 0, "0c000000", 0xC000000},
        ApplyCase{"ModuleAddressNotHexCopied", "[Initialize]\nFROM_Write=zz12\n", 0, 0, 0, 0, "zz12", 0},
        ApplyCase{"EmptyModuleAddress", "[initialize]\nfrom_write=\n", 0, 0, 0, 0, "", 0},
        ApplyCase{"BusIndex", "[Initialize]\nFROM_Bus=0200000002\n", 0, 0, 2, 0, "00000000", 0},
        ApplyCase{"BusIndexBadChecksum", "[Initialize]\nFROM_Bus=0200000003\n", 0, 0, 0, 0, "00000000", 0},
        ApplyCase{"BusIndexNineDigits", "[Initialize]\nFROM_Bus=020000000\n", 0, 0, 0, 0, "00000000", 0},
        ApplyCase{"BaseAddressIgnored", "[Initialize]\nFlashROM=0000020020\n", 0, 0, 0, 0, "00000000", 0}),
    [](const ::testing::TestParamInfo<ApplyCase>& info) { return info.param.name; });

// Four-byte values are stored low byte first; the top byte must count in full, both ways.
TEST_F(ModsmithSettingsTest, StructValuesKeepTheirTopByte)
{
    // 04 + 03 + 02 + 81 gives the checksum 8A, and the bytes read backwards give 0x81020304.
    Start("[Initialize]\nFROM_Bus=040302818A\nFROM_Endian=0000007F7F\n");
    EXPECT_EQ(m_settings.m_nBusIndex, static_cast<int32_t>(0x81020304u));
    EXPECT_EQ(m_settings.m_nEndian, 0x7F000000);

    // The other direction: the same two numbers must produce exactly the texts read above.
    zx::ModsmithDlgState d;
    d.m_nBusIndex = static_cast<int32_t>(0x81020304u);
    d.m_nEndian = 0x7F000000;
    ASSERT_EQ(zx::SaveSettings("", m_settings, d), zx::SaveResult::Saved);
    const std::string text = zxtest::ReadText(m_dir.file("Modsmith.INI"));
    EXPECT_NE(text.find("FROM_Bus=040302818A\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("FROM_Endian=0000007F7F\r\n"), std::string::npos) << text;
}

TEST_F(ModsmithSettingsTest, SaveWritesTheKeysInOrderAndDropsOthers)
{
    // A key the program does not know. The save writes the file anew from its own keys, so this
    // line is gone afterwards.
    Start("[Initialize]\nMyOwnKey=1\n");
    zx::ModsmithDlgState d;
    d.m_nCpu = 3;
    d.m_nFlash = 1;
    d.m_strModuleAddr = "0c000000";
    d.m_dwBaseAddr = 0x20000;
    d.m_nBusIndex = 2;
    d.m_nEndian = 1;
    ASSERT_EQ(zx::SaveSettings("", m_settings, d), zx::SaveResult::Saved);
    // 0x20000 is stored as 00 00 02 00 with the checksum 02. CPU 3 and flash 1 go out as names,
    // and lines end with CR LF whatever the file had before.
    EXPECT_EQ(zxtest::ReadText(m_dir.file("Modsmith.INI")),
              "[Initialize]\r\nFlashROM=0000020002\r\nFROM_CPU=SH4\r\nFROM_Flash=F1\r\nFROM_Write=0c000000\r\n"
              "FROM_Bus=0200000002\r\nFROM_Endian=0100000001\r\n");

    // What was saved comes back, apart from the base address.
    zx::ModsmithDlgState back = Start(nullptr);
    EXPECT_EQ(back.m_nCpu, 3);
    EXPECT_EQ(back.m_nFlash, 1);
    EXPECT_EQ(back.m_strModuleAddr, "0c000000");
    EXPECT_EQ(back.m_nBusIndex, 2);
    EXPECT_EQ(back.m_nEndian, 1);
    // FlashROM was written with 0x20000 above, but a start does not hand it to the dialog.
    EXPECT_EQ(back.m_dwBaseAddr, 0u);
}

TEST_F(ModsmithSettingsTest, OnChipDeviceIsSavedByItsTitleAndComesBack)
{
    Start(nullptr);
    zx::ModsmithDlgState d;
    // Index 4 is I1, the second on-chip device behind the three chips. Saving by title keeps the
    // choice valid even if the number of chips changes.
    d.m_nFlash = 4;
    ASSERT_EQ(zx::SaveSettings(m_settings.m_strIniPath, m_settings, d), zx::SaveResult::Saved);
    EXPECT_NE(zxtest::ReadText(m_dir.file("Modsmith.INI")).find("FROM_Flash=I1\r\n"), std::string::npos);
    EXPECT_EQ(Start(nullptr).m_nFlash, 4);
}

TEST_F(ModsmithSettingsTest, DeletedFileIsNotRecreated)
{
    Start(nullptr);
    std::filesystem::remove(m_dir.file("Modsmith.INI"));
    // A save needs the file to exist already. The caller learns of its absence from NoFile, and
    // creating it is left to the next start.
    EXPECT_EQ(zx::SaveSettings("", m_settings, zx::ModsmithDlgState{}), zx::SaveResult::NoFile);
    EXPECT_FALSE(zxtest::FileExists(m_dir.file("Modsmith.INI")));
}

} // namespace
