// The main dialog's controls as a user works them: byte order, bus sizes, address fields,
// the erase sector list, keys, the About box.
#include "modsmith/aboutdlg.h"
#include "tests/modsmith/modsmith_fixture.h"
#include "modsmith/resource.h"
#include "common/qt/version.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace mstest;

namespace {

// Drives the main dialog with simulated clicks and keys and checks both what the controls show and
// what the dialog holds behind them, through State() and ModuleConfig(). SetUp starts the program,
// shows the dialog and looks up the controls that the tests share. Many tests follow one chain:
// CPU, device or bus size shapes the sector list, the selected rows become erase runs, and Edit is
// enabled according to the selection, the module address and the bus size. The last tests open the
// About box, for which a handler must be waiting before the click or menu choice that shows it.
class ModsmithMainDlg : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test uses
        // the control pointers while they are still null.
        ASSERT_TRUE(run.started) << run.error.Text();
        dlg = &run.Show();
        cpu = run.Ctl<QComboBox>(IDC_CPU);
        endian = run.Ctl<QComboBox>(IDC_ENDIAN);
        bus = run.Ctl<QComboBox>(IDC_BUS);
        module = run.Ctl<QLineEdit>(IDC_MODULE_ADDR);
        sectors = run.Ctl<QListWidget>(IDC_SECTORS);
        allSelect = run.Ctl<QPushButton>(IDC_ALL_SELECT);
        edit = run.Ctl<QPushButton>(IDC_EDIT);
    }

    ModsmithRun run;
    // These pointers are borrowed from the dialog that run shows; the fixture deletes none of
    // them.
    CModsmithDlg* dlg = nullptr;
    QComboBox* cpu = nullptr;
    QComboBox* endian = nullptr;
    QComboBox* bus = nullptr;
    QLineEdit* module = nullptr;
    QListWidget* sectors = nullptr;
    QPushButton* allSelect = nullptr;
    QPushButton* edit = nullptr;
};

// The pictures are image files in the program's resources; a missing one gives no pixels.
TEST_F(ModsmithMainDlg, IconAndPickerArrowHavePixels)
{
    EXPECT_FALSE(dlg->windowIcon().pixmap(32, 32).isNull());
    EXPECT_FALSE(run.Ctl<QPushButton>(IDC_SELECT_FLASH)->icon().pixmap(12, 12).isNull());
}

TEST_F(ModsmithMainDlg, ReadOnlyFieldsLookReadOnly)
{
    for (int id : {IDC_FLASH, IDC_BASE_ADDR, IDC_OUTPUT}) {
        auto* field = run.Ctl<QLineEdit>(id);
        EXPECT_TRUE(field->isReadOnly()) << id;
        EXPECT_EQ(field->palette().color(QPalette::Base), field->palette().color(QPalette::Window)) << id;
    }
    // The editable field is the counter-check: it proves that the two palette colours differ at
    // all, without which the comparison in the loop would mean nothing.
    EXPECT_NE(module->palette().color(QPalette::Base), module->palette().color(QPalette::Window));
}

// Each label of the left column shows its whole text and ends before the field beside it.
TEST_F(ModsmithMainDlg, LabelsShowTheirWholeTextClearOfTheFields)
{
    const int fieldLeft = module->x();
    int labels = 0;
    for (QLabel* label : dlg->findChildren<QLabel*>()) {
        // Labels without text, and those starting at or right of the fields' left edge, are not
        // part of the column.
        if (label->text().isEmpty() || label->x() >= fieldLeft)
            continue;
        ++labels;
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << label->text().toStdString();
        // QRect::right() is the last pixel inside the label, so this asks for at least two free
        // pixels before the field.
        EXPECT_LT(label->geometry().right() + 2, fieldLeft) << label->text().toStdString();
    }
    // Guards the loop itself: if no label matched, its checks would pass without looking at
    // anything.
    EXPECT_EQ(labels, 7);
}

TEST_F(ModsmithMainDlg, EndianChoosableFromSh3OnAndBigForSh2AndSh2a)
{
    EXPECT_FALSE(endian->isEnabled());
    ChooseByKeys(cpu, 3);   // SH4
    EXPECT_TRUE(endian->isEnabled());
    EXPECT_TRUE(run.Ctl<QLabel>(IDC_ENDIAN_LABEL)->isEnabled());
    EXPECT_EQ(endian->currentText(), "Big");
    ChooseByKeys(endian, 1);
    EXPECT_EQ(dlg->State().m_nEndian, 1);

    // Little was chosen just before, so this shows that the change of CPU puts the byte order back
    // to Big and does not merely grey the box.
    ChooseByKeys(cpu, 1);   // SH2A
    EXPECT_FALSE(endian->isEnabled());
    EXPECT_FALSE(run.Ctl<QLabel>(IDC_ENDIAN_LABEL)->isEnabled());
    EXPECT_EQ(endian->currentText(), "Big");
    EXPECT_EQ(dlg->State().m_nEndian, 0);

    ChooseByKeys(cpu, 2);   // SH3: choosable again, still Big
    EXPECT_TRUE(endian->isEnabled());
    EXPECT_EQ(endian->currentText(), "Big");
}

