// The frame: menu 128 and its accelerators, the keys taken for nothing, the Size field's
// checks, Endian, and the close sequence.
#include "hexwright_fixture.h"

#include "common/qt/hexfield.h"
#include "hexwright/resource.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace hwtest;

namespace {

// One menu as "text=id" items, separators as "-".
QStringList MenuItems(const QMenu* menu)
{
    QStringList items;
    // The menu's own order is kept, and an action without a commandId property would show as "=0",
    // since an empty QVariant converts to 0.
    for (const QAction* a : menu->actions())
        items << (a->isSeparator() ? QStringLiteral("-")
                                   : a->text() + "=" + QString::number(a->property("commandId").toInt()));
    return items;
}

// Texts, ids and order are compared whole, so an item added, moved or renumbered fails here. The
// part of a text after the tab is the shortcut as the menu displays it; the keys themselves are
// checked in the accelerator test.
TEST(HexwrightFrame, MenuHoldsTheFiveMenusWithTheirCommands)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    QStringList titles;
    std::vector<QStringList> menus;
    for (QAction* a : run.Frame().menuBar()->actions()) {
        titles << a->text();
        menus.push_back(MenuItems(a->menu()));
    }
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Tools", "&Help"}));
    // Fatal on purpose: menus[0] to menus[4] are indexed below, and a shorter list would be read
    // past its end.
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_EQ(menus[0], (QStringList{"&Open...\tCtrl+O=57601", "&Merge...\tCtrl+M=32772", "&Save...\tCtrl+S=57603",
                                     "-", "Compare &with...=32814", "Close compar&e=32815", "-", "E&xit=57665"}));
    EXPECT_EQ(menus[1], (QStringList{"&Undo\tCtrl+Z=57643", "&Redo\tCtrl+Y=57644", "-", "Memory &fill...\tCtrl+F=32791", "-",
                                     "&Find...\tCtrl+Shift+F=32810", "Find &Next\tF3=32811",
                                     "Find &Previous\tShift+F3=32812", "-", "Next &difference\tF8=32816",
                                     "Pre&vious difference\tShift+F8=32817"}));
    // The run's folder holds no catalogue, so the Sector map item carries its reason in its text.
    // With a catalogue found, the same command reads "&Sector map...".
    EXPECT_EQ(menus[2],
              (QStringList{"&BYTE View=32775", "&WORD View=32777", "&LONG View=32779", "-", "Address &jump...\tCtrl+J=32781",
                           "-", "&Sector map... (no Modsmith catalogue)=32795", "-",
                           "Go to s&ymbol...\tCtrl+G=32796"}));
    EXPECT_EQ(menus[3], (QStringList{"&Checksum...=32813"}));
    EXPECT_EQ(menus[4], (QStringList{"&About ZNTX Binary Editor...=57664"}));
}

