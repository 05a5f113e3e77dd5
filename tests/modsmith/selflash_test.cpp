// Dialog 509: makers and devices, preselection, the way a choice comes back to the main dialog.
#include "tests/modsmith/modsmith_fixture.h"
#include "modsmith/resource.h"
#include "modsmith/selflashdlg.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace mstest;

namespace {

// The tree's order is kept, not sorted, because the order of the makers is itself under test.
QStringList MakerTexts(const QTreeWidget* tree)
{
    QStringList texts;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        texts << tree->topLevelItem(i)->text(0);
    return texts;
}

// An empty string stands for no selection, so comparing it with a maker's name fails without
// reading a missing item.
QString SelectedMaker(const QTreeWidget* tree)
{
    const auto items = tree->selectedItems();
    return items.isEmpty() ? QString() : items.front()->text(0);
}

QString SelectedDevice(const QListWidget* list)
{
    const auto items = list->selectedItems();
    return items.isEmpty() ? QString() : items.front()->text();
}

// Matches the shown text exactly. A missing maker is recorded as a failure here, and the null then
// stops ClickMaker at its assertion.
QTreeWidgetItem* MakerItem(QTreeWidget* tree, const QString& name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == name)
            return tree->topLevelItem(i);
    ADD_FAILURE() << "no maker " << name.toStdString();
    return nullptr;
}

// Clicks the centre of the item without scrolling, so the maker has to be in view. With twice set,
// the plain click goes first, because a Qt item view reports a double click only for the item that
// was last pressed.
void ClickMaker(QTreeWidget* tree, const QString& name, bool twice = false)
{
    QTreeWidgetItem* item = MakerItem(tree, name);
    ASSERT_NE(item, nullptr);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    if (twice)
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Rows follow the dialog's sorting, so tests look a title up instead of fixing its row. For an
// unknown title the -1 makes ClickRow fail, as item(-1) is null.
int RowOf(const QListWidget* list, const QString& text)
{
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            return i;
    return -1;
}

// Opens dialog 509 from the main dialog's picker button and runs the steps on it; the
// choice then arrives in the main dialog through the event loop.
void PickFlash(ModsmithRun& run, const std::function<void(CSelFlashDlg&, QTreeWidget*, QListWidget*)>& steps)
{
    // Set up before the click below, because that click does not return until the modal dialog has
    // closed.
    WhenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<CSelFlashDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->windowTitle(), "Select FlashROM");
        steps(*dlg, qobject_cast<QTreeWidget*>(FindById(dlg, IDC_MAKER)),
              qobject_cast<QListWidget*>(FindById(dlg, IDC_DEVICE)));
        if (dlg->isVisible())   // a step that left it open: give up
            dlg->reject();
    });
    QTest::mouseClick(run.Ctl<QPushButton>(IDC_SELECT_FLASH), Qt::LeftButton);
    // The choice is queued, not applied at once, so the event loop has to run again before a test
    // reads m_nFlash.
    QTest::qWait(0);
    QCoreApplication::processEvents();
}

// Goes through the button instead of calling accept, so the button's connection is tested as well.
void PressOk(CSelFlashDlg& dlg)
{
    QTest::mouseClick(qobject_cast<QPushButton*>(FindById(&dlg, IDOK)), Qt::LeftButton);
}

