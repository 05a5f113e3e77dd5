// Start-up: the settings file, the catalogues, the failure message, what the dialog opens with,
// and which way of closing saves.
#include "tests/modsmith/modsmith_fixture.h"
#include "common/platform/oserror.h"
#include "modsmith/resource.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <gtest/gtest.h>

using namespace mstest;

namespace {

// No settings file is written beforehand, so Start has to create it, empty, and the controls show
// their defaults. Several of the values follow from the default device, MB29F400.
TEST(ModsmithStartup, FirstStartCreatesTheSettingsFileAndOpensWithDefaults)
{
    ModsmithRun run;
    ASSERT_TRUE(run.started) << run.error.Text();
    EXPECT_TRUE(zxtest::FileExists(run.IniPath()));
    EXPECT_EQ(zxtest::ReadText(run.IniPath()), "");

    run.Show();
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_CPU)->currentText(), "SH2");
    // SH2 is held at Big and its endian box is disabled; with SH4 the box can be used.
    EXPECT_FALSE(run.Ctl<QComboBox>(IDC_ENDIAN)->isEnabled());
    EXPECT_FALSE(run.Ctl<QWidget>(IDC_ENDIAN_LABEL)->isEnabled());
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_ENDIAN)->currentText(), "Big");
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "MB29F400");
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_BUS)->currentIndex(), 0);
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_BUS)->currentText(), "16");
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_MODULE_ADDR)->text(), "00000000");
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_BASE_ADDR)->text(), "00000000");
    EXPECT_TRUE(run.Ctl<QLineEdit>(IDC_BASE_ADDR)->isReadOnly());
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_OUTPUT)->text().toStdString(), run.ModulePath());
    EXPECT_FALSE(run.Ctl<QPushButton>(IDC_BROWSE)->isEnabled());
    EXPECT_FALSE(run.Ctl<QPushButton>(IDC_EDIT)->isEnabled());
    // The sectors 8*8|64*3 are eight of 8 KB and three of 64 KB, so 8 + 3 = 11 rows.
    EXPECT_EQ(run.Ctl<QListWidget>(IDC_SECTORS)->count(), 11);
    EXPECT_EQ(run.Dlg().windowTitle(), "ZNTX E10A Generator");
}

// ini holds the lines below the [Initialize] header, and name becomes part of the test's name. The
// other fields are what the controls must show once the dialog is open.
struct SettingsCase {
    const char* name;
    const char* ini;
    const char* cpu;
    bool endianEnabled;
    const char* endian;
    const char* flash;
    const char* bus;
    const char* moduleAddr;
};

class ModsmithSettingsOpen : public ::testing::TestWithParam<SettingsCase> {};

// FROM_Bus and FROM_Endian use the structure form: 0400000004 is 4 with the sum 04. Index 4 lies
// past the last bus entry of MB29F400, so 32(16 x 2) is chosen. FFFFFFFFFC is -1: four FF bytes
// add up to 3FC, of which the low byte FC is kept, and the first entry is chosen.
TEST_P(ModsmithSettingsOpen, DialogShowsWhatTheSettingsSay)
{
    const SettingsCase& c = GetParam();
    ModsmithRun run(StandardCatalogue(), std::string("[Initialize]\r\n") + c.ini, true);
    ASSERT_TRUE(run.started) << run.error.Text();
    run.Show();
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_CPU)->currentText(), c.cpu);
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_ENDIAN)->isEnabled(), c.endianEnabled);
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_ENDIAN)->currentText(), c.endian);
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), c.flash);
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_BUS)->currentText(), c.bus);
    // A usable address is shown as stored, so 1A stays 1A without padding. Empty text, text with a
    // character that is no hex digit, and the nine digits of 123456789 give 00000000.
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_MODULE_ADDR)->text(), c.moduleAddr);
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_BASE_ADDR)->text(), "00000000");
}