TEST(HexwrightFrame, AcceleratorTableTakesItsKeys)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    // The key lists are compared as lists, so order counts: where a command has two keys, the
    // Ctrl+letter form or Ctrl+Z comes first and the older alternative second.
    const std::vector<std::pair<int, QList<QKeySequence>>> table = {
        {ID_FILE_OPEN, {QKeySequence(Qt::CTRL | Qt::Key_O)}},
        {ID_FILE_MERGE, {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {ID_FILE_SAVE, {QKeySequence(Qt::CTRL | Qt::Key_S)}},
        {ID_EDIT_UNDO, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
        {ID_EDIT_REDO, {QKeySequence(Qt::CTRL | Qt::Key_Y)}},
        {ID_MEMORY_FILL, {QKeySequence(Qt::CTRL | Qt::Key_F)}},
        {ID_ADDRESS_JUMP, {QKeySequence(Qt::CTRL | Qt::Key_J)}},
        {ID_EDIT_FIND, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}},
        {ID_EDIT_FIND_NEXT, {QKeySequence(Qt::Key_F3)}},
        {ID_EDIT_FIND_PREV, {QKeySequence(Qt::SHIFT | Qt::Key_F3)}},
        {ID_EDIT_COPY, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
        {ID_EDIT_CUT, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
        {ID_EDIT_PASTE, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
        {ID_NEXT_PANE, {QKeySequence(Qt::Key_F6)}},
        {ID_PREV_PANE, {QKeySequence(Qt::SHIFT | Qt::Key_F6)}},
    };
    for (const auto& [id, keys] : table)
        EXPECT_EQ(run.Cmd(id)->shortcuts(), keys) << id;
}

// The constructor leaves the keyboard in the view, so each key below reaches it with shortcuts
// active. The last key shows the other side: Control alone does not stop a hex letter from being
// typed.
TEST(HexwrightFrame, TakenKeysDoNothingWhileControlStillTypesADigit)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    const std::vector<std::pair<int, Qt::KeyboardModifiers>> taken = {
        {Qt::Key_C, Qt::ControlModifier},   {Qt::Key_X, Qt::ControlModifier},   {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ShiftModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
        {Qt::Key_F6, Qt::NoModifier},       {Qt::Key_F6, Qt::ShiftModifier},
    };
    for (const auto& [key, mods] : taken)
        run.Key(key, mods);
    // An erased byte reads 0xFF. Had Ctrl+C been typed as the digit C, the high half would have
    // changed and the byte would be 0xCF.
    EXPECT_EQ(run.Bytes(0, 1), std::vector<uint8_t>{0xFF});
    EXPECT_EQ(run.View().CaretUnit(), 0);
    // The digit position is checked besides the unit, because one typed digit moves the caret only
    // within its byte.
    EXPECT_EQ(run.View().CaretDigit(), 0);
    EXPECT_FALSE(run.View().CanUndo());
    EXPECT_TRUE(run.View().hasFocus());

    // Control with a hex letter no accelerator takes types it.
    run.Key(Qt::Key_B, Qt::ControlModifier);
    // B replaces the high digit and the low F stays, which gives 0xBF.
    EXPECT_EQ(run.Bytes(0, 1), std::vector<uint8_t>{0xBF});
}

TEST(HexwrightFrame, MergeAndSaveTurnOnWithTheFirstTypedByte)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    EXPECT_FALSE(run.Cmd(ID_FILE_MERGE)->isEnabled());
    EXPECT_FALSE(run.Cmd(ID_FILE_SAVE)->isEnabled());
    EXPECT_FALSE(run.Cmd(ID_EDIT_UNDO)->isEnabled());
    // One digit is enough: 5 over the erased 0xFF gives 0x5F, which already counts as data and as
    // a step to undo.
    run.Type("5");
    EXPECT_TRUE(run.Cmd(ID_FILE_MERGE)->isEnabled());
    EXPECT_TRUE(run.Cmd(ID_FILE_SAVE)->isEnabled());
    EXPECT_TRUE(run.Cmd(ID_EDIT_UNDO)->isEnabled());
    // Undoing the byte keeps the data range: the image still holds data.
    run.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(run.Bytes(0, 1), std::vector<uint8_t>{0xFF});
    EXPECT_TRUE(run.Cmd(ID_FILE_SAVE)->isEnabled());
    EXPECT_FALSE(run.Cmd(ID_EDIT_UNDO)->isEnabled());
    // The undone step has moved to Redo, while Save above stays enabled although the byte is back
    // at 0xFF.
    EXPECT_TRUE(run.Cmd(ID_EDIT_REDO)->isEnabled());
}

// One step in a sequence, not a case on its own: in a refused entry, shown and viewSize repeat
// those of the last accepted entry before it.
struct SizeEntry {
    const char* typed;
    bool accepted;
    const char* shown;   // the field afterwards
    int32_t viewSize;
};

TEST(HexwrightFrame, SizeFieldAcceptsTheRangeAndBringsBackTheLastSizeOtherwise)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    // Both limits are accepted and their outer neighbours, 0x3FF and 0x8000001, are refused. The
    // refusals after 400 must bring back 00000400 and the empty one after 8000000 must bring back
    // 08000000, so reordering the rows changes what they expect.
    const SizeEntry entries[] = {
        {"400", true, "00000400", 0x400},       {"3FF", false, "00000400", 0x400},
        {"8000001", false, "00000400", 0x400},  {"8000000", true, "08000000", 0x08000000},
        {"", false, "08000000", 0x08000000},    {"20000", true, "00020000", 0x20000},
    };
    auto* field = run.Ctl<zx::CHexField>(IDC_SIZE);
    for (const SizeEntry& e : entries) {
        // Created anew for each entry, so that the log holds only the boxes this Size caused.
        BoxLog log;
        run.EnterSize(e.typed);
        if (e.accepted) {
            EXPECT_TRUE(log.boxes.empty()) << e.typed;
        } else {
            // Fatal, because the next line reads boxes[0], which exists only if exactly this one
            // text was logged.
            ASSERT_EQ(log.Texts(), QStringList{"Please input data from 0x00000400 to 0x08000000."}) << e.typed;
            EXPECT_EQ(log.boxes[0].icon, QMessageBox::Warning);
            // After a refusal the restored text is selected as a whole, so the next typing
            // replaces it.
            EXPECT_EQ(field->selectedText(), e.shown) << e.typed;
        }
        EXPECT_EQ(field->text(), e.shown) << e.typed;
        EXPECT_EQ(run.View().ImageSize(), e.viewSize) << e.typed;
        // Enter applies the Size where it is: the field keeps the keyboard.
        EXPECT_TRUE(field->hasFocus()) << e.typed;
    }
}

// The keypad's Enter applies the Size as Return does, a refused one included.
TEST(HexwrightFrame, TheKeypadsEnterAppliesTheSize)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    auto* field = run.Ctl<zx::CHexField>(IDC_SIZE);
    // The second entry depends on the first: 3FF is refused and the field returns to the 400 just
    // applied, not to the starting size.
    for (const SizeEntry& e : {SizeEntry{"400", true, "00000400", 0x400}, SizeEntry{"3FF", false, "00000400", 0x400}}) {
        BoxLog log;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, e.typed);
        // Qt reports the keypad's key as Key_Enter and the main one as Key_Return. EnterSize sends
        // Key_Return, so this test has to type by hand.
        QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(log.boxes.size(), e.accepted ? 0u : 1u) << e.typed;
        EXPECT_EQ(field->text(), e.shown) << e.typed;
        EXPECT_EQ(run.View().ImageSize(), e.viewSize) << e.typed;
        EXPECT_TRUE(field->hasFocus()) << e.typed;
    }
}