// A maker's place comes from the first device with its serial: device 0 brings Beta, 1 Alpha, 4
// the serial 1C and 6 On-Chip, while 2, 3 and 5 add no new node.
TEST(ModsmithSelFlash, MakersInOrderOfTheirFirstDeviceAndDevicesSorted)
{
    ModsmithRun run(StandardCatalogue(), "[Initialize]\r\nFROM_Flash=AA16\r\n", true);
    run.Show();
    PickFlash(run, [](CSelFlashDlg& dlg, QTreeWidget* tree, QListWidget* list) {
        // The serial without a maker record shows as its number.
        EXPECT_EQ(MakerTexts(tree), QStringList({"Beta", "Alpha", "Serial = [1c]", "On-Chip"}));
        // Beta's devices lie apart in the catalogue (0, 2, 3) and show sorted by title.
        EXPECT_EQ(SelectedMaker(tree), "Beta");
        EXPECT_EQ(ItemTexts(list), QStringList({"AA16", "MB29F400", "ZZ16"}));
        EXPECT_EQ(SelectedDevice(list), "AA16");
        // Device gives the catalogue number, 3, although AA16 stands in row 0 of the sorted list.
        EXPECT_EQ(dlg.Device(), 3);
        dlg.reject();
    });
    EXPECT_EQ(run.Dlg().State().m_nFlash, 3);
}

// T3CHIP is device 5 but row 1 under Alpha. Pressing OK without touching anything must give back
// 5, which shows that the row is turned into the catalogue number.
TEST(ModsmithSelFlash, PreselectsTheMakerAndDeviceWhereverSortingPutsIt)
{
    ModsmithRun run(StandardCatalogue(), "[Initialize]\r\nFROM_Flash=T3CHIP\r\n", true);
    run.Show();
    PickFlash(run, [](CSelFlashDlg& dlg, QTreeWidget* tree, QListWidget* list) {
        EXPECT_EQ(SelectedMaker(tree), "Alpha");
        EXPECT_EQ(ItemTexts(list), QStringList({"AT49F002", "T3CHIP"}));
        EXPECT_EQ(SelectedDevice(list), "T3CHIP");
        PressOk(dlg);
    });
    EXPECT_EQ(run.Dlg().State().m_nFlash, 5);
}

TEST(ModsmithSelFlash, OnChipDevicesAreOfferedUnderOnChipAndPreselected)
{
    // SH7145F is an on-chip device (index 7): it shares the "On-Chip" node with the chip of
    // the maker record of that name, and shows by its own title.
    ModsmithRun run(StandardCatalogue(), "[Initialize]\r\nFROM_Flash=SH7145F\r\n", true);
    run.Show();
    // On-chip devices are counted on after the seven chips, hence 7.
    EXPECT_EQ(run.Dlg().State().m_nFlash, 7);
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "SH7145F");
    PickFlash(run, [](CSelFlashDlg& dlg, QTreeWidget* tree, QListWidget* list) {
        EXPECT_EQ(MakerTexts(tree), QStringList({"Beta", "Alpha", "Serial = [1c]", "On-Chip"}));
        EXPECT_EQ(SelectedMaker(tree), "On-Chip");
        EXPECT_EQ(ItemTexts(list), QStringList({"OCX", "SH7145F"}));
        EXPECT_EQ(SelectedDevice(list), "SH7145F");
        // A click on a maker moves the selection to its first device by title. For Beta that is
        // AA16, number 3, and not MB29F400, number 0.
        ClickMaker(tree, "Beta");
        PressOk(dlg);
    });
    EXPECT_EQ(run.Dlg().State().m_nFlash, 3);
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "AA16");
}

// Without a maker record for serial 9, OCX falls under its number. On-chip devices are grouped by
// the list they come from and not by serial: SH7145F with 9 and SH7080 with 0 share one node.
TEST(ModsmithSelFlash, OnChipNodeOfItsOwnWhenNoMakerHasThatName)
{
    Catalogue cat = StandardCatalogue();
    cat.makers.pop_back();   // serial 9 now shows as its number
    // Becomes number 8, after seven chips and SH7145F at 7, yet sorts in front of SH7145F and is
    // therefore the one a click on the maker selects.
    cat.onChip.push_back({"SH7080", "2", "32", "64*4", 0x0});
    ModsmithRun run(cat);
    run.Show();
    PickFlash(run, [](CSelFlashDlg& dlg, QTreeWidget* tree, QListWidget* list) {
        EXPECT_EQ(MakerTexts(tree), QStringList({"Beta", "Alpha", "Serial = [1c]", "Serial = [9]", "On-Chip"}));
        ClickMaker(tree, "On-Chip");
        EXPECT_EQ(ItemTexts(list), QStringList({"SH7080", "SH7145F"}));
        EXPECT_EQ(SelectedDevice(list), "SH7080");
        PressOk(dlg);
    });
    EXPECT_EQ(run.Dlg().State().m_nFlash, 8);
}