TEST_F(ModsmithMainDlg, ModuleAddressRefusesBadKeystrokesAndReformatsOnLeaving)
{
    module->setFocus();
    module->selectAll();
    QTest::keyClicks(module, "1234abcd");
    EXPECT_EQ(module->text(), "1234abcd");
    QTest::keyClicks(module, "9");   // a ninth character
    EXPECT_EQ(module->text(), "1234abcd");
    module->setCursorPosition(2);
    // Deleting at position 2 takes out the "3" and leaves seven characters. There is room again,
    // so the "G" that follows is refused for being no hex digit, not for length.
    QTest::keyClick(module, Qt::Key_Delete);
    QTest::keyClicks(module, "G");
    EXPECT_EQ(module->text(), "124abcd");
    // The field still has the focus: the state follows each keystroke, and only the padding to
    // eight digits waits until the field is left.
    EXPECT_EQ(dlg->State().m_strModuleAddr, "124abcd");
    EXPECT_EQ(dlg->State().m_dwModuleAddr, 0x124abcdu);

    struct Case {
        const char* typed;
        const char* shown;
        uint32_t value;
    };
    // The rows cover padding with lower case, an empty field that becomes zero, and the largest
    // 32-bit value.
    for (const Case& c : {Case{"1A", "0000001a", 0x1a}, Case{"", "00000000", 0}, Case{"FFFFFFFF", "ffffffff", 0xffffffff}}) {
        module->setFocus();
        module->selectAll();
        // Clears the field by key, since the row with the empty text types nothing that would
        // replace the selection.
        QTest::keyClick(module, Qt::Key_Backspace);
        QTest::keyClicks(module, c.typed);
        allSelect->setFocus();   // leave the field
        EXPECT_EQ(module->text(), c.shown) << c.typed;
        EXPECT_EQ(dlg->State().m_strModuleAddr, c.shown);
        EXPECT_EQ(dlg->State().m_dwModuleAddr, c.value);
    }
}

TEST_F(ModsmithMainDlg, EmptiedModuleAddressDisablesEdit)
{
    ClickRow(sectors, 0);
    EXPECT_TRUE(edit->isEnabled());
    module->setFocus();
    module->selectAll();
    QTest::keyClick(module, Qt::Key_Backspace);
    EXPECT_EQ(dlg->State().m_strModuleAddr, "");
    EXPECT_FALSE(edit->isEnabled());
    // Zero is a valid address; it was the empty text that disabled Edit, and the selected sector
    // is still there.
    QTest::keyClicks(module, "0");
    EXPECT_TRUE(edit->isEnabled());
}

TEST_F(ModsmithMainDlg, SectorListShowsTheLayoutAndEachClickTogglesOneSector)
{
    // Eight sectors of 8 KB fill 0 to 0xffff, then three of 64 KB start at 0x10000, 0x20000 and
    // 0x30000.
    EXPECT_EQ(ItemTexts(sectors), QStringList({"00000000", "00002000", "00004000", "00006000", "00008000", "0000a000",
                                                "0000c000", "0000e000", "00010000", "00020000", "00030000"}));
    EXPECT_FALSE(edit->isEnabled());
    ClickRow(sectors, 2);
    ClickRow(sectors, 5);
    EXPECT_EQ(SelectedRows(sectors), std::vector<int>({2, 5}));
    EXPECT_TRUE(edit->isEnabled());
    ClickRow(sectors, 2);
    EXPECT_EQ(SelectedRows(sectors), std::vector<int>({5}));
    ClickRow(sectors, 5);
    EXPECT_TRUE(SelectedRows(sectors).empty());
    EXPECT_FALSE(edit->isEnabled());
    // The last sector runs to the end of the flash, 0x40000: 64 KB.
    ClickRow(sectors, 10);
    const std::vector<zx::ERASE_SECTOR> runs = dlg->ModuleConfig().eraseRuns;
    // One run and the end marker that closes the list.
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].dwStart, 0x30000u);
    EXPECT_EQ(runs[0].wSize, 64);
}

