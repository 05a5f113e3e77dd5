// The hex view: rows as painted in every width and byte order, the scroll model, keys,
// typing with undo and redo, width switching and clicks.
#include "hexwright_fixture.h"

#include "hexwright/resource.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace hwtest;

namespace {

// The bytes 0x30..0x3F at offset 0x10.
void FillExampleRow(HexwrightRun& run)
{
    std::vector<uint8_t> row;
    for (uint8_t b = 0x30; b <= 0x3F; ++b)
        row.push_back(b);
    // At 16 bytes to a row, offset 0x10 is the start of row 1, which is why the row test compares
    // rows[1].
    run.Fill(0x10, row);
}

void SetEndian(HexwrightRun& run, int endian)
{
    // Index 0 is Big and 1 is Little. Choosing the index that is already current emits no change
    // signal in Qt.
    run.Ctl<QComboBox>(IDC_ENDIAN)->setCurrentIndex(endian);
}

void SetWidth(HexwrightRun& run, int width)
{
    // The order must match the numeric values of the view's width, which the assertion below
    // compares: 0 for bytes, 1 for words, 2 for longs. A failed assertion leaves only this helper,
    // and the calling test runs on.
    const int ids[] = {ID_VIEW_BYTE, ID_VIEW_WORD, ID_VIEW_LONG};
    run.Cmd(ids[width])->trigger();
    ASSERT_EQ(static_cast<int>(run.View().ViewWidth()), width);
}

// Whether the unit's cells hold pure red pixels as painted.
bool UnitPaintedRed(HexwrightRun& run, int row, int unitInRow)
{
    run.PaintedRows();
    const QImage shot = run.View().viewport()->grab().toImage();
    const zx::CHexLayout& l = run.View().Layout();
    // The width doubles as a shift: a unit holds 1 << shift bytes, so 1, 2 or 4.
    const int shift = static_cast<int>(run.View().ViewWidth());
    const int left = l.UnitLeft(unitInRow, shift);
    // One character width is taken off to leave out the blank after the unit. In the byte view a
    // unit spans three cells, two digits and a blank, so two cells are searched.
    const QRect cells(left, row * l.m_nRowHeight, l.UnitPixels(shift) - l.m_nCharWidth, l.m_nRowHeight);
    // QRect's bottom() and right() are the last pixels inside the rectangle, hence the inclusive
    // comparisons.
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x)
            if (shot.pixelColor(x, y) == QColor(255, 0, 0))
                return true;
    return false;
}

// Resizes the frame so that the view shows exactly rows whole rows.
void ShowRows(HexwrightRun& run, int rows)
{
    const int rowH = run.View().Layout().m_nRowHeight;
    // The target height has half a row to spare, so that a few pixels either way do not change the
    // count of whole rows. With rows 16 pixels high, 30 rows ask for 488 pixels. The frame then
    // grows or shrinks by the difference between that and the present viewport height.
    const int extra = rows * rowH + rowH / 2 - run.View().viewport()->height();
    run.Frame().resize(run.Frame().width(), run.Frame().height() + extra);
    // The layout must have passed the new height on to the viewport before the visible rows are
    // counted.
    QApplication::processEvents();
    ASSERT_EQ(run.View().VisibleRows(), rows);
}

// width and endian are the numbers SetWidth and SetEndian take; text is the entire painted row,
// with its leading and trailing blanks.
struct RowCase {
    int width;
    int endian;
    const char* text;
};

class HexwrightRowText : public ::testing::TestWithParam<RowCase> {};

TEST_P(HexwrightRowText, RowIsPaintedAsFormatted)
{
    const RowCase& c = GetParam();
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    FillExampleRow(run);
    SetEndian(run, c.endian);
    SetWidth(run, c.width);
    const std::vector<std::string> rows = run.PaintedRows();
    ASSERT_GT(rows.size(), 2u);
    EXPECT_EQ(rows[1], c.text);
    EXPECT_EQ(rows[0].substr(0, 12), "  00000000  ");
    // The row width stays the BYTE view's 81 cells in every width.
    EXPECT_EQ(run.View().Layout().m_nRowWidth / 81, run.View().Layout().m_nCharWidth);
}

