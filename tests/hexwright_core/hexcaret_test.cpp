// Caret keys, typing digits in every view and byte order, and switching the view width.
#include "hexwright/core/hexcaret.h"
#include "tests/hexwright_core/storefixture.h"

#include <ostream>

using namespace zx;

namespace {

// Drives the caret the way a view would: the caret turns a digit into a write on the document and
// hands back the unit to stand on next. Caret position and digit live in the caret, byte order and
// bytes in the document.
class HexCaret : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Set by hand here, so the limits the tests expect follow from this number: 0x400 bytes at
        // 16 a row.
        caret.m_nImageSize = 0x400;   // 64 rows
    }
    void TypeText(const std::string& hex, Endian endian)
    {
        for (char c : hex) {
            // Takes 0 to 9 and upper-case A to F only. '9' sorts before 'A', so one comparison
            // separates the two: 'C' gives 2 + 10 = 12.
            const unsigned digit = c <= '9' ? static_cast<unsigned>(c - '0') : static_cast<unsigned>(c - 'A' + 10);
            doc.SetEndian(endian);
            // The returned unit has to be set before the next digit. While it is the same unit the
            // digit position is kept, so the second digit goes into the next nibble; a new unit
            // starts at digit 0.
            caret.SetCaretUnit(caret.TypeDigit(doc, digit));
        }
    }
    CHexCaret caret;
};

TEST_F(HexCaret, TwoDigitsOverTypeAByteAndUndoGoesBackStepByStep)
{
    caret.SetCaretUnit(0x10);
    TypeText("1", Endian::Big);
    // The first digit replaces the high nibble only: FF becomes 1F, and the caret stays on the
    // unit, now at digit 1. The second makes it 12 and moves on. Each digit is its own undo step,
    // so one undo shows 1F again.
    EXPECT_EQ(0x1F, doc.Image()[0x10]);
    EXPECT_EQ(1, caret.m_nCaretDigit);
    TypeText("2", Endian::Big);
    EXPECT_EQ(0x12, doc.Image()[0x10]);
    EXPECT_EQ(0x11, caret.m_nCaretUnit);
    EXPECT_EQ(0, caret.m_nCaretDigit);
    EXPECT_EQ(DataSpan::OfSize(0x10, 1), doc.Undo());
    EXPECT_EQ(0x1F, doc.Image()[0x10]);
    EXPECT_EQ(DataSpan::OfSize(0x10, 1), doc.Undo());
    EXPECT_EQ(0xFF, doc.Image()[0x10]);
}

// Two snapshots per case, because the final bytes alone would not show in which order the digits
// reached them.
struct TypingCase {
    UnitWidth width;
    Endian endian;
    const char* digits;
    std::vector<uint8_t> bytes;       // offsets 0x10.. after typing all digits
    std::vector<uint8_t> afterTwo;    // the same after the first two digits
};

std::ostream& operator<<(std::ostream& o, const TypingCase& c)
{
    // Both enums are cast to int, since a scoped enum has no stream output of its own.
    return o << "width " << static_cast<int>(c.width) << " endian " << static_cast<int>(c.endian);
}

class Typing : public HexCaret, public ::testing::WithParamInterface<TypingCase> {};

// The caret sits on the unit at offset 0x10, which holds 34 12 56 78 before typing.
TEST_P(Typing, DigitsLandInTheBytesTheViewShows)
{
    const TypingCase& c = GetParam();
    Fill(0x10, {0x34, 0x12, 0x56, 0x78});
    caret.SetViewWidth(c.width);
    // A unit number is the byte offset shifted right by the width's shift: offset 0x10 is unit
    // 0x10 in the BYTE view, 8 in WORD and 4 in LONG.
    const int32_t unit = 0x10 >> caret.Shift();
    caret.SetCaretUnit(unit);
    const std::string digits = c.digits;
    TypeText(digits.substr(0, 2), c.endian);
    EXPECT_EQ(c.afterTwo, Image(0x10, 4));
    // For the BYTE cases the text is two digits long, so this is the empty rest and types nothing;
    // substr allows a start equal to the length.
    TypeText(digits.substr(2), c.endian);
    EXPECT_EQ(c.bytes, Image(0x10, 4));
    EXPECT_EQ(unit + 1, caret.m_nCaretUnit);
    EXPECT_EQ(0, caret.m_nCaretDigit);
    // One step per digit, not per byte or unit: a LONG unit takes eight undos to take back.
    EXPECT_EQ(digits.size(), history.UndoDepth());
}