// The bytes are written as escapes, so the CP932 input does not depend on the encoding of this
// source. The second byte of the device title is 5C, the same value as an ASCII backslash, so the
// title also covers a trail byte that looks like an escape character.
TEST(ModsmithSelFlash, MakerAndDeviceNamesOfAKitsCp932ListShowInJapanese)
{
    Catalogue cat = StandardCatalogue();
    cat.makers[0].name = "\x95\x78\x8E\x6D\x92\xCA";   // "富士通" as a Windows kit writes it
    cat.chips[1].title = "\x83\x5C\x83\x74\x83\x67";   // "ソフト"
    ModsmithRun run(cat);
    run.Show();
    PickFlash(run, [](CSelFlashDlg& dlg, QTreeWidget* tree, QListWidget* list) {
        EXPECT_EQ(MakerTexts(tree), QStringList({"Beta", QString::fromUtf8("富士通"), "Serial = [1c]", "On-Chip"}));
        ClickMaker(tree, QString::fromUtf8("富士通"));
        EXPECT_EQ(ItemTexts(list), QStringList({"T3CHIP", QString::fromUtf8("ソフト")}));
        // Row 1 is the renamed AT49F002, which stood in row 0 under its old title. Its number is
        // still 1: a title changes the sorting, not the number.
        ClickRow(list, 1);
        PressOk(dlg);
    });
    EXPECT_EQ(run.Dlg().State().m_nFlash, 1);
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), QString::fromUtf8("ソフト"));
}

// The two starts use separate folders, and the saved settings text is all that passes between
// them. Device 7 therefore has to come back through its stored title.
TEST(ModsmithSelFlash, ChosenOnChipDeviceSurvivesARestart)
{
    std::string saved;
    {
        ModsmithRun run;
        run.Show();
        PickFlash(run, [](CSelFlashDlg&, QTreeWidget* tree, QListWidget* list) {
            ClickMaker(tree, "On-Chip");
            ClickRow(list, RowOf(list, "SH7145F"));
            // ClickRow has just pressed this row, as the double click needs. The double click
            // accepts the dialog, so no OK follows.
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                               list->visualItemRect(list->item(RowOf(list, "SH7145F"))).center());
        });
        EXPECT_EQ(run.Dlg().State().m_nFlash, 7);
        EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "SH7145F");
        QTest::mouseClick(run.Ctl<QPushButton>(IDOK), Qt::LeftButton);   // Exit saves
        saved = zxtest::ReadText(run.IniPath());
    }
    EXPECT_NE(saved.find("FROM_Flash=SH7145F\r\n"), std::string::npos) << saved;
    ModsmithRun again(StandardCatalogue(), saved, true);
    again.Show();
    EXPECT_EQ(again.Dlg().State().m_nFlash, 7);
    EXPECT_EQ(again.Ctl<QLineEdit>(IDC_FLASH)->text(), "SH7145F");
    // A device with 32-bit access leaves a single bus entry, while the 8-bit AT49F002 offers
    // three.
    EXPECT_EQ(ComboTexts(again.Ctl<QComboBox>(IDC_BUS)), QStringList({"32"}));
}