// Little endian reverses the bytes within each unit, in the character column as well: as a long,
// 30 31 32 33 reads 33323130 and its characters 3210. Single bytes have no order, so the first two
// rows are equal.
INSTANTIATE_TEST_SUITE_P(
    Views, HexwrightRowText,
    ::testing::Values(
        RowCase{0, 0, "  00000010  30 31 32 33 34 35 36 37  38 39 3A 3B 3C 3D 3E 3F   0123456789:;<=>?  "},
        RowCase{0, 1, "  00000010  30 31 32 33 34 35 36 37  38 39 3A 3B 3C 3D 3E 3F   0123456789:;<=>?  "},
        RowCase{1, 0, "  00000010  3031 3233 3435 3637  3839 3A3B 3C3D 3E3F   0123456789:;<=>?  "},
        RowCase{1, 1, "  00000010  3130 3332 3534 3736  3938 3B3A 3D3C 3F3E   1032547698;:=<?>  "},
        RowCase{2, 0, "  00000010  30313233 34353637  38393A3B 3C3D3E3F   0123456789:;<=>?  "},
        RowCase{2, 1, "  00000010  33323130 37363534  3B3A3938 3F3E3D3C   32107654;:98?>=<  "}));

TEST(HexwrightView, CharacterColumnKeepsKatakanaAndDotsTheRest)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    // The values sit on both sides of each edge of the printable ranges: 1F and 20, 7E and 7F, A0
    // and A1, DF and E0.
    run.Fill(0, {0x00, 0x1F, 0x20, 0x7E, 0x7F, 0xA0, 0xA1, 0xB1, 0xDF, 0xE0, 0xFF});
    const std::string row = run.PaintedRows().at(0);
    // The character column starts at cell 63. Of the seven closing dots, two stand for E0 and FF
    // and five for the erased bytes that fill up the row.
    EXPECT_EQ(row.substr(63, 16), std::string("..\x20~..\xA1\xB1\xDF") + ".......");
}

struct ScrollCase {
    const char* size;
    int32_t scale;
    int32_t total;
};

TEST(HexwrightView, ScrollTotalsKeepEverySizeWithinTheBar)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    // Sizes are in hex. 0x400 bytes are 64 rows, giving a total of 63. The three largest sizes
    // share the total 16399, which less the page step of 16 is a maximum of 16383. The scale takes
    // up the growth: 0x80000 bytes are 32768 rows, and 32768 / 16384 = 2.
    const ScrollCase cases[] = {{"400", 1, 63}, {"40000", 1, 16383}, {"40010", 1, 16399}, {"80000", 2, 16399},
                                {"8000000", 512, 16399}};
    for (const ScrollCase& c : cases) {
        run.EnterSize(c.size);
        const QScrollBar* bar = run.View().verticalScrollBar();
        EXPECT_EQ(run.View().ScrollScale(), c.scale) << c.size;
        EXPECT_EQ(bar->maximum() + bar->pageStep(), c.total) << c.size;
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->pageStep(), 16);
    }
}

TEST(HexwrightView, ThumbPositionsOfASixtyFourRowImageInThirtyRows)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.EnterSize("400");
    run.FocusView();
    ShowRows(run, 30);
    QScrollBar* bar = run.View().verticalScrollBar();
    EXPECT_EQ(bar->maximum(), 47);
    // Up to position 19 the thumb position is the top row itself; position 19 shows address 19 *
    // 16 = 0x130.
    for (int p : {0, 7, 19}) {
        bar->setSliderPosition(p);
        EXPECT_EQ(run.View().TopRow(), p) << p;
        EXPECT_EQ(run.PaintedRows().at(0).substr(2, 8), QString("%1").arg(p * 16, 8, 16, QChar('0')).toUpper().toStdString());
    }
    // From position 20 on the view shows the last page. Its top row is 64 - 30 = 34, so window row
    // 29 is image row 63, at address 0x3F0.
    for (int p : {20, 33, 47}) {
        bar->setSliderPosition(p);
        EXPECT_EQ(run.View().TopRow(), 34) << p;
        const std::vector<std::string> rows = run.PaintedRows();
        EXPECT_EQ(rows.at(29).substr(2, 8), "000003F0") << p;
    }
    bar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(run.View().TopRow(), 0);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(run.View().TopRow(), 16);
    // Page and line steps count from the current top row, not from the thumb mapping above: 32 and
    // 33 are reached here, although dragging to position 33 gives 34.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(run.View().TopRow(), 32);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // The third step has nowhere to go: 32 becomes 33, then 34, and stays there.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(run.View().TopRow(), 34);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(run.View().TopRow(), 33);
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(run.View().TopRow(), 34);
}

