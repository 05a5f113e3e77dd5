// Saving a stretch of the image as S-records (marked blocks only) or as raw bytes.
#include "hexwright/core/imagesave.h"
#include "common/srecord.h"
#include "tests/support/srecord_text.h"
#include "tests/hexwright_core/storefixture.h"
#include "tests/support/processes.h"

#include <cerrno>
#include <filesystem>
#include <random>

using namespace zx;
using zxtest::SRecordFile;
using zxtest::SRecordLine;

namespace {

class ImageSave : public StoreTest {
protected:
    // Puts data at an offset as a load would: bytes, range and marks.
    void Load(uint32_t offset, const std::vector<uint8_t>& bytes)
    {
        Fill(offset, bytes);
        doc.AddData(zx::DataSpan::OfSize(offset, bytes.size()));
    }
    std::string Expected(const std::vector<std::pair<uint32_t, uint32_t>>& records, uint32_t base = 0) const
    {
        std::string text = kMotoSHeader;
        for (auto [offset, n] : records)
            text += SRecordLine(3, base + offset, Image(offset, n)) + "\r\n";
        return text + kMotoSTrailer;
    }
    std::string SaveS(uint32_t fileStart, uint32_t size, CProgress* progress = nullptr)
    {
        const std::string path = dir.file("out.mot");
        EXPECT_EQ(0u, SaveSRecord(doc, path, fileStart, size, progress));
        return zxtest::ReadText(path);
    }
};

std::vector<std::pair<uint32_t, uint32_t>> Sixteens(uint32_t from, uint32_t to)
{
    std::vector<std::pair<uint32_t, uint32_t>> r;
    for (uint32_t o = from; o < to; o += 16)
        r.push_back({o, to - o < 16 ? to - o : 16});
    return r;
}

TEST_F(ImageSave, SRecordsOfALoadedBinaryWithTheDefaults)
{
    Load(0, Counting(0x100));
    EXPECT_EQ(Expected(Sixteens(0, 0x100)), SaveS(0, 0x20000));
}

TEST_F(ImageSave, AStretchInsideOneBlock)
{
    Load(0, Counting(0x100));
    EXPECT_EQ(Expected({{0x8, 16}, {0x18, 16}}), SaveS(0x8, 0x20));
}

TEST_F(ImageSave, RecordsCarryFlashAddressesFromTheBase)
{
    doc.SetBase(0x00400000);
    Load(0, Counting(0x40));
    EXPECT_EQ(Expected(Sixteens(0, 0x40), 0x00400000), SaveS(0x00400000, 0x20000));
}

TEST_F(ImageSave, OnlyMarkedBlocksAreWrittenAndRecordsNeverCrossABlock)
{
    Load(0x1000, Counting(0x100));
    EXPECT_EQ(Expected(Sixteens(0x1000, 0x1100)), SaveS(0, 0x20000));
    // From 0x1008 for 0x80 bytes: the first chunk ends at its block's end.
    std::vector<std::pair<uint32_t, uint32_t>> records = Sixteens(0x1008, 0x1040);
    for (auto r : Sixteens(0x1040, 0x1088))
        records.push_back(r);
    EXPECT_EQ(Expected(records), SaveS(0x1008, 0x80));
}

TEST_F(ImageSave, TheTrailingPartialBlockIsSaved)
{
    doc.Release();
    StartStore(0x20010);
    doc.Overtype(0x2000C, 0x5A);
    EXPECT_EQ(Expected({{0x20000, 16}}), SaveS(0, 0x20010));
}

TEST_F(ImageSave, NothingToWriteGivesHeaderAndTrailerOnly)
{
    Load(0, Counting(0x100));
    const std::string empty = std::string(kMotoSHeader) + kMotoSTrailer;
    EXPECT_EQ(empty, SaveS(0x20000, 0x100));   // File Start past the image
    EXPECT_EQ(empty, SaveS(0, 0));
    doc.SetBase(0x1000);
    EXPECT_EQ(empty, SaveS(0x800, 0x100));     // below the base
}

// The save, block by block, written the plain way: the batched writer must give
// the same file byte for byte.
std::string BlockByBlock(const CImageDocument& doc, const std::string& path, uint32_t fileStart, uint32_t size)
{
    const CImageParams& p = doc.Params();
    zx::CSRecordWriter writer;
    writer.Create(path);
    const uint32_t offset = fileStart - p.m_dwBaseAddr;
    if (offset < p.m_dwSize) {
        int64_t remaining = std::min(size, p.m_dwSize - offset);
        for (uint32_t i = offset / 64; i < doc.BlockCount(); ++i) {
            const uint32_t b = p.m_dwBaseAddr + 64 * i;
            const uint32_t cs = std::max(b, fileStart);
            const uint32_t n = static_cast<uint32_t>(std::min<int64_t>(b + 64 - cs, remaining));
            if (doc.IsBlockMarked(i))
                writer.WriteData(cs, doc.Image() + (cs - p.m_dwBaseAddr), n);
            remaining -= n;
            if (remaining <= 0)
                break;
        }
    }
    writer.Close();
    return zxtest::ReadText(path);
}

TEST_F(ImageSave, BatchedRunsGiveTheSameFileAsBlockByBlock)
{
    std::mt19937 rng(7);
    for (uint32_t o = 0; o < 0x20000; ++o)
        RawImage()[o] = static_cast<uint8_t>(rng());
    for (uint32_t k = 0; k < doc.BlockCount(); ++k)
        if ((rng() % 4) != 0)
            doc.MarkBlocks(64 * k, 64 * k + 1);
    const std::pair<uint32_t, uint32_t> stretches[] = {
        {0, 0x20000}, {0x8, 0x3000}, {0x13, 0x1001}, {0x1FFC7, 0x100}, {0x40, 0x11}, {0x7777, 0xFFFFFFFF}};
    for (auto [start, size] : stretches) {
        const std::string ours = SaveS(start, size);
        EXPECT_EQ(BlockByBlock(doc, dir.file("ref.mot"), start, size), ours) << start << "+" << size;
    }
}

class CancelAfter : public CProgress {
public:
    explicit CancelAfter(int blocks) : m_left(blocks) {}
    bool StopRequested() override { return m_left-- <= 0; }
    void Progress(uint64_t done, uint64_t total) override { m_percents.push_back(ProgressPercent(done, total)); }
    int m_left;
    std::vector<int> m_percents;
};

TEST_F(ImageSave, CancelKeepsTheBlocksWrittenAndEndsWithTheTrailer)
{
    Load(0, Counting(0x200));
    CancelAfter cancel(3);
    EXPECT_EQ(Expected(Sixteens(0, 0xC0)), SaveS(0, 0x20000, &cancel));
    EXPECT_EQ(100, cancel.m_percents.back());
}

TEST_F(ImageSave, ProgressFollowsTheAddressSpanAndEndsAt100)
{
    Load(0, Counting(0x100));
    CancelAfter never(1 << 30);
    SaveS(0, 0x1000, &never);
    ASSERT_FALSE(never.m_percents.empty());
    EXPECT_EQ(1, never.m_percents.front());   // 64 of 4096 bytes covered
    EXPECT_TRUE(std::is_sorted(never.m_percents.begin(), never.m_percents.end()));
    EXPECT_EQ(100, never.m_percents.back());
}

TEST_F(ImageSave, BinaryEndsWithTheDataRoundedUpTo64)
{
    Load(0x1000, Counting(0x100));
    const std::string path = dir.file("out.bin");
    ASSERT_EQ(0u, SaveBinary(doc, path, 0, 0x20000));
    std::vector<uint8_t> expected(0x1000, 0xFF);
    const std::vector<uint8_t> data = Counting(0x100);
    expected.insert(expected.end(), data.begin(), data.end());
    EXPECT_EQ(expected, zxtest::ReadBytes(path));

    doc.SetRange({range.start, 0x1001});   // rounded up: 0x1040
    ASSERT_EQ(0u, SaveBinary(doc, path, 0x1000, 0x20000));
    EXPECT_EQ(Counting(0x40), zxtest::ReadBytes(path));
    ASSERT_EQ(0u, SaveBinary(doc, path, 0x1000, 0x10));
    EXPECT_EQ(Counting(0x10), zxtest::ReadBytes(path));
    ASSERT_EQ(0u, SaveBinary(doc, path, 0x1040, 0x10));   // at the rounded end: empty
    EXPECT_TRUE(zxtest::ReadBytes(path).empty());
}

// A save that fails part way reports it and leaves the old file as it was.
TEST_F(ImageSave, AFailedWriteReportsItsErrorAndKeepsTheOldFile)
{
    ZX_POSIX_ONLY("a file-size limit");
    Load(0, std::vector<uint8_t>(0x20000, 0x11));
    const std::string mot = dir.file("old.mot"), bin = dir.file("old.bin");
    zxtest::WriteText(mot, "old contents");
    zxtest::WriteText(bin, "old contents");
    uint32_t errS = 0, errB = 0;
    {
        const zxtest::FileSizeLimit tight(4096);
        errS = SaveSRecord(doc, mot, 0, 0x20000, nullptr);
        errB = SaveBinary(doc, bin, 0, 0x20000);
    }
    EXPECT_EQ(static_cast<uint32_t>(EFBIG), errS);
    EXPECT_EQ(static_cast<uint32_t>(EFBIG), errB);
    EXPECT_EQ("old contents", zxtest::ReadText(mot));
    EXPECT_EQ("old contents", zxtest::ReadText(bin));
    EXPECT_NE(0u, SaveSRecord(doc, dir.path(), 0, 0x20000, nullptr));   // a folder is no file
}

// A path that names a device (here through a link) is written as it is, never replaced by a
// file: a full device's error is the save's error, and the link and the device stay.
TEST_F(ImageSave, ADeviceIsWrittenAndItsErrorReportedNeverReplaced)
{
    ZX_POSIX_ONLY("/dev/full");
    Load(0, Counting(0x100));
    const std::string mot = dir.file("full.mot"), bin = dir.file("full.bin");
    std::filesystem::create_symlink("/dev/full", mot);
    std::filesystem::create_symlink("/dev/full", bin);
    EXPECT_EQ(static_cast<uint32_t>(ENOSPC), SaveSRecord(doc, mot, 0, 0x100, nullptr));
    EXPECT_EQ(static_cast<uint32_t>(ENOSPC), SaveBinary(doc, bin, 0, 0x100));
    for (const std::string& link : {mot, bin})
        EXPECT_EQ("/dev/full", std::filesystem::read_symlink(link).string());
    EXPECT_EQ(2, std::distance(std::filesystem::directory_iterator(dir.path()), {}));
}

TEST_F(ImageSave, ObjcopyReadsTheSavedFiles)
{
    ZX_REQUIRE_PEERS("objcopy");
    std::mt19937 rng(3);
    std::vector<uint8_t> a(0x1234), b(0x100);
    for (auto& x : a)
        x = static_cast<uint8_t>(rng());
    for (auto& x : b)
        x = static_cast<uint8_t>(rng());
    Load(0x400, a);
    Load(0x3000, b);
    doc.SetBase(0x80000000);
    const std::string mot = dir.file("ours.mot"), peer = dir.file("peer.bin"), raw = dir.file("ours.bin");
    ASSERT_EQ(0u, SaveSRecord(doc, mot, 0x80000000, 0x20000, nullptr));
    ASSERT_EQ(0, zxtest::RunCommand("objcopy -I srec -O binary " + zxtest::Quote(mot) + " " + zxtest::Quote(peer)));
    // objcopy starts at the lowest address and fills gaps with zeros; the marked blocks are
    // [0x400, 0x1640) and [0x3000, 0x3100).
    std::vector<uint8_t> expected(0x3100 - 0x400, 0);
    std::copy(doc.Image() + 0x400, doc.Image() + 0x1640, expected.begin());
    std::copy(doc.Image() + 0x3000, doc.Image() + 0x3100, expected.begin() + (0x3000 - 0x400));
    EXPECT_EQ(expected, zxtest::ReadBytes(peer));

    // The binary form from the first data byte holds the same stretch, gaps as in the image.
    ASSERT_EQ(0u, SaveBinary(doc, raw, 0x80000400, 0x20000));
    std::vector<uint8_t> image = Image(0x400, 0x3100 - 0x400);
    for (uint32_t o = 0x1640 - 0x400; o < 0x3000 - 0x400; ++o)
        image[o] = 0;   // where objcopy saw no record
    EXPECT_EQ(image, expected);
    EXPECT_EQ(Image(0x400, 0x3100 - 0x400), zxtest::ReadBytes(raw));
}

} // namespace