TEST(ModsmithSelFlash, ClickingAnotherMakerSelectsItsFirstDeviceByTitle)
{
    ModsmithRun run;
    run.Show();
    // A sector is selected first to give the last two checks something to undo: after the change
    // of device the selection must be gone and Edit disabled.
    ClickRow(run.Ctl<QListWidget>(IDC_SECTORS), 0);
    PickFlash(run, [](CSelFlashDlg& dlg, QTreeWidget* tree, QListWidget* list) {
        EXPECT_EQ(SelectedDevice(list), "MB29F400");
        ClickMaker(tree, "Alpha");
        EXPECT_EQ(SelectedDevice(list), "AT49F002");
        EXPECT_EQ(dlg.Device(), 1);
        PressOk(dlg);
    });
    CModsmithDlg& main = run.Dlg();
    EXPECT_EQ(main.State().m_nFlash, 1);
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "AT49F002");
    EXPECT_EQ(ComboTexts(run.Ctl<QComboBox>(IDC_BUS)), QStringList({"8", "16(8 x 2)", "32(8 x 4)"}));
    // AT49F002 has the sectors 64*4, four of 64 KB, so the addresses step by 0x10000.
    EXPECT_EQ(ItemTexts(run.Ctl<QListWidget>(IDC_SECTORS)),
              QStringList({"00000000", "00010000", "00020000", "00030000"}));
    EXPECT_TRUE(SelectedRows(run.Ctl<QListWidget>(IDC_SECTORS)).empty());
    EXPECT_FALSE(run.Ctl<QPushButton>(IDC_EDIT)->isEnabled());
}

// The click moves the selection dialog's own Device to 2. Cancel must drop that, so the main
// dialog keeps its default, device 0.
TEST(ModsmithSelFlash, ClickingADeviceAndCancelLeavesTheMainDialogAlone)
{
    ModsmithRun run;
    run.Show();
    PickFlash(run, [](CSelFlashDlg& dlg, QTreeWidget*, QListWidget* list) {
        ClickRow(list, RowOf(list, "ZZ16"));
        EXPECT_EQ(dlg.Device(), 2);
        QTest::mouseClick(qobject_cast<QPushButton*>(FindById(&dlg, IDCANCEL)), Qt::LeftButton);
    });
    EXPECT_EQ(run.Dlg().State().m_nFlash, 0);
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "MB29F400");
}

TEST(ModsmithSelFlash, DoubleClickingADeviceChoosesIt)
{
    ModsmithRun run;
    run.Show();
    PickFlash(run, [](CSelFlashDlg&, QTreeWidget*, QListWidget* list) {
        QListWidgetItem* item = list->item(RowOf(list, "ZZ16"));
        const QPoint at = list->visualItemRect(item).center();
        // MB29F400 is preselected, so ZZ16 has to be pressed once before the double click counts.
        // If that did not accept the dialog, PickFlash would reject it and m_nFlash would stay 0.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    });
    EXPECT_EQ(run.Dlg().State().m_nFlash, 2);
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "ZZ16");
}

// A double click on On-Chip selects its first device by title, OCX, and accepts it. On Alpha it
// leaves the dialog open, which is why the same step can go on to the second maker.
TEST(ModsmithSelFlash, DoubleClickingTheOnChipMakerChoosesItsDeviceAndOtherMakersDoNot)
{
    ModsmithRun run;
    run.Show();
    PickFlash(run, [](CSelFlashDlg& dlg, QTreeWidget* tree, QListWidget* list) {
        ClickMaker(tree, "Alpha", true);
        EXPECT_TRUE(dlg.isVisible());
        ClickMaker(tree, "On-Chip", true);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(SelectedDevice(list), "OCX");
    });
    EXPECT_EQ(run.Dlg().State().m_nFlash, 6);
    EXPECT_EQ(ComboTexts(run.Ctl<QComboBox>(IDC_BUS)), QStringList({"32"}));
}

TEST(ModsmithSelFlash, KeyboardAloneChoosesADevice)
{
    ModsmithRun run;
    run.Show();
    // The picker button takes Space, the lists take arrows, Enter presses OK.
    QPushButton* picker = run.Ctl<QPushButton>(IDC_SELECT_FLASH);
    // PickFlash is not used, because it opens the dialog with the mouse.
    WhenModal([](QWidget* w) {
        auto* list = qobject_cast<QListWidget*>(FindById(w, IDC_DEVICE));
        list->setFocus();
        // MB29F400 is the default, so the list shows Beta's devices AA16, MB29F400 and ZZ16, and
        // End goes to the last of them.
        QTest::keyClick(list, Qt::Key_End);
        QTest::keyClick(list, Qt::Key_Return);
    });
    picker->setFocus();
    QTest::keyClick(picker, Qt::Key_Space);
    // The dialog has closed by now, but its choice is still queued and arrives with this call.
    QCoreApplication::processEvents();
    EXPECT_EQ(run.Dlg().State().m_nFlash, 2);   // ZZ16, last of Beta by title
}

TEST(ModsmithSelFlash, EnterOnTheFocusedCancelButtonCancels)
{
    ModsmithRun run;
    run.Show();
    PickFlash(run, [](CSelFlashDlg& dlg, QTreeWidget*, QListWidget* list) {
        ClickRow(list, RowOf(list, "ZZ16"));
        auto* cancel = qobject_cast<QPushButton*>(FindById(&dlg, IDCANCEL));
        cancel->setFocus();
        // Return on a focused button must press that button and not the default one. If OK were
        // pressed instead, ZZ16 would arrive and m_nFlash would become 2.
        QTest::keyClick(cancel, Qt::Key_Return);
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    });
    EXPECT_EQ(run.Dlg().State().m_nFlash, 0);
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "MB29F400");
}

