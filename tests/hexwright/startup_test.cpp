// Start-up: the settings file found or made, the values the window opens with, what a close
// writes back, the failure message, and the About box.
#include "hexwright_fixture.h"

#include "common/qt/aboutbox.h"
#include "common/qt/hexfield.h"
#include "common/qt/iconlabel.h"
#include "hexwright/core/imagestore.h"
#include "hexwright/resource.h"

#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace hwtest;

namespace {

TEST(HexwrightStartup, FirstStartMakesTheSettingsFileAndCloseWritesTheFiveLines)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(zxtest::FileExists(run.IniPath()));
    // Nothing has been stored yet, so the lines compared after the close must have been written
    // later than this point.
    EXPECT_EQ(zxtest::ReadText(run.IniPath()), "");

    EXPECT_EQ(run.Frame().windowTitle(), "ZNTX Binary Editor");
    EXPECT_EQ(run.Frame().size(), QSize(640, 480));
    EXPECT_EQ(run.Ctl<zx::CHexField>(IDC_BASE_ADDR)->text(), "00000000");
    EXPECT_TRUE(run.Ctl<zx::CHexField>(IDC_BASE_ADDR)->isReadOnly());
    EXPECT_EQ(run.Ctl<zx::CHexField>(IDC_SIZE)->text(), "00020000");
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_ENDIAN)->currentText(), "Big");
    EXPECT_EQ(run.Settings().m_strLoadPath, run.Dir());
    EXPECT_EQ(run.Settings().m_strSavePath, run.Dir());
    const QList<QLabel*> panes = run.Frame().statusBar()->findChildren<QLabel*>();
    ASSERT_EQ(panes.size(), 1);
    EXPECT_EQ(panes[0]->text(), "Corvanta");

    // The image is erased and holds no data: nothing to merge into or save.
    EXPECT_EQ(run.View().ImageSize(), 0x20000);
    EXPECT_EQ(run.app.Document().BlockCount(), 0x800u);
    const std::vector<uint8_t> image = run.Bytes(0, 0x20000);
    EXPECT_EQ(std::count(image.begin(), image.end(), 0xFF), 0x20000);
    EXPECT_FALSE(run.Cmd(ID_FILE_MERGE)->isEnabled());
    EXPECT_FALSE(run.Cmd(ID_FILE_SAVE)->isEnabled());
    EXPECT_TRUE(run.Cmd(ID_FILE_OPEN)->isEnabled());

    // The log has to exist before the close, which asks its question in a message box; Ok is the
    // answer that lets the frame go.
    BoxLog log(QMessageBox::Ok);
    run.Frame().close();
    EXPECT_FALSE(run.Frame().isVisible());
    ASSERT_EQ(log.Texts(), QStringList{"Okay to quit this application ?"});
    EXPECT_EQ(log.boxes[0].caption, "ZNTX Binary Editor");
    EXPECT_EQ(log.boxes[0].icon, QMessageBox::Question);
    EXPECT_EQ(log.boxes[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
    // The second argument is the stored byte order: ten zeros go with Big, while the tests below
    // pair 0100000001 with Little.
    EXPECT_EQ(zxtest::ReadText(run.IniPath()), SettingsText("00020000", "0000000000", run.Dir()));
}

// One stored size text, the text the size field should then show, and the image size in bytes. A
// rejected text shows the default 00020000 instead.
struct SizeCase {
    const char* stored;
    const char* shown;
    int32_t size;
};

class HexwrightStoredSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(HexwrightStoredSize, BarAndViewTakeTheAcceptedSizeAsWritten)
{
    const SizeCase& c = GetParam();
    HexwrightRun run("[Initialize]\r\nFROM_Size=" + std::string(c.stored) + "\r\n");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.Ctl<zx::CHexField>(IDC_SIZE)->text(), c.shown);
    EXPECT_EQ(run.View().ImageSize(), c.size);
    EXPECT_EQ(run.Frame().SizeText(), c.shown);
}