TEST_F(ModsmithMainDlg, AllSelectSelectsAllUnlessAllAreSelected)
{
    const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::mouseClick(allSelect, Qt::LeftButton);   // none selected
    EXPECT_EQ(SelectedRows(sectors), all);
    EXPECT_TRUE(edit->isEnabled());
    QTest::mouseClick(allSelect, Qt::LeftButton);   // all selected
    EXPECT_TRUE(SelectedRows(sectors).empty());
    EXPECT_FALSE(edit->isEnabled());
    ClickRow(sectors, 4);
    QTest::mouseClick(allSelect, Qt::LeftButton);   // one selected
    EXPECT_EQ(SelectedRows(sectors), all);
    // All rows are selected at this point, so the click takes the last one out and leaves ten of
    // eleven.
    ClickRow(sectors, 10);
    QTest::mouseClick(allSelect, Qt::LeftButton);   // all but one
    EXPECT_EQ(SelectedRows(sectors), all);
}

TEST_F(ModsmithMainDlg, TwoChipsDoubleTheAddressesAndKeepTheSelection)
{
    EXPECT_EQ(ComboTexts(bus), QStringList({"16", "32(16 x 2)"}));
    ClickRow(sectors, 2);
    ClickRow(sectors, 9);
    ChooseByKeys(bus, 1);
    EXPECT_EQ(dlg->ModuleConfig().strBusText, "32(16 x 2)");
    // Each address is twice that of the single chip, for example 0x2000 becomes 0x4000, while the
    // number of rows stays at eleven. That is why the selection can be kept by row.
    EXPECT_EQ(ItemTexts(sectors), QStringList({"00000000", "00004000", "00008000", "0000c000", "00010000", "00014000",
                                                "00018000", "0001c000", "00020000", "00040000", "00060000"}));
    EXPECT_EQ(SelectedRows(sectors), std::vector<int>({2, 9}));
    EXPECT_TRUE(edit->isEnabled());
    // Two chips end the flash at 0x80000: the last two sectors are 128 KB each and join.
    ClickRow(sectors, 10);
    const std::vector<zx::ERASE_SECTOR> runs = dlg->ModuleConfig().eraseRuns;
    // Row 2 gives one run of 16 KB, rows 9 and 10 join into one of two 128 KB sectors, and the end
    // marker is the third entry.
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].dwStart, 0x8000u);
    EXPECT_EQ(runs[0].wSize, 16);
    EXPECT_EQ(runs[1].dwStart, 0x40000u);
    EXPECT_EQ(runs[1].wSize, 128);
    EXPECT_EQ(runs[1].wCount, 2);
    // Takes the extra row out again, so that the switch back to one chip is checked with the
    // original selection of rows 2 and 9.
    ClickRow(sectors, 10);

    ChooseByKeys(bus, 0);
    EXPECT_EQ(dlg->ModuleConfig().strBusText, "16");
    EXPECT_EQ(sectors->item(9)->text(), "00020000");
    EXPECT_EQ(SelectedRows(sectors), std::vector<int>({2, 9}));
}

TEST_F(ModsmithMainDlg, CpuChangeClearsTheSelectionAndDisablesEdit)
{
    ClickRow(sectors, 1);
    ClickRow(sectors, 3);
    ChooseByKeys(cpu, 2);
    EXPECT_TRUE(SelectedRows(sectors).empty());
    EXPECT_FALSE(edit->isEnabled());
    // The sectors belong to the device, so the list keeps its rows and only the selection goes.
    EXPECT_EQ(sectors->count(), 11);
}

TEST_F(ModsmithMainDlg, DeviceChangeClearsTheSelectionAndRefillsTheLists)
{
    ClickRow(sectors, 1);
    dlg->OnFlashChosen(2);   // ZZ16, as the selection dialog hands it over
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "ZZ16");
    EXPECT_EQ(ComboTexts(bus), QStringList({"8", "16(8 x 2)", "16", "32(8 x 4)", "32(16 x 2)"}));
    EXPECT_EQ(ItemTexts(sectors), QStringList({"00000000", "00004000", "00008000", "0000c000"}));
    EXPECT_TRUE(SelectedRows(sectors).empty());
    EXPECT_FALSE(edit->isEnabled());
}

