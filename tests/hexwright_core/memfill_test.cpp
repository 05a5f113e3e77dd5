// Memory fill in every width and byte order, and the address jump's bounds.
#include "hexwright/core/hexcaret.h"
#include "hexwright/core/memfill.h"
#include "tests/hexwright_core/storefixture.h"

#include <ostream>

using namespace zx;

namespace {

// Checks MemoryFill against an image of 0x20000 counting bytes, where a write outside the wanted
// units stands out from its neighbours. A table covers unit rounding for widths 0, 1 and 2, which
// are units of 1, 2 and 4 bytes; the fixture tests then follow a fill into history, range and
// block marks. The last tests check address arithmetic alone, including where a 32-bit difference
// would wrap.
struct FillCase {
    const char* name;
    int32_t width, endian;
    uint32_t start, size, value;
    uint32_t at;                    // first offset checked
    std::vector<uint8_t> expected;  // bytes from 'at'; the background is 0x00, 0x01, ...
};

// GoogleTest prints a failing parameter through this operator, so the report shows the case name.
std::ostream& operator<<(std::ostream& o, const FillCase& c)
{
    return o << c.name;
}

class MemFill : public StoreTest, public ::testing::WithParamInterface<FillCase> {
protected:
    void SetUp() override
    {
        // The base comes first: it reserves and grows the store that Fill writes into directly,
        // leaving marks, range and history empty.
        StoreTest::SetUp();
        Fill(0, Counting(0x20000));
    }
    void Run(uint32_t start, uint32_t size, UnitWidth width, Endian endian, uint32_t value)
    {
        MemoryFill(doc, CFillRequest{start, size, width, endian, value});
    }
};

// A span that starts or ends inside a unit takes in that whole unit: a word fill of 2 bytes at
// 0x101 writes 0x100 to 0x103, and a long fill of 5 bytes at 0x1000 writes 8. A byte fill uses the
// low byte of the value, so 0x1234 gives 0x34.
TEST_P(MemFill, WritesWholeUnitsFromTheirBoundary)
{
    const FillCase& c = GetParam();
    Run(c.start, c.size, static_cast<UnitWidth>(c.width), c.endian == 1 ? Endian::Little : Endian::Big, c.value);
    EXPECT_EQ(c.expected, Image(c.at, static_cast<uint32_t>(c.expected.size())));
}

INSTANTIATE_TEST_SUITE_P(Alignment, MemFill,
    ::testing::Values(
        FillCase{"byte at the last offset", 0, 0, 0x1FFFF, 1, 0x5A, 0x1FFFD, {0xFD, 0xFE, 0x5A}},
        FillCase{"byte run", 0, 1, 0x101, 3, 0x1234, 0x100, {0x00, 0x34, 0x34, 0x34, 0x04}},
        FillCase{"word big, odd start", 1, 0, 0x101, 2, 0x1234, 0xFF, {0xFF, 0x12, 0x34, 0x12, 0x34, 0x04}},
        FillCase{"word little, odd start", 1, 1, 0x101, 2, 0x1234, 0xFF, {0xFF, 0x34, 0x12, 0x34, 0x12, 0x04}},
        FillCase{"word at the image end", 1, 0, 0x1FFFF, 5, 0xABCD, 0x1FFFD, {0xFD, 0xAB, 0xCD}},
        FillCase{"long big", 2, 0, 0x100C, 4, 0x11223344, 0x1000,
                 {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0x11, 0x22, 0x33, 0x44, 0x10}},
        FillCase{"long little", 2, 1, 0x100C, 4, 0x11223344, 0x100B, {11, 0x44, 0x33, 0x22, 0x11, 0x10}},
        FillCase{"long, start inside a long", 2, 0, 0x100E, 1, 0xA1B2C3D4, 0x100B,
                 {11, 0xA1, 0xB2, 0xC3, 0xD4, 0x10}},
        FillCase{"long, last long whole", 2, 0, 0x1000, 5, 0x01020304, 0x1000,
                 {1, 2, 3, 4, 1, 2, 3, 4, 8}}));

// The range takes the end as asked, 0x1101, not rounded up to 0x1104. With 64-byte blocks the fill
// marks 0x40 to 0x44; block 0 comes from the typed bytes.
TEST_F(MemFill, MarksTheSpanWidensTheRangeAndEmptiesTheStacksOnly)
{
    Typed(0x10);
    Typed(0x11);
    // One entry is left to undo and one to redo, so the fill has something to empty in both
    // stacks.
    doc.Undo();
    Run(0x1001, 0x100, UnitWidth::Long, Endian::Big, 0);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ((std::vector<uint32_t>{0x10, 0x11}), history.Modified());
    EXPECT_FALSE(history.IsModified(0x1001));
    EXPECT_EQ(0x10u, range.start);
    EXPECT_EQ(0x1101u, range.end);
    EXPECT_EQ((std::vector<uint32_t>{0, 0x40, 0x41, 0x42, 0x43, 0x44}), MarkedBlocks());
}

TEST_F(MemFill, ASizeReachingPastTheEndIsCutThere)
{
    // 0x1FF00 + 0xFFFFFFFF wraps in 32 bits to 0x1FEFF, so an end computed that way would lie
    // below the start.
    Run(0x1FF00, 0xFFFFFFFF, UnitWidth::Byte, Endian::Big, 0xEE);
    EXPECT_EQ(std::vector<uint8_t>(0x100, 0xEE), Image(0x1FF00, 0x100));
    EXPECT_EQ(0x20000u, range.end);
    // With the size cut below the committed store, storage behind the size is left alone.
    ASSERT_TRUE(doc.SetSize(0x10000));
    Run(0xFFFF, 4, UnitWidth::Long, Endian::Big, 0x01020304);
    EXPECT_EQ((std::vector<uint8_t>{0xFB, 0x01, 0x02, 0x03, 0x04, 0x00}), Image(0xFFFB, 6));
}

TEST_F(MemFill, NothingToFillChangesNoByteButStillEmptiesTheStacks)
{
    Typed(0x10);
    const std::vector<uint8_t> before = Image(0, 0x20000);
    // An empty size must not be rounded out to a unit, or the word at 0x100 would be written.
    Run(0x101, 0, UnitWidth::Word, Endian::Big, 0x1234);          // empty size
    Run(0x20000, 0x10, UnitWidth::Byte, Endian::Big, 0x12);       // start past the image
    doc.SetBase(0x1000);
    Run(0x800, 0x10, UnitWidth::Byte, Endian::Big, 0x12);         // start below the base
    EXPECT_EQ(before, Image(0, 0x20000));
    EXPECT_FALSE(history.CanUndo());
    // The range still spans just the typed byte, as offsets that the new base does not move.
    EXPECT_EQ(0x10u, range.start);
    EXPECT_EQ(0x11u, range.end);
    EXPECT_EQ(std::vector<uint32_t>{0}, MarkedBlocks());
}

TEST_F(MemFill, AWholeImageLongFill)
{
    Run(0, 0x20000, UnitWidth::Long, Endian::Little, 0xDEADBEEF);
    for (uint32_t o = 0; o < 0x20000; o += 4)
        ASSERT_EQ((std::vector<uint8_t>{0xEF, 0xBE, 0xAD, 0xDE}), Image(o, 4)) << o;
    EXPECT_EQ(0x800u, static_cast<uint32_t>(MarkedBlocks().size()));
}

TEST(FillStart, InsideTheImageWithoutWrap)
{
    EXPECT_TRUE(IsFillStartValid(0, 0x20000, 0x1FFFF));
    EXPECT_FALSE(IsFillStartValid(0, 0x20000, 0x20000));
    EXPECT_FALSE(IsFillStartValid(0x1000, 0x20000, 0xFFF));
    EXPECT_TRUE(IsFillStartValid(0xFFFF0000, 0x20000, 0xFFFFFFFF));
    // 0x100 minus this base wraps to 0x10100, which is below the size, so testing the difference
    // alone would accept an address below the base.
    EXPECT_FALSE(IsFillStartValid(0xFFFF0000, 0x20000, 0x100));
}

TEST(Jump, AddressesOutsideTheImageStopAtItsEnds)
{
    // Base 0x1000, 0x20000 bytes.
    EXPECT_EQ(0, JumpUnit(0x1000, 0x800, 0, 0x20000));
    EXPECT_EQ(0, JumpUnit(0x1000, 0, 2, 0x8000));
    EXPECT_EQ(0x1FFFF, JumpUnit(0x1000, 0x21000, 0, 0x20000));
    EXPECT_EQ(0x1FFFF, JumpUnit(0x1000, 0xFFFFFFFF, 0, 0x20000));
    EXPECT_EQ(0x234, JumpUnit(0x1000, 0x1234, 0, 0x20000));
    // The result is a unit index: 0x236 bytes past the base lies in the long at 0x234, which is
    // long 0x8D.
    EXPECT_EQ(0x8D, JumpUnit(0x1000, 0x1236, 2, 0x8000));   // inside a long: that long
    EXPECT_EQ(0x11A, JumpUnit(0x1000, 0x1235, 1, 0x10000));
    // A base above the address is a negative difference, not a huge offset.
    EXPECT_EQ(0, JumpUnit(0xFFFFF000, 0x10, 0, 0x20000));
}

TEST(Jump, TheCaretAddressIsOfferedInLowerCaseWithoutLeadingZeros)
{
    // The caret counts units, so it is scaled by the width before the base is added: word 0x50 is
    // at a0.
    EXPECT_EQ("1a0", CaretAddressText(0, 0x1A0, 0));
    EXPECT_EQ("a0", CaretAddressText(0, 0x50, 1));
    EXPECT_EQ("0", CaretAddressText(0, 0, 2));
    EXPECT_EQ("ffff0010", CaretAddressText(0xFFFF0000, 4, 2));
}

} // namespace