TEST(HexwrightView, AShortImagePaintsDownToItsEndAndNeverScrolls)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.EnterSize("400");
    run.FocusView();
    // 70 rows of space for an image of 64 leaves the window rows from 64 on empty.
    ShowRows(run, 70);
    const std::vector<std::string> rows = run.PaintedRows();
    EXPECT_EQ(rows.at(63).substr(2, 8), "000003F0");
    EXPECT_TRUE(rows.at(64).empty());
    QScrollBar* bar = run.View().verticalScrollBar();
    for (auto action : {QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderPageStepAdd,
                        QAbstractSlider::SliderToMaximum, QAbstractSlider::SliderMove}) {
        bar->triggerAction(action);
        EXPECT_EQ(run.View().TopRow(), 0) << action;
    }
    // Position 40 is within the bar's maximum of 47, so it is the view, not the bar, that holds
    // the top row at 0.
    bar->setSliderPosition(40);
    EXPECT_EQ(run.View().TopRow(), 0);
    // A click below the last row takes the last unit.
    const zx::CHexLayout& l = run.View().Layout();
    QTest::mouseClick(run.View().viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(l.UnitLeft(3, 0) + l.m_nCharWidth, 66 * l.m_nRowHeight + 2));
    // Column 3 of the last row would be unit 1011; getting 1023 shows that the column does not
    // count below the image.
    EXPECT_EQ(run.View().CaretUnit(), 1023);
}

TEST(HexwrightView, TheWheelScrollsNothing)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.Key(Qt::Key_PageDown);
    run.Key(Qt::Key_PageDown);
    const int32_t top = run.View().TopRow();
    // The viewport and the scroll bar each receive their own wheel events, so both are tried, with
    // one notch downwards.
    for (QWidget* target : {static_cast<QWidget*>(run.View().viewport()),
                            static_cast<QWidget*>(run.View().verticalScrollBar())}) {
        const QPointF at(5, 5);
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        EXPECT_EQ(run.View().TopRow(), top);
        EXPECT_EQ(run.View().CaretUnit(), 512);
    }
}

struct KeyCase {
    const char* name;
    int32_t from;
    int key;
    Qt::KeyboardModifiers mods;
    int32_t to;
};

TEST(HexwrightView, KeyTableInTheByteView)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.EnterSize("400");
    run.FocusView();
    // A page is 16 rows of 16 units, so 256. Targets outside the image are cut to its ends: 1000 +
    // 256 becomes 1023, and Up from 5 goes to 0 instead of staying put. Ctrl+Left and Ctrl+Right
    // act within the row, as Home and End do.
    const KeyCase cases[] = {
        {"Ctrl+Home", 100, Qt::Key_Home, Qt::ControlModifier, 0},
        {"Ctrl+End", 100, Qt::Key_End, Qt::ControlModifier, 1023},
        {"End", 17, Qt::Key_End, Qt::NoModifier, 31},
        {"Home", 17, Qt::Key_Home, Qt::NoModifier, 16},
        {"Page Down", 0, Qt::Key_PageDown, Qt::NoModifier, 256},
        {"Ctrl+Page Down", 0, Qt::Key_PageDown, Qt::ControlModifier, 256},
        {"Page Down at the end", 1000, Qt::Key_PageDown, Qt::NoModifier, 1023},
        {"Page Up", 300, Qt::Key_PageUp, Qt::NoModifier, 44},
        {"Up at the top", 5, Qt::Key_Up, Qt::NoModifier, 0},
        {"Down", 5, Qt::Key_Down, Qt::NoModifier, 21},
        {"Left at 0", 0, Qt::Key_Left, Qt::NoModifier, 0},
        {"Right", 7, Qt::Key_Right, Qt::NoModifier, 8},
        {"Right at the end", 1023, Qt::Key_Right, Qt::NoModifier, 1023},
        {"Ctrl+Left", 17, Qt::Key_Left, Qt::ControlModifier, 16},
        {"Ctrl+Right", 17, Qt::Key_Right, Qt::ControlModifier, 31},
        {"other key", 17, Qt::Key_G, Qt::NoModifier, 17},
    };
    for (const KeyCase& c : cases) {
        // Each case sets its own starting unit, so no case depends on where the one before it
        // ended.
        run.View().MoveCaret(c.from, false, false);
        run.Key(c.key, c.mods);
        EXPECT_EQ(run.View().CaretUnit(), c.to) << c.name;
        // The caret's row is always in the window.
        const int32_t row = c.to / 16;
        EXPECT_GE(row, run.View().TopRow()) << c.name;
        EXPECT_LT(row, run.View().TopRow() + run.View().VisibleRows()) << c.name;
    }
}

