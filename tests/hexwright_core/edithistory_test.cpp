// Undo and redo steps, the data range they carry, and the list of typed bytes.
#include "tests/hexwright_core/storefixture.h"

#include <algorithm>
#include <random>

using namespace zx;

namespace {

using EditHistory = StoreTest;

// Types one byte as the view does: record the old value, then write the new one.
void Type(CImageDocument& doc, uint32_t offset, uint8_t value)
{
    // One call is one undo step, even when the byte already holds the value: five calls over three
    // offsets in a later test, two of them writing 0 over 0, leave an undo depth of 5.
    doc.Overtype(offset, value);
}

TEST_F(EditHistory, UndoAndRedoWalkTheStepsAndReportTheBytesTheyTouched)
{
    Type(doc, 0x10, 0x1F);
    Type(doc, 0x10, 0x12);
    Type(doc, 0x11, 0x34);
    // Steps come back newest first. Offset 0x10 went FF, 1F, 12, so its two undos must pass
    // through 1F before reaching FF, and each result names just the byte that step touched.
    EXPECT_EQ(DataSpan::OfSize(0x11, 1), doc.Undo());
    EXPECT_EQ(0xFF, doc.Image()[0x11]);
    EXPECT_EQ(DataSpan::OfSize(0x10, 1), doc.Undo());
    EXPECT_EQ(0x1F, doc.Image()[0x10]);
    EXPECT_EQ(DataSpan::OfSize(0x10, 1), doc.Undo());
    EXPECT_EQ(0xFF, doc.Image()[0x10]);
    // With no step left the result is an empty span, which tests as false. Loops that undo
    // everything depend on this to stop.
    EXPECT_FALSE(doc.Undo());
    EXPECT_EQ(3u, history.RedoDepth());
    EXPECT_EQ(DataSpan::OfSize(0x10, 1), doc.Redo());
    EXPECT_EQ(0x1F, doc.Image()[0x10]);
    EXPECT_EQ(DataSpan::OfSize(0x10, 1), doc.Redo());
    EXPECT_EQ(0x12, doc.Image()[0x10]);
    // Typing after an undo forgets what could be redone.
    Type(doc, 0x20, 0);
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(doc.Redo());
}

TEST_F(EditHistory, UndoingEverythingKeepsRangeMarksAndRedBytes)
{
    Type(doc, 0x100, 1);
    Type(doc, 0x50, 2);
    Type(doc, 0x1000, 3);
    EXPECT_EQ(0x50u, range.start);
    // The end is exclusive: the highest byte typed is 0x1000, so the range closes at 0x1001, while
    // the start follows the lowest, 0x50.
    EXPECT_EQ(0x1001u, range.end);
    while (doc.Undo()) {
    }
    EXPECT_EQ(0xFF, doc.Image()[0x100]);
    EXPECT_EQ(0xFF, doc.Image()[0x50]);
    EXPECT_EQ(0xFF, doc.Image()[0x1000]);
    EXPECT_EQ(0x50u, range.start);
    EXPECT_EQ(0x1001u, range.end);
    // Blocks are 0x40 bytes, so 0x50, 0x100 and 0x1000 fall in blocks 1, 4 and 0x40. The blocks
    // are listed ascending, the typed bytes in the order they were typed.
    EXPECT_EQ((std::vector<uint32_t>{1, 4, 0x40}), MarkedBlocks());
    EXPECT_EQ((std::vector<uint32_t>{0x100, 0x50, 0x1000}), history.Modified());
}

TEST_F(EditHistory, StepsTakeTheUnionWithTheRangeTheyCarry)
{
    doc.SetRange({0x200, 0x300});
    Type(doc, 0x400, 1);   // the undo step carries [0x200, 0x300)
    doc.SetRange(kNoData);     // as if an outside change had emptied it
    ASSERT_TRUE(doc.Undo());
    // The range was empty when the undo ran, so these bounds can only have come from the step
    // itself.
    EXPECT_EQ(0x200u, range.start);
    EXPECT_EQ(0x300u, range.end);

    Type(doc, 0x400, 1);   // now [0x200, 0x401)
    ASSERT_TRUE(doc.Undo());   // the redo step carries the range before the undo
    // Emptied again so that the redo has to supply the range alone; [0x200, 0x401) is what stood
    // before the undo.
    doc.SetRange(kNoData);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(0x200u, range.start);
    EXPECT_EQ(0x401u, range.end);
    // Now wider than the [0x200, 0x300) the undo step carries. The union of the two is the wider
    // one, so the undo must leave it as it is.
    doc.SetRange(Widened(range, {0x100, 0x800}));
    ASSERT_TRUE(doc.Undo());   // never shrinks
    EXPECT_EQ(0x100u, range.start);
    EXPECT_EQ(0x800u, range.end);
}

TEST_F(EditHistory, ModifiedOffsetsInFirstChangeOrderEachOnce)
{
    for (uint32_t o : {5u, 3u, 5u, 9u, 3u})
        Type(doc, o, 0);
    EXPECT_EQ((std::vector<uint32_t>{5, 3, 9}), history.Modified());
    EXPECT_TRUE(history.IsModified(9));
    EXPECT_FALSE(history.IsModified(4));
    // The second argument is a count of bytes: four from 6 reach the typed offset 9, three stop at
    // 8.
    EXPECT_TRUE(history.IsModified(6, 4));    // 6..9
    EXPECT_FALSE(history.IsModified(6, 3));   // 6..8
    // Depth counts steps, not distinct bytes: five keystrokes, three offsets.
    EXPECT_EQ(5u, history.UndoDepth());
}

TEST_F(EditHistory, ForgetRangesEmptiesTheStacksAndUnmarksCoveredBytesOnly)
{
    // Offsets sit on the edges of the spans below: 2 is the last byte of [0, 3), 0x108 the only
    // byte of [0x108, 0x109), and 0x109 is that span's excluded end and must stay listed.
    for (uint32_t o : {0x30u, 2u, 0x109u, 9u, 0x108u, 0x10u})
        Type(doc, o, 0);
    // Leaves a step on the redo stack, so the checks at the end see both stacks emptied. The
    // undone byte, 0x10, remains in the typed list.
    ASSERT_TRUE(doc.Undo());
    // The last span lies far past every typed offset and crosses 0x80000000; it must neither fail
    // nor unmark anything.
    doc.ForgetTyped({{0, 3}, {0x108, 0x109}, {0x7FFFFFF0, 0x800000F0}});
    EXPECT_EQ((std::vector<uint32_t>{0x30, 0x109, 9, 0x10}), history.Modified());
    EXPECT_FALSE(history.IsModified(2));
    EXPECT_FALSE(history.IsModified(0x108));
    EXPECT_TRUE(history.IsModified(9));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
}

TEST_F(EditHistory, ForgetRangesAgreesWithAPlainSearch)
{
    // A fixed seed makes every run draw the same offsets and spans, so a failure can be repeated.
    std::mt19937 rng(11);
    std::vector<uint32_t> typed;
    for (int i = 0; i < 4000; ++i) {
        const uint32_t o = rng() % 0x20000;
        Type(doc, o, 0);
        // The expected list keeps an offset where it first appeared, as the history does; a second
        // draw of the same offset adds nothing.
        if (std::find(typed.begin(), typed.end(), o) == typed.end())
            typed.push_back(o);
    }
    std::vector<zx::DataSpan> spans;
    for (int i = 0; i < 3000; ++i) {
        const uint64_t start = rng() % 0x20100;   // some past the image, some empty
        // The length runs from 0 to 299, and 0 gives an empty span that covers no byte. Spans may
        // overlap and come unsorted, so the code under test cannot rely on either.
        spans.push_back({start, start + rng() % 300});
    }
    std::vector<uint32_t> kept;
    for (uint32_t o : typed) {
        bool covered = false;
        for (const zx::DataSpan& s : spans)
            covered = covered || s.contains(o);
        if (!covered)
            kept.push_back(o);
    }
    // Checked before forgetting: if the lists already differed here, the comparison after it would
    // say nothing about the spans.
    ASSERT_EQ(typed, history.Modified());
    doc.ForgetTyped(spans);
    EXPECT_EQ(kept, history.Modified());
    // The list and the per-offset lookup are two answers to one question, so both are held against
    // the plain search.
    for (uint32_t o : typed)
        EXPECT_EQ(std::find(kept.begin(), kept.end(), o) != kept.end(), history.IsModified(o));
}

TEST_F(EditHistory, ResetEmptiesEverything)
{
    Type(doc, 1, 0);
    Type(doc, 2, 0);
    // Puts one step on each stack, so the reset has both to empty.
    doc.Undo();
    doc.ResetHistory();
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(history.CanRedo());
    EXPECT_FALSE(history.HasModified());
    EXPECT_FALSE(history.IsModified(1));
    // Offset 2 was typed before the reset. It is listed anew only if its old mark went too; a mark
    // left behind would make it look already listed.
    Type(doc, 2, 0);
    EXPECT_EQ(std::vector<uint32_t>{2}, history.Modified());
}

} // namespace
