// The editor's compare: a file read beside the edited image, a failed read changing nothing,
// and the ranges following every kind of change of the edited document exactly as a whole
// compare would find them.
#include "hexwright/core/imagecomparison.h"
#include "hexwright/core/memfill.h"
#include "tests/hexwright_core/storefixture.h"
#include "tests/support/srecord_text.h"

#include <random>

using namespace zx;

namespace zx {
void PrintTo(const DiffRange& r, std::ostream* os);
}

namespace {

constexpr DiffKind D = DiffKind::Differ, A = DiffKind::OnlyInA, B = DiffKind::OnlyInB;
constexpr FlashVerdict Erase = FlashVerdict::NeedsErase, Unwritten = FlashVerdict::NotProgrammed,
                       Other = FlashVerdict::Other;

class Comparison : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // As the view does: every change of the document goes on to the compare.
        doc.SetListener([this](const DocumentChange& change) { cmp.Follow(doc, change); });
    }
    void TearDown() override { doc.SetListener({}); }

    CLoadRequest Request(const std::string& name, uint32_t fileStart = 0, uint32_t size = kDefaultImageSize)
    {
        return CLoadRequest{dir.file(name), fileStart, size, 0};
    }
    // The edited image: the built bytes opened as a binary file.
    void OpenBuilt(const std::vector<uint8_t>& bytes)
    {
        zxtest::WriteBytes(dir.file("built.bin"), bytes);
        ASSERT_EQ(LoadStatus::Ok, OpenImageFile(doc, Request("built.bin")).result.status);
    }
    void CompareWith(const std::vector<uint8_t>& bytes)
    {
        zxtest::WriteBytes(dir.file("back.bin"), bytes);
        const std::optional<CLoadOutcome> out = cmp.Load(doc, Request("back.bin"));
        ASSERT_TRUE(out);
        ASSERT_EQ(LoadStatus::Ok, out->result.status);
    }
    // What a compare from scratch finds now.
    std::vector<DiffRange> Whole() const
    {
        return DiffImages(MarkedSegments(doc, {0, UINT64_MAX}), MarkedSegments(*cmp.Other(), {0, UINT64_MAX}));
    }

    CImageComparison cmp;
};

TEST_F(Comparison, TheFileIsReadBesideTheEditedImageWhichStaysAsItWas)
{
    std::vector<uint8_t> built = Counting(0x200, 0x40);
    OpenBuilt(built);
    const std::vector<uint8_t> before = Image(0, kDefaultImageSize);
    std::vector<uint8_t> back = built;
    back[0x10] = 0x00;        // 50 -> 00: needs erase
    back[0x11] = 0xFF;        // not programmed
    back.resize(0x1C0);       // the last 64 bytes never read back: only in the built image
    CompareWith(back);
    EXPECT_EQ(before, Image(0, kDefaultImageSize));
    EXPECT_EQ(dir.file("back.bin"), cmp.Path());
    EXPECT_EQ(params.m_dwSize, cmp.Other()->Size());
    EXPECT_EQ((std::vector<DiffRange>{{D, Erase, 0x10, 0x11}, {D, Unwritten, 0x11, 0x12}, {A, Unwritten, 0x1C0, 0x200}}),
              cmp.Ranges());
    const DiffSummary sum = cmp.Summary();
    EXPECT_EQ(2u, sum.differBytes);
    EXPECT_EQ(1u, sum.eraseBytes);
    EXPECT_EQ(0x40u, sum.onlyBytes);

    cmp.Close();
    EXPECT_FALSE(cmp.IsOpen());
    EXPECT_TRUE(cmp.Ranges().empty());
    EXPECT_EQ(DiffSummary{}, cmp.Summary());
}