TEST(HexwrightFrame, SizeFieldRefusesAnythingButEightHexDigits)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    auto* field = run.Ctl<zx::CHexField>(IDC_SIZE);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "1234abcd");
    // The 9 is a valid hex digit and can be refused only as a ninth one; the G is no hex digit at
    // all.
    QTest::keyClicks(field, "9G");
    EXPECT_EQ(field->text(), "1234abcd");
    // The parameter follows the text as it is typed, even to a value above the 0x08000000 limit,
    // because the range is checked only when the Size is applied.
    EXPECT_EQ(run.Frame().Params().m_dwSize, 0x1234abcdu);
    // Not applied until the field is left or Enter is pressed.
    EXPECT_EQ(run.View().ImageSize(), 0x20000);
}

TEST(HexwrightFrame, SizeFieldKeepsItsOwnPaste)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    QApplication::clipboard()->setText("4000");
    auto* field = run.Ctl<zx::CHexField>(IDC_SIZE);
    field->setFocus();
    field->selectAll();
    // Ctrl+V is also an accelerator of the frame. With the focus in the field, the key must still
    // paste there.
    run.Key(Qt::Key_V, Qt::ControlModifier);
    // The text is not padded to eight digits, since the Size has not been applied yet.
    EXPECT_EQ(field->text(), "4000");
    // Text that is no Size is refused whole.
    QApplication::clipboard()->setText("xyz");
    // With everything selected, a paste that let even an empty remainder through would wipe out
    // the 4000.
    field->selectAll();
    run.Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "4000");
}

TEST(HexwrightFrame, LeavingTheSizeFieldAppliesItAgainAndBringsTheViewBack)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.Key(Qt::Key_PageDown);
    run.Key(Qt::Key_PageDown);
    // Two pages move the caret 512 bytes, 256 for each key.
    ASSERT_EQ(run.View().CaretUnit(), 512);
    // The view has to be scrolled first, or the checks for row 0 at the end would pass without
    // anything having happened.
    ASSERT_GT(run.View().TopRow(), 0);
    // The field gains and loses the focus with its text unedited; applying the unchanged Size is
    // what sends caret and scroll position back to the start.
    run.Ctl<zx::CHexField>(IDC_SIZE)->setFocus();
    run.View().setFocus();
    EXPECT_EQ(run.View().TopRow(), 0);
    EXPECT_EQ(run.View().CaretUnit(), 0);
    EXPECT_EQ(run.View().verticalScrollBar()->value(), 0);
}