// Structure form of a 32-bit integer: its four bytes, least significant first, then their sum.
const SettingsCase kSettingsCases[] = {
    {"LowerCaseCpuMatchesNothing", "FROM_CPU=sh4\r\nFROM_Endian=0100000001\r\n", "SH2", false, "Big", "MB29F400", "16",
     "00000000"},
    {"Sh4KeepsLittle", "FROM_CPU=SH4\r\nFROM_Endian=0100000001\r\n", "SH4", true, "Little", "MB29F400", "16",
     "00000000"},
    {"Sh2aIsAlwaysBig", "FROM_CPU=SH2A\r\nFROM_Endian=0100000001\r\n", "SH2A", false, "Big", "MB29F400", "16",
     "00000000"},
    {"UnknownDeviceGivesTheFirst", "FROM_Flash=NoSuchChip\r\n", "SH2", false, "Big", "MB29F400", "16", "00000000"},
    {"BusIndexPastTheEndTakesTheLast", "FROM_Flash=MB29F400\r\nFROM_Bus=0400000004\r\n", "SH2", false, "Big",
     "MB29F400", "32(16 x 2)", "00000000"},
    {"BusIndexInRange", "FROM_Flash=ZZ16\r\nFROM_Bus=0300000003\r\n", "SH2", false, "Big", "ZZ16", "32(8 x 4)",
     "00000000"},
    {"NegativeBusIndexTakesTheFirst", "FROM_Flash=ZZ16\r\nFROM_Bus=FFFFFFFFFC\r\n", "SH2", false, "Big", "ZZ16", "8",
     "00000000"},
    {"ModuleAddressAsStored", "FROM_Write=1A\r\n", "SH2", false, "Big", "MB29F400", "16", "1A"},
    {"ModuleAddressThatIsNoHexText", "FROM_Write=12G4\r\n", "SH2", false, "Big", "MB29F400", "16", "00000000"},
    {"ModuleAddressTooLong", "FROM_Write=123456789\r\n", "SH2", false, "Big", "MB29F400", "16", "00000000"},
    {"EmptyModuleAddress", "FROM_Write=\r\n", "SH2", false, "Big", "MB29F400", "16", "00000000"},
    {"StoredBaseAddressIsIgnored", "FlashROM=1000000011\r\nFROM_Write=0C000000\r\n", "SH2", false, "Big", "MB29F400",
     "16", "0C000000"},
};