// Every hex digit key types its value into either nibble, E and F included, and the keypad's
// digits as the number row's; a digit with Alt held belongs to the menu and types nothing.
TEST(HexwrightView, EveryDigitKeyTypesItsValueButNotWithAlt)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    const int keys[16] = {Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6, Qt::Key_7,
                          Qt::Key_8, Qt::Key_9, Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_D, Qt::Key_E, Qt::Key_F};
    std::vector<uint8_t> expected;
    for (int v = 0; v < 16; ++v) {
        run.Key(keys[v]);
        // Pairing v with 15 - v puts every digit into the high nibble once and the low nibble
        // once; v = 3 types 3 and C and makes 0x3C.
        run.Key(keys[15 - v]);
        expected.push_back(static_cast<uint8_t>(v << 4 | (15 - v)));
    }
    EXPECT_EQ(run.Bytes(0, 16), expected);
    EXPECT_EQ(run.View().CaretUnit(), 16);

    run.Key(Qt::Key_7, Qt::KeypadModifier);
    run.Key(Qt::Key_0, Qt::KeypadModifier);
    EXPECT_EQ(run.Bytes(16, 1), std::vector<uint8_t>{0x70});

    // The depth is kept so that a digit with Alt that wrote the same value, but still recorded a
    // step, would be noticed.
    const size_t depth = run.View().History().UndoDepth();
    for (int key : {Qt::Key_0, Qt::Key_5, Qt::Key_9})
        run.Key(key, Qt::AltModifier);
    EXPECT_EQ(run.Bytes(17, 1), std::vector<uint8_t>{0xFF});
    EXPECT_EQ(run.View().CaretUnit(), 17);
    EXPECT_EQ(run.View().CaretDigit(), 0);
    EXPECT_EQ(run.View().History().UndoDepth(), depth);
}

TEST(HexwrightView, TypingUndoAndRedoInTheByteView)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    // One digit changes only the high nibble, so the erased FF becomes 1F and the caret stays on
    // the unit, at its second digit.
    run.Type("1");
    EXPECT_EQ(run.Bytes(0, 1), std::vector<uint8_t>{0x1F});
    EXPECT_EQ(run.View().CaretUnit(), 0);
    EXPECT_EQ(run.View().CaretDigit(), 1);
    run.Type("2");
    EXPECT_EQ(run.Bytes(0, 1), std::vector<uint8_t>{0x12});
    EXPECT_EQ(run.View().CaretUnit(), 1);
    EXPECT_EQ(run.View().CaretDigit(), 0);
    EXPECT_TRUE(UnitPaintedRed(run, 0, 0));
    EXPECT_FALSE(UnitPaintedRed(run, 0, 1));

    // The caret is moved away first, so that finding it at unit 0 afterwards shows that the undo
    // brought it back.
    run.View().MoveCaret(40, false, false);
    run.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(run.Bytes(0, 1), std::vector<uint8_t>{0x1F});
    EXPECT_EQ(run.View().CaretUnit(), 0);
    // Alt+Backspace undoes as well. Each digit is a step of its own: the first undo took back the
    // 2, and this one takes back the 1 and empties the undo stack.
    run.Key(Qt::Key_Backspace, Qt::AltModifier);
    EXPECT_EQ(run.Bytes(0, 1), std::vector<uint8_t>{0xFF});
    EXPECT_EQ(run.View().CaretUnit(), 0);
    EXPECT_EQ(run.View().CaretDigit(), 0);
    EXPECT_FALSE(run.Cmd(ID_EDIT_UNDO)->isEnabled());
    // Undone bytes stay red.
    EXPECT_TRUE(UnitPaintedRed(run, 0, 0));

    run.Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(run.Bytes(0, 1), std::vector<uint8_t>{0x1F});
    // Only the 1 has been redone; the 2 is still waiting, so the command stays enabled.
    EXPECT_TRUE(run.Cmd(ID_EDIT_REDO)->isEnabled());
    // Typing after an undo empties the redo stack.
    run.View().MoveCaret(5, false, false);
    run.Type("7");
    EXPECT_FALSE(run.Cmd(ID_EDIT_REDO)->isEnabled());
    run.Key(Qt::Key_Y, Qt::ControlModifier);
    // A redo that still held the 2 would have made this 0x12.
    EXPECT_EQ(run.Bytes(0, 1), std::vector<uint8_t>{0x1F});
}