// Digits are typed from the most significant end as the view shows it. With ABCD in a
// little-endian WORD the AB goes to the higher address, 0x11, giving 34 AB after two digits and CD
// AB after four. In a little-endian LONG it lands at 0x13 first and works down to 0x10. For BYTE
// the order makes no difference.
INSTANTIATE_TEST_SUITE_P(EveryViewAndOrder, Typing,
    ::testing::Values(
        TypingCase{UnitWidth::Byte, Endian::Big, "AB", {0xAB, 0x12, 0x56, 0x78}, {0xAB, 0x12, 0x56, 0x78}},
        TypingCase{UnitWidth::Byte, Endian::Little, "AB", {0xAB, 0x12, 0x56, 0x78}, {0xAB, 0x12, 0x56, 0x78}},
        TypingCase{UnitWidth::Word, Endian::Big, "ABCD", {0xAB, 0xCD, 0x56, 0x78}, {0xAB, 0x12, 0x56, 0x78}},
        TypingCase{UnitWidth::Word, Endian::Little, "ABCD", {0xCD, 0xAB, 0x56, 0x78}, {0x34, 0xAB, 0x56, 0x78}},
        TypingCase{UnitWidth::Long, Endian::Big, "ABCDEF01", {0xAB, 0xCD, 0xEF, 0x01}, {0xAB, 0x12, 0x56, 0x78}},
        TypingCase{UnitWidth::Long, Endian::Little, "ABCDEF01", {0x01, 0xEF, 0xCD, 0xAB}, {0x34, 0x12, 0x56, 0xAB}}));

TEST_F(HexCaret, DigitsAtTheLastUnitOverTypeItAgain)
{
    caret.SetViewWidth(UnitWidth::Word);
    // Unit 0x1FF, the bytes 0x3FE and 0x3FF. There is no unit after it, so the caret must stay
    // while the digit still goes back to 0.
    caret.SetCaretUnit(caret.UnitCount() - 1);
    TypeText("1234", Endian::Big);
    EXPECT_EQ(caret.UnitCount() - 1, caret.m_nCaretUnit);
    EXPECT_EQ(0, caret.m_nCaretDigit);
    // Starts the same unit over: 12 34 becomes 56 34, only the first byte changed.
    TypeText("56", Endian::Big);
    EXPECT_EQ(0x56, doc.Image()[0x3FE]);
    EXPECT_EQ(0x34, doc.Image()[0x3FF]);
    // The range ends exactly at the image size, so none of the six digits wrote beyond it.
    EXPECT_EQ(0x400u, range.end);
}

// Both positions are unit numbers in the row's own width, not byte offsets.
struct KeyCase {
    UnitWidth width;
    int32_t from;
    HexKey key;
    bool control;
    int32_t to;
};

TEST_F(HexCaret, KeysMoveWithinTheImage)
{
    // Home and End go to the ends of the row, or of the image with Control; Left and Right with
    // Control also go to the row's ends. A page is 16 rows, so 256, 128 or 64 units by width.
    // Targets outside the image are pulled to its first or last unit: Up from 5 would be -11 and
    // gives 0, and a page down from 0x3F0 gives 0x3FF.
    const KeyCase cases[] = {
        {UnitWidth::Byte, 0x25, HexKey::Home, true, 0},
        {UnitWidth::Byte, 0x25, HexKey::End, true, 0x3FF},
        {UnitWidth::Byte, 0x25, HexKey::End, false, 0x2F},
        {UnitWidth::Byte, 0x25, HexKey::Home, false, 0x20},
        {UnitWidth::Byte, 0x25, HexKey::Left, true, 0x20},
        {UnitWidth::Byte, 0x25, HexKey::Right, true, 0x2F},
        {UnitWidth::Byte, 0, HexKey::PageDown, false, 256},
        {UnitWidth::Byte, 0x3F0, HexKey::PageDown, true, 0x3FF},
        {UnitWidth::Byte, 0x25, HexKey::PageUp, false, 0},
        {UnitWidth::Byte, 5, HexKey::Up, false, 0},
        {UnitWidth::Byte, 5, HexKey::Down, false, 0x15},
        {UnitWidth::Byte, 0, HexKey::Left, false, 0},
        {UnitWidth::Byte, 0x3FF, HexKey::Right, false, 0x3FF},
        {UnitWidth::Byte, 7, HexKey::Other, true, 7},
        {UnitWidth::Word, 0, HexKey::PageDown, false, 128},
        {UnitWidth::Word, 3, HexKey::Down, false, 11},
        {UnitWidth::Word, 3, HexKey::End, true, 0x1FF},
        {UnitWidth::Long, 5, HexKey::Down, false, 9},
        {UnitWidth::Long, 5, HexKey::Right, true, 7},
        {UnitWidth::Long, 0, HexKey::PageDown, false, 64},
    };
    for (const KeyCase& c : cases) {
        caret.SetViewWidth(UnitWidth::Byte);
        caret.SetViewWidth(c.width);
        // Set after the width, because a change of width recalculates the caret unit and would
        // alter a position set earlier.
        caret.SetCaretUnit(c.from);
        EXPECT_EQ(c.to, caret.KeyTarget(c.key, c.control))
            << "width " << static_cast<int>(c.width) << " from " << c.from << " key " << static_cast<int>(c.key);
    }
}