// 08000000 is still accepted and 8000001 is one too many. A rejected value is not pulled to the
// nearest limit: 3FF gives 0x20000, not 0x400. Accepted text keeps its own form, so 1000 gains no
// leading zeros.
INSTANTIATE_TEST_SUITE_P(Sizes, HexwrightStoredSize,
                         ::testing::Values(SizeCase{"1000", "1000", 0x1000}, SizeCase{"0x1000", "0x1000", 0x1000},
                                           SizeCase{"3FF", "00020000", 0x20000},
                                           SizeCase{"8000001", "00020000", 0x20000},
                                           SizeCase{"xyz", "00020000", 0x20000},
                                           SizeCase{"08000000", "08000000", 0x08000000}));

TEST(HexwrightStartup, EndianAndFoldersComeFromTheFileAndGoBackToIt)
{
    // This string is both the input and the expected output, so key order, line ends and zero
    // padding must be exactly those the close writes.
    const std::string ini =
        "[Initialize]\r\nFROM_Size=00040000\r\nFROM_Endian=0100000001\r\nSavePath=/save/here/\r\nLoadPath=/load/there/\r\n";
    HexwrightRun run(ini);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_ENDIAN)->currentText(), "Little");
    EXPECT_EQ(run.Frame().Params().m_endian, zx::Endian::Little);
    EXPECT_EQ(run.Settings().m_strSavePath, "/save/here/");
    EXPECT_EQ(run.Settings().m_strLoadPath, "/load/there/");

    BoxLog log(QMessageBox::Ok);
    run.Frame().close();
    EXPECT_EQ(zxtest::ReadText(run.IniPath()), ini);
}

TEST(HexwrightStartup, EndianWithAWrongChecksumStaysBig)
{
    // This differs from the accepted 0100000001 only in its last digit. The value is dropped, yet
    // the start still succeeds.
    HexwrightRun run("[Initialize]\r\nFROM_Endian=0100000002\r\n");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.Ctl<QComboBox>(IDC_ENDIAN)->currentText(), "Big");
    EXPECT_EQ(run.Frame().Params().m_endian, zx::Endian::Big);
}

TEST(HexwrightStartup, AFolderThatCannotHoldTheSettingsFileStopsTheProgram)
{
    zxtest::TempDir dir;
    // Declared outside the block below, the log outlives the application object and can be read
    // after that object is gone.
    BoxLog log;
    {
        CHexwrightApp app;
        EXPECT_FALSE(app.InitInstance(dir.path() + "/missing/"));
        EXPECT_EQ(app.MainFrame(), nullptr);
        EXPECT_EQ(app.Document().Image(), nullptr) << "the image store is given back";
    }
    ASSERT_EQ(log.Texts(), QStringList{"Failed to load application."});
    EXPECT_EQ(log.boxes[0].icon, QMessageBox::Critical);
    EXPECT_EQ(log.boxes[0].caption, "ZNTX Binary Editor");
}

TEST(HexwrightStartup, TheBarIconAndTheHelpMenuOpenTheAboutBox)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    int shown = 0;
    // ASSERT_NE leaves only this lambda, not the test. The final accept() closes the box, without
    // which the modal call would not return.
    const auto check = [&shown](QWidget* w) {
        ++shown;
        EXPECT_EQ(w->windowTitle(), "ZNTX Binary Editor");
        EXPECT_EQ(w->property("dialogId").toInt(), IDD_ABOUTBOX);
        auto* about = qobject_cast<zx::CAboutBox*>(w);
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(about->VersionShown(), "1.00");
        about->accept();
    };
    // The check is armed before the click, because the modal box holds up the code that opens it
    // until it is closed.
    WhenModal(check);
    auto* icon = run.Ctl<zx::CIconLabel>(IDC_ABOUT_ICON);
    QTest::mouseClick(icon, Qt::LeftButton, Qt::NoModifier, icon->rect().center());
    WhenModal(check);
    run.Cmd(ID_APP_ABOUT)->trigger();
    // The expectations sit inside the callback, so a box that never opened would fail none of
    // them; the count catches that.
    EXPECT_EQ(shown, 2);
}

} // namespace
