// Caret keys, typing digits in every view and byte order, and switching the view width.
#include "hexwright/core/hexcaret.h"
#include "tests/hexwright_core/storefixture.h"

#include <ostream>

using namespace zx;

namespace {

class HexCaret : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        caret.m_nImageSize = 0x400;   // 64 rows
    }
    void TypeText(const std::string& hex, int32_t endian)
    {
        for (char c : hex) {
            const unsigned digit = c <= '9' ? static_cast<unsigned>(c - '0') : static_cast<unsigned>(c - 'A' + 10);
            caret.SetCaretUnit(caret.TypeDigit(history, digit, endian));
        }
    }
    CHexCaret caret;
};

TEST_F(HexCaret, TwoDigitsOverTypeAByteAndUndoGoesBackStepByStep)
{
    caret.SetCaretUnit(0x10);
    TypeText("1", 0);
    EXPECT_EQ(0x1F, g_pImage[0x10]);
    EXPECT_EQ(1, caret.m_nCaretDigit);
    TypeText("2", 0);
    EXPECT_EQ(0x12, g_pImage[0x10]);
    EXPECT_EQ(0x11, caret.m_nCaretUnit);
    EXPECT_EQ(0, caret.m_nCaretDigit);
    EXPECT_EQ(0x10u, history.Undo());
    EXPECT_EQ(0x1F, g_pImage[0x10]);
    EXPECT_EQ(0x10u, history.Undo());
    EXPECT_EQ(0xFF, g_pImage[0x10]);
}

struct TypingCase {
    int32_t width, endian;
    const char* digits;
    std::vector<uint8_t> bytes;       // offsets 0x10.. after typing all digits
    std::vector<uint8_t> afterTwo;    // the same after the first two digits
};

std::ostream& operator<<(std::ostream& o, const TypingCase& c)
{
    return o << "width " << c.width << " endian " << c.endian;
}

class Typing : public HexCaret, public ::testing::WithParamInterface<TypingCase> {};

// The caret sits on the unit at offset 0x10, which holds 34 12 56 78 before typing.
TEST_P(Typing, DigitsLandInTheBytesTheViewShows)
{
    const TypingCase& c = GetParam();
    Fill(0x10, {0x34, 0x12, 0x56, 0x78});
    caret.SetViewWidth(c.width);
    const int32_t unit = 0x10 >> caret.Shift();
    caret.SetCaretUnit(unit);
    const std::string digits = c.digits;
    TypeText(digits.substr(0, 2), c.endian);
    EXPECT_EQ(c.afterTwo, Image(0x10, 4));
    TypeText(digits.substr(2), c.endian);
    EXPECT_EQ(c.bytes, Image(0x10, 4));
    EXPECT_EQ(unit + 1, caret.m_nCaretUnit);
    EXPECT_EQ(0, caret.m_nCaretDigit);
    EXPECT_EQ(digits.size(), history.UndoDepth());
}

INSTANTIATE_TEST_SUITE_P(EveryViewAndOrder, Typing,
    ::testing::Values(
        TypingCase{kViewByte, 0, "AB", {0xAB, 0x12, 0x56, 0x78}, {0xAB, 0x12, 0x56, 0x78}},
        TypingCase{kViewByte, 1, "AB", {0xAB, 0x12, 0x56, 0x78}, {0xAB, 0x12, 0x56, 0x78}},
        TypingCase{kViewWord, 0, "ABCD", {0xAB, 0xCD, 0x56, 0x78}, {0xAB, 0x12, 0x56, 0x78}},
        TypingCase{kViewWord, 1, "ABCD", {0xCD, 0xAB, 0x56, 0x78}, {0x34, 0xAB, 0x56, 0x78}},
        TypingCase{kViewLong, 0, "ABCDEF01", {0xAB, 0xCD, 0xEF, 0x01}, {0xAB, 0x12, 0x56, 0x78}},
        TypingCase{kViewLong, 1, "ABCDEF01", {0x01, 0xEF, 0xCD, 0xAB}, {0x34, 0x12, 0x56, 0xAB}}));