// A read that fails, for whatever reason, leaves the compare as it was and says why.
TEST_F(Comparison, AFailedReadChangesNothing)
{
    OpenBuilt(Counting(0x100));
    std::vector<uint8_t> back = Counting(0x100);
    back[0x20] = 0xFF;
    CompareWith(back);
    const std::vector<DiffRange> ranges = cmp.Ranges();
    const CImageDocument* other = cmp.Other();
    const std::string bad = zxtest::SRecordLine(3, 0x10, {1, 2, 3});
    zxtest::WriteText(dir.file("badsum.mot"), bad.substr(0, bad.size() - 2) + "00\r\n");
    zxtest::WriteText(dir.file("outside.mot"), zxtest::SRecordFile(0x100, {1, 2, 3}));
    const struct {
        const char* name;
        CLoadRequest request;
        LoadMessage message;
    } cases[] = {
        {"missing file", Request("none.bin"), LoadMessage::BinaryFailed},
        {"wrong checksum", Request("badsum.mot"), LoadMessage::SRecordChecksum},
        // Its records lie before File Start: read whole, nothing inside the window.
        {"nothing inside", Request("outside.mot", 0x1000), LoadMessage::SRecordFailed},
        {"Buffer Start past the image", CLoadRequest{dir.file("back.bin"), 0, 0x100, kDefaultImageSize + 1},
         LoadMessage::InvalidAddress},
    };
    for (const auto& c : cases) {
        const std::optional<CLoadOutcome> out = cmp.Load(doc, c.request);
        ASSERT_TRUE(out) << c.name;
        EXPECT_EQ(c.message, out->message) << c.name;
        EXPECT_EQ(ranges, cmp.Ranges()) << c.name;
        EXPECT_EQ(other, cmp.Other()) << c.name;
        EXPECT_EQ(dir.file("back.bin"), cmp.Path()) << c.name;
    }
}

TEST_F(Comparison, AnEditThatMakesTwoBytesEqualTakesTheirRangeAway)
{
    OpenBuilt(std::vector<uint8_t>(0x100, 0x5A));
    std::vector<uint8_t> back(0x100, 0x5A);
    back[0x40] = back[0x41] = 0x7B;
    CompareWith(back);
    ASSERT_EQ((std::vector<DiffRange>{{D, Other, 0x40, 0x42}}), cmp.Ranges());
    doc.Overtype(0x40, 0x7B);
    EXPECT_EQ((std::vector<DiffRange>{{D, Other, 0x41, 0x42}}), cmp.Ranges());
    doc.Overtype(0x41, 0x7B);
    EXPECT_TRUE(cmp.Ranges().empty());
    EXPECT_EQ(DiffSummary{}, cmp.Summary());
    // Undo brings the difference back; typing where only the other image holds data makes
    // the whole block data, compared byte by byte from then on.
    doc.Undo();
    EXPECT_EQ((std::vector<DiffRange>{{D, Other, 0x41, 0x42}}), cmp.Ranges());
}

TEST_F(Comparison, DataOnOneSideOnlyBecomesComparedWhenTypedInto)
{
    OpenBuilt(std::vector<uint8_t>(0x40, 0x11));
    CompareWith(std::vector<uint8_t>(0x100, 0x11));
    ASSERT_EQ((std::vector<DiffRange>{{B, Other, 0x40, 0x100}}), cmp.Ranges());
    doc.Overtype(0x85, 0x11);   // marks block 0x80..0xBF of the edited image, the byte equal
    EXPECT_EQ((std::vector<DiffRange>{{B, Other, 0x40, 0x80}, {D, Erase, 0x80, 0x85}, {D, Erase, 0x86, 0xC0},
                                      {B, Other, 0xC0, 0x100}}),
              cmp.Ranges());
}