TEST_F(HexCaret, TheDigitStaysOnTheSameUnitAndResetsOnAnother)
{
    caret.SetCaretUnit(4);
    caret.m_nCaretDigit = 1;
    caret.SetCaretUnit(4);
    EXPECT_EQ(1, caret.m_nCaretDigit);
    caret.SetCaretUnit(5);
    EXPECT_EQ(0, caret.m_nCaretDigit);
}

TEST_F(HexCaret, SwitchingWidthKeepsTheFirstByteUnderTheCaret)
{
    caret.SetViewWidth(UnitWidth::Long);
    caret.SetCaretUnit(3);
    caret.m_nCaretDigit = 5;
    EXPECT_TRUE(caret.SetViewWidth(UnitWidth::Byte));
    // LONG unit 3 starts at byte 3 * 4 = 12, which is BYTE unit 12. The digit cannot carry over,
    // since digit 5 does not exist in a two-digit unit.
    EXPECT_EQ(12, caret.m_nCaretUnit);
    EXPECT_EQ(0, caret.m_nCaretDigit);
    EXPECT_EQ(2, caret.m_nUnitDigits);
    EXPECT_TRUE(caret.SetViewWidth(UnitWidth::Long));
    EXPECT_EQ(3, caret.m_nCaretUnit);
    EXPECT_EQ(8, caret.m_nUnitDigits);

    caret.SetCaretUnit(5);
    EXPECT_TRUE(caret.SetViewWidth(UnitWidth::Word));
    EXPECT_EQ(10, caret.m_nCaretUnit);
    // WORD unit 13 starts at byte 26, in the middle of a LONG. The result rounds down to unit 6,
    // bytes 24 to 27, which contains that byte.
    caret.SetCaretUnit(13);
    EXPECT_TRUE(caret.SetViewWidth(UnitWidth::Long));
    EXPECT_EQ(6, caret.m_nCaretUnit);
    caret.m_nCaretDigit = 3;
    // Choosing the current width is no change: it answers false and leaves a half-typed unit at
    // its digit.
    EXPECT_FALSE(caret.SetViewWidth(UnitWidth::Long));
    EXPECT_EQ(3, caret.m_nCaretDigit);
}

TEST_F(HexCaret, DerivedQuantitiesPerWidth)
{
    // Indexed by width. Cells are the hex digits plus one blank, 2 + 1, 4 + 1 and 8 + 1; units
    // halve with each step while the row count stays at 64.
    const int32_t perRow[] = {16, 8, 4}, half[] = {8, 4, 2}, cells[] = {3, 5, 9}, units[] = {0x400, 0x200, 0x100};
    for (int32_t w = 0; w < 3; ++w) {
        caret.SetViewWidth(static_cast<UnitWidth>(w));
        EXPECT_EQ(w, caret.Shift());
        EXPECT_EQ(perRow[w], caret.UnitsPerRow());
        EXPECT_EQ(half[w], caret.UnitsPerHalfRow());
        EXPECT_EQ(cells[w], caret.UnitCells());
        EXPECT_EQ(units[w], caret.UnitCount());
        EXPECT_EQ(64, caret.Rows());
    }
}

} // namespace
