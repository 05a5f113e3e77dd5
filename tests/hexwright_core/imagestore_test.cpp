// The image store: growth in place, marking, the partial last block, failed growth.
#include "tests/hexwright_core/storefixture.h"
#include "tests/support/processes.h"

#include <fstream>

using namespace zx;

namespace {

using ImageStore = StoreTest;

TEST_F(ImageStore, StartsErasedWithEmptyMarksAndRange)
{
    EXPECT_EQ(0x20000u, doc.CommitSize());
    EXPECT_EQ(0x800u, doc.BlockCount());
    EXPECT_EQ(std::vector<uint8_t>(0x20000, 0xFF), Image(0, 0x20000));
    EXPECT_TRUE(MarkedBlocks().empty());
    EXPECT_TRUE(range.empty());
}

TEST_F(ImageStore, GrowingKeepsOldBytesAndErasesTheNewPartInPlace)
{
    const uint8_t* const image = doc.Image();
    Fill(0x1FFF0, Counting(16));
    doc.MarkBlocks(0x1FFF0, 0x20000);
    ASSERT_TRUE(doc.Grow(0x40000));
    EXPECT_EQ(image, doc.Image());
    EXPECT_EQ(0x40000u, doc.CommitSize());
    EXPECT_EQ(0x1000u, doc.BlockCount());
    EXPECT_EQ(Counting(16), Image(0x1FFF0, 16));
    EXPECT_EQ(std::vector<uint8_t>(0x20000, 0xFF), Image(0x20000, 0x20000));
    EXPECT_EQ(std::vector<uint32_t>{0x7FF}, MarkedBlocks());
}

TEST_F(ImageStore, ASmallerSizeKeepsTheStoreSoTheOldBytesAndMarksReturn)
{
    ASSERT_TRUE(doc.Grow(0x40000));
    Fill(0x30000, Counting(64));
    doc.MarkBlocks(0x30000, 0x30040);
    // The size drops to 0x10000 and rises again: the store was never cut.
    EXPECT_TRUE(doc.EnsureSize(0x10000));
    EXPECT_TRUE(doc.Grow(0x10000));
    EXPECT_EQ(0x40000u, doc.CommitSize());
    EXPECT_TRUE(doc.EnsureSize(0x40000));
    EXPECT_EQ(Counting(64), Image(0x30000, 64));
    EXPECT_EQ(std::vector<uint32_t>{0xC00}, MarkedBlocks());
}

struct MarkCase {
    uint32_t start, end;
    std::vector<uint32_t> marked;
};

TEST_F(ImageStore, MarkingCoversTheBlocksOfTheWholeSpan)
{
    const MarkCase cases[] = {
        {10, 130, {0, 1, 2}},
        {64, 128, {1}},
        {64, 64, {}},
        {10, 10, {0}},
        {130, 10, {}},
        {0x1FFC0, 0xFFFFFFFF, {0x7FF}},   // stops at the last entry
    };
    for (const MarkCase& c : cases) {
        doc.Clear();
        doc.MarkBlocks(c.start, c.end);
        EXPECT_EQ(c.marked, MarkedBlocks()) << c.start << ".." << c.end;
    }
}

TEST_F(ImageStore, APartialLastBlockHasItsOwnEntryAndNothingPastItIsTouched)
{
    doc.Release();
    StartStore(0x20010);
    EXPECT_EQ(0x801u, doc.BlockCount());
    doc.MarkBlocks(0x20008, 0x20010);
    EXPECT_EQ(std::vector<uint32_t>{0x800}, MarkedBlocks());
    doc.MarkBlocks(0, 0xFFFFFFFF);
    EXPECT_EQ(0u, doc.BlockMap()[0x801]) << "the entry past the last is never touched";
    // Storage behind the size exists to the end of its page and reads 0: the view's last row
    // is formatted from it.
    EXPECT_EQ(std::vector<uint8_t>(0x20, 0), Image(0x20010, 0x20));
}

TEST_F(ImageStore, ClearingErasesBytesMarksAndRange)
{
    Fill(0x100, Counting(32));
    doc.AddData({0x100, 0x120});
    doc.Clear();
    EXPECT_EQ(std::vector<uint8_t>(32, 0xFF), Image(0x100, 32));
    EXPECT_TRUE(MarkedBlocks().empty());
    EXPECT_EQ(kNoData, range);
}

TEST(DataRange, IsEmptyExactlyWhenStartIsNotBelowEndAndWidensByMinAndMax)
{
    DataSpan r = kNoData;
    EXPECT_TRUE(r.empty());
    r = {5, 6};
    EXPECT_FALSE(r.empty());
    r = Widened(r, {0x10, 0x20});
    EXPECT_EQ(5u, r.start);
    EXPECT_EQ(0x20u, r.end);
    // The empty range widened is the span it is widened by, and an empty span changes nothing.
    EXPECT_EQ((DataSpan{0x10, 0x20}), Widened(kNoData, {0x10, 0x20}));
    EXPECT_EQ(r, Widened(r, kNoData));
}

TEST_F(ImageStore, GrowthPastTheReserveFailsAndTheSizeIsRefused)
{
    EXPECT_FALSE(doc.Grow(kImageReserve + 1));
    EXPECT_FALSE(doc.EnsureSize(kImageReserve + 1));
    EXPECT_EQ(0x20000u, doc.CommitSize());
    EXPECT_EQ(0x800u, doc.BlockCount());
}

// VmData of this process in bytes, 0 when unknown.
uint64_t DataBytes()
{
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word) {
        if (word == "VmData:") {
            uint64_t kb = 0;
            in >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

// Commits fail once the data limit is reached: the image's half of a growth succeeds, the
// work copy's fails, and the store must keep its old size and bytes.
TEST_F(ImageStore, AFailedCommitKeepsTheOldSizeAndBytes)
{
    ZX_POSIX_ONLY("a limit on committed data");
    Fill(0, Counting(64));
    const uint64_t used = DataBytes();
    if (used == 0)
        GTEST_SKIP() << "no VmData";
    const uint32_t size = 0x4000000;   // 64 MiB: the image fits under the limit, the work copy not
    bool grown = false;
    uint32_t fallback = 0;
    {
        const zxtest::CommitLimit tight(used + size + size / 2);
        ASSERT_TRUE(tight.set());
        grown = doc.Grow(size);
        fallback = doc.StartSize(size);
    }
    if (grown)
        GTEST_SKIP() << "the kernel does not limit committed data";
    EXPECT_EQ(0x20000u, doc.CommitSize());
    EXPECT_EQ(0x800u, doc.BlockCount());
    EXPECT_EQ(kDefaultImageSize, fallback);
    EXPECT_EQ(Counting(64), Image(0, 64));
    // Once memory is there again, the same growth succeeds and erases the new part.
    ASSERT_TRUE(doc.Grow(size));
    EXPECT_EQ(0xFF, doc.Image()[size - 1]);
    EXPECT_EQ(0xFF, doc.Image()[0x20000]);
}

TEST_F(ImageStore, AMergeStagesACopyOfTheImageThatOnlyTheCommitMakesTheImages)
{
    Fill(0, Counting(64));
    doc.MarkBlocks(0, 64);
    uint8_t* work = doc.BeginLoad(LoadStaging::Merge);
    EXPECT_EQ(0, std::memcmp(work, doc.Image(), doc.CommitSize()));
    EXPECT_EQ(std::vector<uint32_t>{0}, MarkedBlocks());
    work[3] = 0x42;
    EXPECT_EQ(Counting(64), Image(0, 64));   // the image itself waits for the commit
    doc.CommitLoad(LoadStaging::Merge, 0x10);
    EXPECT_EQ(0x42, doc.Image()[3]);
    EXPECT_EQ(0x10, doc.Image()[0x10]);   // beyond the committed count: untouched
}

} // namespace

namespace {

// Clear reaches the last block-map entry and the last byte, a partial last block too: a mark
// left there would make saves and the sector map count that block after the next Open.
TEST_F(ImageStore, ClearingReachesTheLastBlockAndTheLastByte)
{
    for (uint32_t size : {0x20000u, 0x20010u}) {
        doc.Release();
        StartStore(size);
        Fill(size - 0x40, Counting(0x40));
        doc.MarkBlocks(0, 0xFFFFFFFF);
        ASSERT_EQ(doc.BlockCount(), MarkedBlocks().size());
        doc.Clear();
        EXPECT_TRUE(MarkedBlocks().empty()) << std::hex << size;
        EXPECT_EQ(std::vector<uint8_t>(0x40, 0xFF), Image(size - 0x40, 0x40)) << std::hex << size;
    }
}

} // namespace