TEST(HexwrightView, UndoScrollsToAStepOutsideTheWindow)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.Type("A");
    for (int i = 0; i < 10; ++i)
        run.Key(Qt::Key_PageDown);
    // The test means nothing unless the window has really left row 0, so this is asserted before
    // the undo.
    ASSERT_GT(run.View().TopRow(), 0);
    run.Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(run.View().TopRow(), 0);
    EXPECT_EQ(run.View().CaretUnit(), 0);
}

TEST(HexwrightView, WordLittleTypesTheDisplayedBytes)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.Fill(0x10, {0x34, 0x12});
    SetEndian(run, 1);
    SetWidth(run, 1);
    run.FocusView();
    EXPECT_EQ(run.PaintedRows().at(1).substr(12, 4), "1234");
    // Word unit 8 is byte offset 8 * 2 = 0x10.
    run.View().MoveCaret(8, false, false);
    run.Type("AB");
    // The first two digits belong to the high byte of the displayed word, which little endian
    // keeps at the second address, 0x11.
    EXPECT_EQ(run.Bytes(0x10, 2), (std::vector<uint8_t>{0x34, 0xAB}));
    run.Type("CD");
    EXPECT_EQ(run.Bytes(0x10, 2), (std::vector<uint8_t>{0xCD, 0xAB}));
    EXPECT_EQ(run.PaintedRows().at(1).substr(12, 4), "ABCD");
    EXPECT_EQ(run.View().CaretUnit(), 9);
    EXPECT_TRUE(UnitPaintedRed(run, 1, 0));
    EXPECT_FALSE(UnitPaintedRed(run, 1, 1));
}

TEST(HexwrightView, LongDigitsLandTwoByTwoInEitherOrder)
{
    for (int endian : {0, 1}) {
        // A fresh run for each order starts again from an erased image.
        HexwrightRun run;
        ASSERT_TRUE(run.started);
        SetEndian(run, endian);
        SetWidth(run, 2);
        run.FocusView();
        run.View().MoveCaret(5, false, false);
        run.Type("12345678");
        const std::vector<uint8_t> expected =
            endian == 0 ? std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78} : std::vector<uint8_t>{0x78, 0x56, 0x34, 0x12};
        // Long unit 5 begins at byte 5 * 4 = 20. Eight digits fill it, and the caret moves on to
        // unit 6.
        EXPECT_EQ(run.Bytes(20, 4), expected) << endian;
        EXPECT_EQ(run.View().CaretUnit(), 6);
    }
}

TEST(HexwrightView, DigitsAtTheLastUnitOvertypeItAgain)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.EnterSize("400");
    run.FocusView();
    run.Key(Qt::Key_End, Qt::ControlModifier);
    run.Type("123");
    // 1 and 2 make 0x12. The caret cannot advance, so it returns to the first digit of the same
    // unit, where the 3 replaces the 1.
    EXPECT_EQ(run.Bytes(0x3FF, 1), std::vector<uint8_t>{0x32});
    EXPECT_EQ(run.View().CaretUnit(), 1023);
    EXPECT_EQ(run.View().CaretDigit(), 1);
}

TEST(HexwrightView, WidthSwitchRescalesTheCaretAndChecksTheCommand)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    SetWidth(run, 2);
    run.FocusView();
    run.View().MoveCaret(3, false, false);
    // This digit leaves the caret in the middle of a unit, so the switch below must also set the
    // digit back to 0. The unit is rescaled by the byte offset: 3 * 4 = 12.
    run.Type("1");
    SetWidth(run, 0);
    EXPECT_EQ(run.View().CaretUnit(), 12);
    EXPECT_EQ(run.View().CaretDigit(), 0);
    EXPECT_TRUE(run.Cmd(ID_VIEW_BYTE)->isChecked());
    EXPECT_FALSE(run.Cmd(ID_VIEW_LONG)->isChecked());
    SetWidth(run, 2);
    EXPECT_EQ(run.View().CaretUnit(), 3);
    // The current width again changes nothing and stays checked.
    run.Cmd(ID_VIEW_LONG)->trigger();
    EXPECT_TRUE(run.Cmd(ID_VIEW_LONG)->isChecked());
    EXPECT_EQ(run.View().CaretUnit(), 3);
}