TEST_F(ModsmithMainDlg, SelectedSectorsBecomeRunsOfEqualAdjacentSectors)
{
    // 0x4000 and 0x6000 (8 KB each) and 0x10000 (64 KB) of 8*8|64*3.
    ClickRow(sectors, 8);
    ClickRow(sectors, 2);
    ClickRow(sectors, 3);
    // Row 8 was clicked before rows 2 and 3, yet the runs come in address order. Rows 2 and 3
    // touch and are equal in size, so they become one run with a count of 2.
    std::vector<zx::ERASE_SECTOR> runs = dlg->ModuleConfig().eraseRuns;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].dwStart, 0x4000u);
    EXPECT_EQ(runs[0].wSize, 8);
    EXPECT_EQ(runs[0].wCount, 2);
    EXPECT_EQ(runs[1].dwStart, 0x10000u);
    EXPECT_EQ(runs[1].wSize, 64);
    EXPECT_EQ(runs[1].wCount, 1);
    EXPECT_TRUE(zx::IsEraseSectorEnd(runs[2]));

    // The last sector's size comes from the end of the flash; 8 KB then 64 KB never join.
    sectors->clearSelection();
    ClickRow(sectors, 7);
    ClickRow(sectors, 8);
    ClickRow(sectors, 10);
    runs = dlg->ModuleConfig().eraseRuns;
    // Rows 7 and 8 touch but differ in size, and rows 8 and 10 are equal but have 0x20000 between
    // them. Nothing joins, which makes three runs and the end marker.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].dwStart, 0xE000u);
    EXPECT_EQ(runs[0].wSize, 8);
    EXPECT_EQ(runs[1].dwStart, 0x10000u);
    EXPECT_EQ(runs[1].wCount, 1);
    EXPECT_EQ(runs[2].dwStart, 0x30000u);
    EXPECT_EQ(runs[2].wSize, 64);
}

TEST_F(ModsmithMainDlg, DeviceWithoutUsableWidthsOffersNoBusSizeAndNoEdit)
{
    dlg->OnFlashChosen(4);   // NOWIDTH: Access 12
    EXPECT_EQ(bus->count(), 0);
    EXPECT_EQ(dlg->State().m_nBusIndex, -1);
    EXPECT_EQ(dlg->ModuleConfig().strBusText, "");
    // A sector is selected and can be seen as such, so the missing bus size is what keeps Edit
    // disabled.
    ClickRow(sectors, 0);
    EXPECT_EQ(SelectedRows(sectors), std::vector<int>({0}));
    EXPECT_FALSE(edit->isEnabled());
}

TEST_F(ModsmithMainDlg, EnterAndEscapeDoNothing)
{
    // Kept for comparison at the end: none of the keys may cause the settings file to be
    // rewritten.
    const std::string ini = zxtest::ReadText(run.IniPath());
    // A QDialog by default lets Enter press a button and Escape reject the dialog, so the keys are
    // tried from several kinds of control and from the dialog itself.
    for (QWidget* target : std::initializer_list<QWidget*>{run.Ctl<QPushButton>(IDOK), module, sectors, edit, dlg}) {
        target->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
            QTest::keyClick(target, key);
        EXPECT_TRUE(dlg->isVisible());
    }
    EXPECT_EQ(zxtest::ReadText(run.IniPath()), ini);
    // This rules out an accepted dialog only, since QDialog's Rejected is 0 as well; the
    // visibility check in the loop covers rejection.
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(ModsmithMainDlg, IconClickShowsTheAboutBoxWithTheVersion)
{
    QString shown;
    QString title;
    WhenModal([&](QWidget* w) {
        auto* about = qobject_cast<CAboutDlg*>(w);
        ASSERT_NE(about, nullptr);
        // The texts are copied out while the box is open, because the checks run after it has been
        // closed.
        title = about->windowTitle();
        shown = FindById(about, IDC_VERSION)->property("text").toString();
        QTest::mouseClick(qobject_cast<QPushButton*>(FindById(about, IDOK)), Qt::LeftButton);
    });
    QTest::mouseClick(run.Ctl<QWidget>(IDC_ICON), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The build's version as major.minor and patch: "1.00" for 1.0.0.
    EXPECT_EQ(shown, zx::VersionText(ZX_VERSION_MAJOR, ZX_VERSION_MINOR, ZX_VERSION_PATCH));
    // Spells the format out a second time, so a change inside VersionText cannot pass by being
    // compared with itself.
    EXPECT_EQ(shown, QString::asprintf("%d.%d%d", ZX_VERSION_MAJOR, ZX_VERSION_MINOR, ZX_VERSION_PATCH));
    EXPECT_EQ(title, "About ZNTX E10A Generator");
}

TEST_F(ModsmithMainDlg, WindowMenuOfTheDialogOffersAbout)
{
    bool aboutShown = false;
    // Queued before the event is sent, so that it runs from the event loop once the menu is up. A
    // failed ASSERT in here leaves just the lambda; aboutShown then stays false and the last check
    // fails too.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), "About ZNTX E10A Generator...");
        WhenModal([&](QWidget* w) {
            aboutShown = qobject_cast<CAboutDlg*>(w) != nullptr;
            qobject_cast<QDialog*>(w)->accept();
        });
        menu->actions()[0]->trigger();
        // Triggering the action from code does not close the popup as a user's click would.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dlg->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(dlg, &event);
    // Gives the queued handler time to run in case it has not done so while the event was being
    // sent.
    QTest::qWait(50);
    EXPECT_TRUE(aboutShown);
}

} // namespace