// Google Test accepts letters, digits and underscores in these names and needs them to be unique,
// so the name of a new row has to keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, ModsmithSettingsOpen, ::testing::ValuesIn(kSettingsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModsmithStartup, ExitSavesAndTheCloseBoxDoesNot)
{
    const std::string before = "[Initialize]\r\nFROM_CPU=SH3\r\n";
    ModsmithRun run(StandardCatalogue(), before, true);
    ASSERT_TRUE(run.started);
    CModsmithDlg& dlg = run.Show();
    // The CPU is chosen before the endian, because with some CPUs, SH2 and SH2A in the cases
    // above, the endian box is disabled, and a disabled widget takes no keys.
    ChooseByKeys(run.Ctl<QComboBox>(IDC_CPU), 3);   // SH4
    ChooseByKeys(run.Ctl<QComboBox>(IDC_ENDIAN), 1);

    dlg.close();   // the close box
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // The file must be unchanged although the controls already hold SH4 and Little.
    EXPECT_EQ(zxtest::ReadText(run.IniPath()), before);

    // The same dialog is shown again without ApplySettings, so the choices made above are still in
    // its controls, and these are what Exit saves.
    dlg.show();
    QTest::mouseClick(run.Ctl<QPushButton>(IDOK), Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    const std::string saved = zxtest::ReadText(run.IniPath());
    EXPECT_NE(saved.find("[Initialize]\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("FROM_CPU=SH4\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("FROM_Flash=MB29F400\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("FROM_Write=00000000\r\n"), std::string::npos) << saved;
    // Bus index 0 is stored as four zero bytes and the sum 00; endian index 1, checked next, as 01
    // 00 00 00 and the sum 01.
    EXPECT_NE(saved.find("FROM_Bus=0000000000\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("FROM_Endian=0100000001\r\n"), std::string::npos) << saved;

    // What was saved is what the next start opens with.
    ModsmithRun again(StandardCatalogue(), saved, true);
    again.Show();
    EXPECT_EQ(again.Ctl<QComboBox>(IDC_CPU)->currentText(), "SH4");
    EXPECT_EQ(again.Ctl<QComboBox>(IDC_ENDIAN)->currentText(), "Little");
}

// Start has created the file, so it is removed after Show. Exit must still close the dialog,
// without making the file again and without a message box, which the fixture would record as a
// failure.
TEST(ModsmithStartup, ExitWritesNothingWhenTheSettingsFileWasDeleted)
{
    ModsmithRun run;
    ASSERT_TRUE(run.started);
    run.Show();
    ASSERT_EQ(std::remove(run.IniPath().c_str()), 0);
    QTest::mouseClick(run.Ctl<QPushButton>(IDOK), Qt::LeftButton);
    EXPECT_FALSE(run.Dlg().isVisible());
    EXPECT_FALSE(zxtest::FileExists(run.IniPath()));
}

TEST(ModsmithStartup, ExitThatCannotSaveSaysSoOnStderrWithoutABox)
{
    const std::string before = "[Initialize]\r\nFROM_CPU=SH3\r\n";
    ModsmithRun run(StandardCatalogue(), before, true);
    ASSERT_TRUE(run.started);
    run.Show();
    // The save has to fail with EACCES, so the test needs a user bound by file modes; root may
    // write to a file of mode 0444.
    ASSERT_TRUE(zxtest::SetMode(run.IniPath(), 0444));
    ::testing::internal::CaptureStderr();
    QTest::mouseClick(run.Ctl<QPushButton>(IDOK), Qt::LeftButton);   // the fixture fails on any box
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(run.Dlg().isVisible());
    // Compared as a whole, so nothing else may be written to stderr during the click. The reason
    // comes from zx::ErrorText instead of being spelled out here.
    EXPECT_EQ(err, "Cannot save the settings to " + run.IniPath() + ": " + zx::ErrorText(EACCES) + "\n");
    EXPECT_EQ(zxtest::ReadText(run.IniPath()), before);
}

// contents replaces the whole file. where is looked for as a part of the text, so it can be a file
// name alone or a file name with a line number.
struct FailureCase {
    const char* name;
    const char* file;       // the list file to damage
    const char* contents;   // nullptr: remove it
    const char* where;      // expected in the detail
};

class ModsmithStartFailure : public ::testing::TestWithParam<FailureCase> {};

// ModsmithRun does not fit here: its constructor writes the catalogue and starts the application
// in one go, leaving no moment to damage a file, and its handler counts a message box as a
// failure.
TEST_P(ModsmithStartFailure, OneMessageWithTheFileAndLine)
{
    const FailureCase& c = GetParam();
    zxtest::TempDir dir;
    WriteCatalogue(dir.path(), StandardCatalogue());
    if (c.contents)
        zxtest::WriteText(dir.file(c.file), c.contents);
    else
        ASSERT_EQ(std::remove(dir.file(c.file).c_str()), 0);

    CModsmithApp app;
    zx::LoadError error;
    EXPECT_FALSE(app.Start(dir.path() + "/", error));
    // The log and the capture begin after Start, so what they hold comes from ReportStartFailure.
    MessageLog log;
    ::testing::internal::CaptureStderr();
    CModsmithApp::ReportStartFailure(error);
    const std::string err = ::testing::internal::GetCapturedStderr();

    ASSERT_EQ(log.boxes.size(), 1u);
    EXPECT_EQ(log.boxes[0].text, "Failed to load application.");
    EXPECT_EQ(log.boxes[0].caption, "ZNTX E10A Generator");
    EXPECT_EQ(log.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(log.boxes[0].buttons, QMessageBox::Ok);
    // The place must reach both the detail of the box and stderr. For BadLineInDeviceList it is
    // ZNTXF.LST:2, the line title=B, counted from one.
    EXPECT_TRUE(log.boxes[0].detail.contains(QString::fromLatin1(c.where))) << log.boxes[0].detail.toStdString();
    EXPECT_NE(err.find("Failed to load application."), std::string::npos);
    EXPECT_NE(err.find(c.where), std::string::npos) << err;
    // The settings file made at the start stays.
    EXPECT_TRUE(zxtest::FileExists(dir.file("Modsmith.INI")));
}

// Each row damages one list and leaves the other five as written. MissingRoutineKey keeps one of
// the sixteen keys, and EmptyFirstList keeps a comment line without a record.
const FailureCase kFailureCases[] = {
    {"MissingOnChipList", "ZNTXFI.LST", nullptr, "ZNTXFI.LST"},
    {"BadLineInDeviceList", "ZNTXF.LST", "Title=A\ntitle=B\n", "ZNTXF.LST:2"},
    {"EmptyFirstList", "ZNTX.LST", "// nothing\n", "ZNTX.LST"},
    {"MissingRoutineKey", "ZXE10A.LST", "NameB8=b8.rtn\n", "ZXE10A.LST"},
    {"MissingMakerList", "ZNTXM.LST", nullptr, "ZNTXM.LST"},
};

// The full names have the form
// Cases/ModsmithStartFailure.OneMessageWithTheFileAndLine/MissingOnChipList, which is what a test
// filter has to match.
INSTANTIATE_TEST_SUITE_P(Cases, ModsmithStartFailure, ::testing::ValuesIn(kFailureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