TEST(HexwrightView, WidthSwitchKeepsTheCaretInsideAnOddSizedImage)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    // 0x402 bytes hold 256 whole longs with two bytes left over.
    run.EnterSize("402");
    run.FocusView();
    run.Key(Qt::Key_End, Qt::ControlModifier);
    ASSERT_EQ(run.View().CaretUnit(), 0x401);
    SetWidth(run, 2);
    // Byte 0x401 would fall in long 0x100, which is only partly inside the image, so the caret is
    // held at the last whole long, 0xFF, at offset 0x3FC.
    EXPECT_EQ(run.View().CaretUnit(), 0xFF);
    run.Type("12345678");
    EXPECT_EQ(run.Bytes(0x3FC, 4), (std::vector<uint8_t>{0x12, 0x34, 0x56, 0x78}));
}

TEST(HexwrightView, ClicksOnUnitsMoveTheCaretAndElsewhereNothing)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.View().MoveCaret(7, false, false);
    const zx::CHexLayout& l = run.View().Layout();
    const int cw = l.m_nCharWidth;
    const int y = 2 * l.m_nRowHeight + 1;
    QWidget* vp = run.View().viewport();
    const auto click = [vp](int x, int yy) { QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(x, yy)); };

    click(5 * cw, y);   // address column
    EXPECT_EQ(run.View().CaretUnit(), 7);
    // The first half's hit area starts at cell 11.5 and runs for 8 units of 3 cells, ending at
    // 35.5. The second half's starts at 36.5, so the click below lands at cell 36, between them.
    // With very narrow characters the halves round away, hence the check on cw.
    const int end1 = 11 * cw + cw / 2 + 8 * l.UnitPixels(0);
    if (cw >= 3) {
        click(end1 + cw / 2, y);   // between the halves' hit areas
        EXPECT_EQ(run.View().CaretUnit(), 7);
    }
    // Five cells from the right edge is cell 76 of 81, inside the character column's cells 63 to
    // 78.
    click(l.m_nRowWidth - 5 * cw, y);   // character column
    EXPECT_EQ(run.View().CaretUnit(), 7);

    click(l.UnitLeft(5, 0) + cw, y);
    EXPECT_EQ(run.View().CaretUnit(), 2 * 16 + 5);
    click(l.UnitLeft(12, 0), y);
    EXPECT_EQ(run.View().CaretUnit(), 2 * 16 + 12);
    // A unit's hit area starts half a cell left of its first digit.
    click(l.UnitLeft(9, 0) - cw / 2 + 1, y);
    EXPECT_EQ(run.View().CaretUnit(), 2 * 16 + 9);
}

TEST(HexwrightView, UndoBeyondACutSizeRestoresTheKeptByteWithTheCaretInside)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    run.View().MoveCaret(0x1000, false, false);
    run.Type("5");
    run.EnterSize("400");
    run.FocusView();
    run.Key(Qt::Key_Z, Qt::ControlModifier);
    // The byte is now outside the image size of 0x400 but is still stored and undone. The caret
    // cannot follow it to 0x1000 and stops at the last unit, 1023.
    EXPECT_EQ(run.Bytes(0x1000, 1), std::vector<uint8_t>{0xFF});
    EXPECT_EQ(run.View().CaretUnit(), 1023);
    run.Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(run.Bytes(0x1000, 1), std::vector<uint8_t>{0x5F});
    EXPECT_EQ(run.View().CaretUnit(), 1023);
}

TEST(HexwrightView, CaretIsDrawnByInversionOnlyWithTheFocus)
{
    HexwrightRun run;
    ASSERT_TRUE(run.started);
    const zx::CHexLayout& l = run.View().Layout();
    // The blank cell just left of unit 0 of row 0: the caret's pen covers it when shown.
    const QPoint left(l.UnitLeft(0, 0) - 1, l.m_nRowHeight / 2);
    const auto painted = [&run, left] {
        run.PaintedRows();
        return run.View().viewport()->grab().toImage().pixelColor(left);
    };
    const QColor base = run.View().palette().color(QPalette::Base);
    // Inverting means 255 minus each channel, so a white base turns black. Taking the base from
    // the palette keeps the check independent of the colour scheme.
    const QColor inverted(255 - base.red(), 255 - base.green(), 255 - base.blue());
    EXPECT_EQ(painted(), inverted);
    // Giving the combo box the focus takes it from the view, so the same pixel must go back to the
    // plain base colour.
    run.Ctl<QWidget>(IDC_ENDIAN)->setFocus();
    EXPECT_EQ(painted(), base);
}

} // namespace