// Every kind of change, in a random order: the ranges and their summary are always those of a
// compare from scratch.
TEST_F(Comparison, RangesFollowEveryChangeAsAWholeCompareFindsThem)
{
    std::mt19937 rng(3131);
    const auto randomBytes = [&rng](size_t n) {
        std::vector<uint8_t> b(n);
        for (uint8_t& x : b)
            x = static_cast<uint8_t>(rng() % 4 == 0 ? 0xFF : rng() % 3 == 0 ? 0x00 : rng());
        return b;
    };
    OpenBuilt(randomBytes(0x3000));
    std::vector<uint8_t> back = Image(0, 0x3000);
    for (int i = 0; i < 200; ++i)
        back[rng() % back.size()] = static_cast<uint8_t>(rng());
    back.resize(0x2F00);
    CompareWith(back);
    zxtest::WriteText(dir.file("part.mot"), zxtest::SRecordFile(0x1810, randomBytes(0x123)));
    zxtest::WriteBytes(dir.file("other.bin"), randomBytes(0x2345));
    for (int step = 0; step < 400; ++step) {
        const uint32_t size = doc.Size();
        const uint32_t at = static_cast<uint32_t>(rng() % 0x4000);
        switch (rng() % 12) {
        case 0:
        case 1:
        case 2:
            doc.Overtype(at % size, static_cast<uint8_t>(rng() % 2 ? back[at % back.size()] : rng()),
                         rng() % 2 ? 0xFF : 0x0F);
            break;
        case 3:
        case 4: doc.Undo(); break;
        case 5: doc.Redo(); break;
        case 6: {
            CFillRequest fill;
            fill.dwStart = at % size;
            fill.dwSize = static_cast<uint32_t>(rng() % 0x300);
            fill.width = static_cast<UnitWidth>(rng() % 3);
            fill.dwValue = static_cast<uint32_t>(rng() % 2 ? 0xFFFFFFFF : rng());
            MemoryFill(doc, fill);
            break;
        }
        case 7: doc.MarkBlocks(at, at + static_cast<uint32_t>(rng() % 0x200)); break;
        case 8: ASSERT_TRUE(doc.SetSize(rng() % 2 ? 0x2000 + at : kDefaultImageSize)); break;
        case 9: MergeImageFile(doc, Request("part.mot")); break;
        case 10: OpenImageFile(doc, Request(rng() % 2 ? "other.bin" : "built.bin")); break;
        case 11: doc.SetBase(static_cast<uint32_t>(rng() % 2) * 0x10000); break;
        }
        ASSERT_EQ(Whole(), cmp.Ranges()) << "step " << step;
        ASSERT_EQ(SummarizeDiff(cmp.Ranges()), cmp.Summary()) << "step " << step;
        ASSERT_EQ(doc.Size(), cmp.Other()->Size());
    }
}

TEST_F(Comparison, StepsFromAnOffsetToTheNextOrPreviousRange)
{
    OpenBuilt(std::vector<uint8_t>(0x100, 0x00));
    std::vector<uint8_t> back(0x100, 0x00);
    back[0x10] = back[0x11] = 1;
    back[0x80] = 1;
    CompareWith(back);
    ASSERT_EQ(2u, cmp.Ranges().size());
    EXPECT_EQ(0u, cmp.FirstEndingAfter(0));
    EXPECT_EQ(0u, cmp.FirstEndingAfter(0x11));
    EXPECT_EQ(1u, cmp.FirstEndingAfter(0x12));
    EXPECT_EQ(2u, cmp.FirstEndingAfter(0x81));
    EXPECT_EQ(std::optional<size_t>(0), cmp.FirstStartingFrom(0x10));
    EXPECT_EQ(std::optional<size_t>(1), cmp.FirstStartingFrom(0x11));
    EXPECT_EQ(std::nullopt, cmp.FirstStartingFrom(0x81));
    EXPECT_EQ(std::nullopt, cmp.LastStartingBefore(0x10));
    EXPECT_EQ(std::optional<size_t>(0), cmp.LastStartingBefore(0x11));
    EXPECT_EQ(std::optional<size_t>(1), cmp.LastStartingBefore(0x1000));
}

} // namespace
