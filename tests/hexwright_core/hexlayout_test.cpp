// Row text, the scroll model, caret placement and hit testing of the hex view.
#include "hexwright/core/hexlayout.h"
#include "hexwright/core/hexrow.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zx;

namespace {

TEST(RowText, EveryViewAndByteOrder)
{
    // Only the middle row is filled, with bytes 0x30 to 0x3F. Each prints as a different visible
    // character, so any swap shows in the text column as well as in the hex.
    std::vector<uint8_t> image(0x30, 0);
    for (int i = 0; i < 16; ++i)
        image[0x10 + i] = static_cast<uint8_t>(0x30 + i);
    // An endian of 1 is little, anything else here big. Little order reverses the bytes inside
    // each unit in both columns: the first WORD reads 3130 and its characters 10. BYTE rows are
    // the same in either order.
    struct Case {
        int32_t width, endian;
        const char* text;
    } cases[] = {
        {0, 0, "  00000010  30 31 32 33 34 35 36 37  38 39 3A 3B 3C 3D 3E 3F   0123456789:;<=>?  "},
        {0, 1, "  00000010  30 31 32 33 34 35 36 37  38 39 3A 3B 3C 3D 3E 3F   0123456789:;<=>?  "},
        {1, 0, "  00000010  3031 3233 3435 3637  3839 3A3B 3C3D 3E3F   0123456789:;<=>?  "},
        {1, 1, "  00000010  3130 3332 3534 3736  3938 3B3A 3D3C 3F3E   1032547698;:=<?>  "},
        {2, 0, "  00000010  30313233 34353637  38393A3B 3C3D3E3F   0123456789:;<=>?  "},
        {2, 1, "  00000010  33323130 37363534  3B3A3938 3F3E3D3C   32107654;:98?>=<  "},
    };
    for (const Case& c : cases) {
        const std::string row = FormatRow(image.data(), 0x10, 0, static_cast<UnitWidth>(c.width),
                                          c.endian == 1 ? Endian::Little : Endian::Big);
        EXPECT_EQ(c.text, row) << c.width << "/" << c.endian;
        // The length must match the table of row widths too. For BYTE that is 81 characters, the
        // same 81 cells the hit-test layout below is built from.
        EXPECT_EQ(kRowChars[c.width], static_cast<int32_t>(row.size()));
    }
    // The address shown is base plus offset, 0xFFFFFFE0 + 0x10. The first ten characters are the
    // two leading blanks and the eight digits.
    EXPECT_EQ("  FFFFFFF0", FormatRow(image.data(), 0x10, 0xFFFFFFE0, UnitWidth::Byte, Endian::Big).substr(0, 10));
}

TEST(RowText, TheCharacterColumn)
{
    // Values on both sides of each edge: 20 to 7E and A1 to DF are shown as themselves, and their
    // neighbours 1F, 7F, A0 and E0 turn into a dot.
    const uint8_t bytes[] = {0x00, 0x1F, 0x20, 0x7E, 0x7F, 0xA0, 0xA1, 0xDF, 0xE0, 0xFF};
    const char shown[] = {'.', '.', ' ', '~', '.', '.', '\xA1', '\xDF', '.', '.'};
    for (size_t i = 0; i < sizeof bytes; ++i)
        EXPECT_EQ(shown[i], RowChar(bytes[i])) << i;
    // A1 to DF map to the half-width katakana block by a constant step of 0xFEC0: A1 gives FF61
    // and DF gives FF9F.
    EXPECT_EQ(U'\uFF61', RowCharCode(0xA1));
    EXPECT_EQ(U'\uFF9F', RowCharCode(0xDF));
    EXPECT_EQ(U'A', RowCharCode('A'));
    EXPECT_EQ(U'.', RowCharCode(0xE0));
}

TEST(ScrollModel, TheTotalNeverPasses16399)
{
    // Up to 0x40000 bytes the total is the last row's number: 0x400 bytes are 64 rows, total 63.
    // Beyond that it stays at 16399 and the scale takes up the growth: 0x08000000 bytes are
    // 0x800000 rows, which at 512 rows a position make 16384 positions.
    struct Case {
        int32_t size, scale, total;
    } cases[] = {
        {0x400, 1, 63}, {0x40000, 1, 16383}, {0x40010, 1, 16399}, {0x80000, 2, 16399}, {0x08000000, 512, 16399},
    };
    for (const Case& c : cases) {
        const CScrollSizes s = ComputeScrollSizes(c.size);
        EXPECT_EQ(c.scale, s.m_nScrollScale) << std::hex << c.size;
        EXPECT_EQ(c.total, s.nTotal) << std::hex << c.size;
    }
}

TEST(ScrollModel, ThumbPositionsAndScrollCodes)
{
    // 64 rows, 30 shown: the last 28 positions all show rows 34 to 63.
    EXPECT_EQ(19, ScrollTopRow(ScrollCode::Thumb, 19, CViewGeometry{.nVisibleRows = 30, .nRows = 64}));
    EXPECT_EQ(34, ScrollTopRow(ScrollCode::Thumb, 20, CViewGeometry{.nVisibleRows = 30, .nRows = 64}));
    EXPECT_EQ(34, ScrollTopRow(ScrollCode::Thumb, 47, CViewGeometry{.nVisibleRows = 30, .nRows = 64}));
    EXPECT_EQ(0, ScrollTopRow(ScrollCode::LineUp, 0, CViewGeometry{.nVisibleRows = 30, .nRows = 64}));
    // The highest top row is 64 - 30 = 34, so a page down from 30 stops there.
    EXPECT_EQ(34, ScrollTopRow(ScrollCode::PageDown, 0, CViewGeometry{.nTopRow = 30, .nVisibleRows = 30, .nRows = 64}));
    // A page is 16 rows whatever the window shows: 30 - 16 = 14.
    EXPECT_EQ(14, ScrollTopRow(ScrollCode::PageUp, 0, CViewGeometry{.nTopRow = 30, .nVisibleRows = 30, .nRows = 64}));
    EXPECT_EQ(34, ScrollTopRow(ScrollCode::Bottom, 0, CViewGeometry{.nVisibleRows = 30, .nRows = 64}));
    // The end of a scroll asks for no movement and must return the current top row, not 0.
    EXPECT_EQ(7, ScrollTopRow(ScrollCode::EndScroll, 0, CViewGeometry{.nTopRow = 7, .nVisibleRows = 30, .nRows = 64}));
    // Fewer rows than the window shows: every action stays at row 0.
    for (ScrollCode code : {ScrollCode::LineDown, ScrollCode::PageDown, ScrollCode::Bottom, ScrollCode::Thumb})
        EXPECT_EQ(0, ScrollTopRow(code, 5, CViewGeometry{.nVisibleRows = 30, .nRows = 10}));
    // A scaled bar: each position stands for 512 rows.
    EXPECT_EQ(512 * 100, ScrollTopRow(ScrollCode::Thumb, 100, CViewGeometry{.nVisibleRows = 40, .nRows = 0x800000, .nScrollScale = 512}));
    // Row 5 at two rows a position is 2.5, which comes out as 3.
    EXPECT_EQ(3, ScrollBarPos(5, 2));
    EXPECT_EQ(0, ScrollBarPos(0, 512));
}

TEST(CaretScrolling, IntoViewAndCentred)
{
    // 64 rows, 30 visible, 16 units a row.
    CCaretScroll s = CaretScroll(16 * 10, CViewGeometry{.nTopRow = 5, .nVisibleRows = 30, .nRows = 64}, false);
    // Row 10 lies within the rows shown, 5 to 34, so nothing scrolls.
    EXPECT_FALSE(s.bScroll);
    s = CaretScroll(16 * 5, CViewGeometry{.nTopRow = 20, .nVisibleRows = 30, .nRows = 64}, false);
    EXPECT_TRUE(s.bScroll);
    EXPECT_EQ(5, s.nTopRow);
    // Centring puts the caret half a window, 15 rows, below the top. Row 5 would need top row -10,
    // so it stops at 0.
    EXPECT_EQ(0, CaretScroll(16 * 5, CViewGeometry{.nTopRow = 20, .nVisibleRows = 30, .nRows = 64}, true).nTopRow);
    // Without centring the window moves just far enough for row 40 to be its last whole row: 40 -
    // 29 = 11. Centred, the top is 40 - 15 = 25.
    EXPECT_EQ(11, CaretScroll(16 * 40, CViewGeometry{.nVisibleRows = 30, .nRows = 64}, false).nTopRow);
    EXPECT_EQ(25, CaretScroll(16 * 40, CViewGeometry{.nVisibleRows = 30, .nRows = 64}, true).nTopRow);
    // 63 - 15 = 48 would leave blank rows under the image, so the last possible top row, 34, is
    // taken.
    EXPECT_EQ(34, CaretScroll(16 * 63, CViewGeometry{.nVisibleRows = 30, .nRows = 64}, true).nTopRow);
}

// Characters 8 pixels wide, rows 14 high: in the BYTE view units are 24 pixels, the first
// half's hit area runs from x 92 to 284 and the second's from 292 to 484.
TEST(HitTest, UnitsUnderTheMouse)
{
    // Row width in pixels, row height and character width. The units start after 12 cells, at x
    // 96, and the hit area opens half a character earlier, at 92.
    const CHexLayout layout{81 * 8, 14, 8};
    struct Case {
        int32_t x, y;
        int32_t unit;   // -1: no unit
    } cases[] = {
        {91, 0, -1}, {92, 0, 0}, {115, 0, 0}, {116, 0, 1}, {283, 0, 7}, {288, 0, -1},
        {292, 0, 8}, {484, 0, 15}, {485, 0, -1}, {100, 14 * 2 + 3, 2 * 16}, {30, 0, -1},
    };
    for (const Case& c : cases) {
        const auto unit = layout.HitTest({c.x, c.y}, CViewGeometry{}, 0x400);
        EXPECT_EQ(c.unit, unit ? *unit : -1) << c.x << "," << c.y;
    }
    // Scrolled three rows down and 40 pixels right; a click below the last row takes the last unit.
    EXPECT_EQ(3 * 16 + 1, layout.HitTest({76, 0}, CViewGeometry{.nTopRow = 3, .nHScroll = 40}, 0x400));
    // Row 100 does not exist in an image of 64 rows; the answer is the very last unit, whatever
    // the column.
    EXPECT_EQ(0x3FF, layout.HitTest({100, 14 * 100}, CViewGeometry{}, 0x400));
    // LONG view: units of 9 cells, 72 pixels.
    EXPECT_EQ(1, layout.HitTest({92 + 72, 0}, CViewGeometry{.shift = 2}, 0x100));
    // The second half begins after two units and one more cell for the gap, 92 + 144 + 8.
    EXPECT_EQ(2, layout.HitTest({92 + 144 + 8, 0}, CViewGeometry{.shift = 2}, 0x100));
}

TEST(CaretLine, PositionInTheRowsShown)
{
    const CHexLayout layout{81 * 8, 14, 8};
    auto p = layout.CaretPoint(0x25, 1, CViewGeometry{.nTopRow = 2, .nVisibleRows = 10});
    ASSERT_TRUE(p);
    EXPECT_EQ(0, p->y);
    // Unit 0x25 is row 2, column 5. The x is the unit start at 96, five units of 24 pixels, and 8
    // more for digit 1; y is 0 because row 2 is the top row.
    EXPECT_EQ(96 + 5 * 24 + 8, p->x);
    p = layout.CaretPoint(0x29, 0, CViewGeometry{.nTopRow = 2, .nVisibleRows = 10, .nHScroll = 16});   // second half: one more cell, less the scroll
    ASSERT_TRUE(p);
    EXPECT_EQ(96 + 9 * 24 + 8 - 16, p->x);
    // Unit 31 is the last of row 1, just above the top row, so there is no point to give.
    EXPECT_FALSE(layout.CaretPoint(31, 0, CViewGeometry{.nTopRow = 2, .nVisibleRows = 10}));
    EXPECT_TRUE(layout.CaretPoint(207, 0, CViewGeometry{.nTopRow = 2, .nVisibleRows = 10}));    // the partly shown row counts
    // Unit 208 opens row 13. Ten whole rows from row 2 end at row 11 and the partly shown one is
    // row 12, so this is the first unit out of sight.
    EXPECT_FALSE(layout.CaretPoint(208, 0, CViewGeometry{.nTopRow = 2, .nVisibleRows = 10}));
    EXPECT_EQ(12 * 8 + 2 * 72 + 8, layout.UnitLeft(2, 2));
}

} // namespace