TEST(ModsmithSelFlash, EveryDeviceOfALargeCatalogueCanBeChosen)
{
    Catalogue cat = StandardCatalogue();
    cat.chips.clear();
    char title[16];
    for (int i = 0; i <= 5200; ++i) {
        // Padding with zeros makes the text order equal the catalogue order, so the last row,
        // D05200, is also number 5200. Without it D999 would sort after D5200.
        std::snprintf(title, sizeof title, "D%05d", i);
        // Serial 4 puts each of them under Beta, so a single list has to hold 5201 rows.
        cat.chips.push_back({title, "1", "16", "64*2", 0x4});
    }
    ModsmithRun run(cat);
    ASSERT_TRUE(run.started) << run.error.Text();
    run.Show();
    PickFlash(run, [](CSelFlashDlg& dlg, QTreeWidget*, QListWidget* list) {
        ASSERT_EQ(list->count(), 5201);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End);
        EXPECT_EQ(SelectedDevice(list), "D05200");
        PressOk(dlg);
    });
    EXPECT_EQ(run.Dlg().State().m_nFlash, 5200);
    EXPECT_EQ(run.Ctl<QLineEdit>(IDC_FLASH)->text(), "D05200");
}

TEST(ModsmithSelFlash, ChoiceArrivesOnlyAfterTheSelectionDialogHasGone)
{
    ModsmithRun run;
    run.Show();
    // Starts as true so that the check at the end also fails if the handler below does not run.
    bool chosenWhileOpen = true;
    // Written out instead of calling PickFlash, which runs the event loop itself and would hide
    // the moment between the closing of the dialog and the arrival of the choice.
    WhenModal([&](QWidget* w) {
        auto& dlg = *qobject_cast<CSelFlashDlg*>(w);
        auto* list = qobject_cast<QListWidget*>(FindById(&dlg, IDC_DEVICE));
        ClickRow(list, RowOf(list, "ZZ16"));
        PressOk(dlg);
        // OK has been pressed, but the click that opened the dialog has not returned yet; the main
        // dialog must still hold device 0.
        chosenWhileOpen = run.Dlg().State().m_nFlash == 2;
    });
    QTest::mouseClick(run.Ctl<QPushButton>(IDC_SELECT_FLASH), Qt::LeftButton);
    EXPECT_EQ(run.Dlg().State().m_nFlash, 0);   // still queued
    QCoreApplication::processEvents();
    EXPECT_FALSE(chosenWhileOpen);
    EXPECT_EQ(run.Dlg().State().m_nFlash, 2);
}

} // namespace