TEST(HexwrightFrame, GrowingErasesTheNewPartAndRegrowingShowsTheKeptBytes)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    // 0x1000 lies beyond the 0x400 size set next, so these bytes are outside the image until it
    // grows again.
    run.Fill(0x1000, {0x22, 0x33});
    run.EnterSize("400");
    EXPECT_EQ(run.View().ImageSize(), 0x400);
    run.EnterSize("20000");
    EXPECT_EQ(run.Bytes(0x1000, 2), (std::vector<uint8_t>{0x22, 0x33}));
    // The last byte of the 0x20000 image, right at the edge where growing starts to erase.
    run.Fill(0x1FFFF, {0x44});
    run.EnterSize("40000");
    const std::vector<uint8_t> grown = run.Bytes(0x20000, 0x20000);
    // All 0x20000 new bytes, 0x20000 to 0x3FFFF, must read as erased, while the byte just before
    // them keeps its 0x44.
    EXPECT_EQ(std::count(grown.begin(), grown.end(), 0xFF), 0x20000);
    EXPECT_EQ(run.Bytes(0x1FFFF, 1), std::vector<uint8_t>{0x44});
}

TEST(HexwrightFrame, EndianChangesWordAndLongRowsButNotByteRows)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.Fill(0, {0x12, 0x34, 0x56, 0x78});
    auto* endian = run.Ctl<QComboBox>(IDC_ENDIAN);
    // Each call repaints, so it sees the current mode. The 21 characters are two spaces, eight
    // address digits, two spaces and nine characters of data, enough for two WORDs or one LONG
    // with its trailing space.
    const auto rowStart = [&run] { return run.PaintedRows().at(0).substr(0, 21); };
    const std::string byteRow = rowStart();
    endian->setCurrentIndex(1);
    EXPECT_EQ(rowStart(), byteRow);
    run.Cmd(ID_VIEW_WORD)->trigger();
    // Index 1 swaps the bytes within each unit: 12 34 is shown as 3412 and 56 78 as 7856.
    EXPECT_EQ(rowStart(), "  00000000  3412 7856");
    endian->setFocus();
    // Up goes from index 1 to index 0, so the keyboard must change the display just as
    // setCurrentIndex does.
    QTest::keyClick(endian, Qt::Key_Up);
    EXPECT_EQ(endian->currentText(), "Big");
    EXPECT_EQ(rowStart(), "  00000000  1234 5678");
    run.Cmd(ID_VIEW_LONG)->trigger();
    EXPECT_EQ(rowStart(), "  00000000  12345678 ");
    QTest::keyClick(endian, Qt::Key_Down);
    // The whole four-byte unit is reversed, 12 34 56 78 to 78563412, not each half of it.
    EXPECT_EQ(rowStart(), "  00000000  78563412 ");
    // Only the display changed.
    EXPECT_EQ(run.Bytes(0, 4), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78}));
}

TEST(HexwrightFrame, CloseChecksTheSizeThenWritesSettingsBeforeAsking)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    auto* field = run.Ctl<zx::CHexField>(IDC_SIZE);
    field->setFocus();
    field->selectAll();
    // 0x3 is below the lower limit and is left in the field without Enter, so the close itself has
    // to check it.
    QTest::keyClicks(field, "3");
    {
        BoxLog log;
        run.Frame().close();
        EXPECT_EQ(log.Texts(), QStringList{"Please input data from 0x00000400 to 0x08000000."});
        EXPECT_TRUE(run.Frame().isVisible());
        // The refused Size ends the close early: no settings are written, and the quit question is
        // missing from the log above.
        EXPECT_EQ(zxtest::ReadText(run.IniPath()), "");
        EXPECT_EQ(field->text(), "00020000");
    }
    field->selectAll();
    QTest::keyClicks(field, "1000");
    run.Ctl<QComboBox>(IDC_ENDIAN)->setCurrentIndex(1);
    {
        // Cancel keeps the frame open, which lets the test see that the settings were already
        // written when the question came.
        BoxLog log(QMessageBox::Cancel);
        run.Frame().close();
        EXPECT_EQ(log.Texts(), QStringList{"Okay to quit this application ?"});
        EXPECT_TRUE(run.Frame().isVisible());
        EXPECT_EQ(zxtest::ReadText(run.IniPath()), SettingsText("00001000", "0100000001", run.Dir()));
        // 1000 was typed without Enter; the close applied it, and so the field shows it padded.
        EXPECT_EQ(field->text(), "00001000");
    }
    {
        BoxLog log(QMessageBox::Ok);
        // The exit command asks the same question as closing the frame, and only the answer Ok
        // hides the window.
        run.Cmd(ID_APP_EXIT)->trigger();
        EXPECT_EQ(log.Texts(), QStringList{"Okay to quit this application ?"});
        EXPECT_FALSE(run.Frame().isVisible());
    }
}

} // namespace