TEST_F(HexCaret, DigitsAtTheLastUnitOverTypeItAgain)
{
    caret.SetViewWidth(kViewWord);
    caret.SetCaretUnit(caret.UnitCount() - 1);
    TypeText("1234", 0);
    EXPECT_EQ(caret.UnitCount() - 1, caret.m_nCaretUnit);
    EXPECT_EQ(0, caret.m_nCaretDigit);
    TypeText("56", 0);
    EXPECT_EQ(0x56, g_pImage[0x3FE]);
    EXPECT_EQ(0x34, g_pImage[0x3FF]);
    EXPECT_EQ(0x400u, range.m_nDataEnd);
}

struct KeyCase {
    int32_t width;
    int32_t from;
    HexKey key;
    bool control;
    int32_t to;
};

TEST_F(HexCaret, KeysMoveWithinTheImage)
{
    const KeyCase cases[] = {
        {kViewByte, 0x25, HexKey::Home, true, 0},
        {kViewByte, 0x25, HexKey::End, true, 0x3FF},
        {kViewByte, 0x25, HexKey::End, false, 0x2F},
        {kViewByte, 0x25, HexKey::Home, false, 0x20},
        {kViewByte, 0x25, HexKey::Left, true, 0x20},
        {kViewByte, 0x25, HexKey::Right, true, 0x2F},
        {kViewByte, 0, HexKey::PageDown, false, 256},
        {kViewByte, 0x3F0, HexKey::PageDown, true, 0x3FF},
        {kViewByte, 0x25, HexKey::PageUp, false, 0},
        {kViewByte, 5, HexKey::Up, false, 0},
        {kViewByte, 5, HexKey::Down, false, 0x15},
        {kViewByte, 0, HexKey::Left, false, 0},
        {kViewByte, 0x3FF, HexKey::Right, false, 0x3FF},
        {kViewByte, 7, HexKey::Other, true, 7},
        {kViewWord, 0, HexKey::PageDown, false, 128},
        {kViewWord, 3, HexKey::Down, false, 11},
        {kViewWord, 3, HexKey::End, true, 0x1FF},
        {kViewLong, 5, HexKey::Down, false, 9},
        {kViewLong, 5, HexKey::Right, true, 7},
        {kViewLong, 0, HexKey::PageDown, false, 64},
    };
    for (const KeyCase& c : cases) {
        caret.SetViewWidth(kViewByte);
        caret.SetViewWidth(c.width);
        caret.SetCaretUnit(c.from);
        EXPECT_EQ(c.to, caret.KeyTarget(c.key, c.control))
            << "width " << c.width << " from " << c.from << " key " << static_cast<int>(c.key);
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
    caret.SetViewWidth(kViewLong);
    caret.SetCaretUnit(3);
    caret.m_nCaretDigit = 5;
    EXPECT_TRUE(caret.SetViewWidth(kViewByte));
    EXPECT_EQ(12, caret.m_nCaretUnit);
    EXPECT_EQ(0, caret.m_nCaretDigit);
    EXPECT_EQ(2, caret.m_nUnitDigits);
    EXPECT_TRUE(caret.SetViewWidth(kViewLong));
    EXPECT_EQ(3, caret.m_nCaretUnit);
    EXPECT_EQ(8, caret.m_nUnitDigits);

    caret.SetCaretUnit(5);
    EXPECT_TRUE(caret.SetViewWidth(kViewWord));
    EXPECT_EQ(10, caret.m_nCaretUnit);
    caret.SetCaretUnit(13);
    EXPECT_TRUE(caret.SetViewWidth(kViewLong));
    EXPECT_EQ(6, caret.m_nCaretUnit);
    caret.m_nCaretDigit = 3;
    EXPECT_FALSE(caret.SetViewWidth(kViewLong));
    EXPECT_EQ(3, caret.m_nCaretDigit);
}

TEST_F(HexCaret, DerivedQuantitiesPerWidth)
{
    const int32_t perRow[] = {16, 8, 4}, half[] = {8, 4, 2}, cells[] = {3, 5, 9}, units[] = {0x400, 0x200, 0x100};
    for (int32_t w = kViewByte; w <= kViewLong; ++w) {
        caret.SetViewWidth(w);
        EXPECT_EQ(w, caret.Shift());
        EXPECT_EQ(perRow[w], caret.UnitsPerRow());
        EXPECT_EQ(half[w], caret.UnitsPerHalfRow());
        EXPECT_EQ(cells[w], caret.UnitCells());
        EXPECT_EQ(units[w], caret.UnitCount());
        EXPECT_EQ(64, caret.Rows());
    }
}

} // namespace
