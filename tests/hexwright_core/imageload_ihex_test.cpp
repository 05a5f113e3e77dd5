// Open and Merge of Intel HEX files with the open dialog's three fields, and the marked-block
// save in Intel HEX: the same staging and the same blocks as for S-records.
#include "hexwright/core/imageload.h"
#include "common/ihex.h"
#include "hexwright/core/imagesave.h"
#include "tests/hexwright_core/mergeforget_cases.h"
#include "tests/hexwright_core/storefixture.h"
#include "tests/support/ihex_text.h"

using namespace zx;
using zxtest::IHexLinear;
using zxtest::IHexRecord;
using zxtest::kIHexEnd;

namespace {

class IntelHexLoad : public StoreTest {
protected:
    CLoadOutcome Load(bool merge, const std::string& text, uint32_t fileStart, uint32_t bufferStart)
    {
        zxtest::WriteText(dir.file("in.hex"), text);
        CLoadRequest r{dir.file("in.hex"), fileStart, params.m_dwSize, bufferStart, ImageFormat::IntelHex};
        return merge ? MergeImageFile(doc, r) : OpenImageFile(doc, r);
    }
};

std::string File(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    return text + kIHexEnd + "\r\n";
}

TEST_F(IntelHexLoad, OpenPlacesFromFileStartAtBufferStart)
{
    doc.SetBase(0x01000000);
    // File Start 0x01000100 lands on Buffer Start 0x01000200 (image offset 0x200).
    const CLoadOutcome out = Load(false, File({IHexLinear(0x0100), IHexRecord(0, 0x0100, {1, 2, 3}),
                                               IHexRecord(0, 0x00FF, {9})}),
                                  0x01000100, 0x01000200);
    EXPECT_EQ(out.result.status, LoadStatus::Ok);
    EXPECT_EQ(out.format, ImageFormat::IntelHex);
    EXPECT_EQ(out.message, LoadMessage::None);
    EXPECT_EQ(Image(0x1FF, 5), (std::vector<uint8_t>{0xFF, 1, 2, 3, 0xFF}));
    EXPECT_EQ(range.start, 0x200u);
    EXPECT_EQ(range.end, 0x203u);
    EXPECT_EQ(MarkedBlocks(), (std::vector<uint32_t>{8}));
}

TEST_F(IntelHexLoad, FailedMergeLeavesImageMarksAndTypedBytes)
{
    ASSERT_EQ(Load(false, File({IHexRecord(0, 0x0000, Counting(0x40))}), 0, 0).result.status, LoadStatus::Ok);
    doc.Overtype(0x10, 0xAB);
    const std::vector<uint8_t> before = Image(0, 0x1000);
    // The second record is read and placed in the work copy before the third is refused.
    const CLoadOutcome out =
        Load(true, File({IHexRecord(0, 0x0080, {5}), IHexRecord(0, 0x0010, {6}), IHexRecord(0, 0x0090, {7}, 1)}), 0,
             0);
    EXPECT_EQ(out.result.status, LoadStatus::Checksum);
    EXPECT_EQ(out.message, LoadMessage::IntelHexFailed);
    EXPECT_EQ(out.result.issue.kind, RecordProblem::Checksum);
    EXPECT_EQ(out.result.line, 3u);
    EXPECT_EQ(Image(0, 0x1000), before);
    EXPECT_EQ(MarkedBlocks(), (std::vector<uint32_t>{0}));
    EXPECT_TRUE(history.IsModified(0x10));

    // A merge that succeeds forgets the typed byte it overwrote and widens the range.
    ASSERT_EQ(Load(true, File({IHexRecord(0, 0x0010, {6}), IHexRecord(0, 0x0100, {7})}), 0, 0).result.status,
              LoadStatus::Ok);
    EXPECT_FALSE(history.IsModified(0x10));
    EXPECT_EQ(doc.Image()[0x10], 6);
    EXPECT_EQ(range.start, 0u);
    EXPECT_EQ(range.end, 0x101u);
}

// As for S-records: a Merge forgets the typed bytes its records land on, wherever Buffer Start
// puts them, a record cut by File Start only for the part that lands.
TEST_F(IntelHexLoad, MergeForgetsExactlyTheTypedBytesUnderItsData)
{
    doc.SetBase(0x00400000);
    const std::vector<uint8_t> data = Counting(0x20);
    const std::string text = File({IHexLinear(0x0040), IHexRecord(0, 0x1000, {data.begin(), data.begin() + 16}),
                                   IHexRecord(0, 0x1010, {data.begin() + 16, data.end()})});
    for (const auto& c : hwtest::kMergeForgetCases) {
        doc.ResetHistory();
        for (uint32_t o : hwtest::kMergeTyped)
            Typed(o);
        ASSERT_EQ(Load(true, text, c.fileStart, c.bufferStart).result.status, LoadStatus::Ok) << c.name;
        EXPECT_EQ(c.kept, history.Modified()) << c.name;
    }
}

TEST_F(IntelHexLoad, FailedOpenLeavesTheImageErased)
{
    const CLoadOutcome out = Load(false, IHexRecord(0, 0, {1, 2}) + "\r\n", 0, 0);
    EXPECT_EQ(out.result.issue.kind, RecordProblem::NoEndRecord);
    EXPECT_EQ(out.result.status, LoadStatus::BadRecord);
    EXPECT_EQ(Image(0, 2), (std::vector<uint8_t>{0xFF, 0xFF}));
    EXPECT_TRUE(range.empty());
    EXPECT_TRUE(MarkedBlocks().empty());
}

TEST_F(IntelHexLoad, SaveWritesTheMarkedBlocksAndReadsBackEqual)
{
    ASSERT_EQ(Load(false, File({IHexRecord(0, 0x0010, Counting(4)), IHexRecord(0, 0x0100, Counting(2, 9))}), 0, 0)
                  .result.status,
              LoadStatus::Ok);
    ASSERT_EQ(SaveIntelHex(doc, dir.file("out.hex"), 0, params.m_dwSize, nullptr), 0u);
    // Open marks the blocks of the data range, [10, 102): blocks 0 to 4, whole, erased bytes
    // included, and nothing of the rest of the image.
    RecordScan scan;
    ASSERT_EQ(ScanIHexFile(dir.file("out.hex"), scan), 0u);
    EXPECT_TRUE(scan.issues.empty());
    ASSERT_EQ(scan.spans.size(), 1u);
    EXPECT_EQ(scan.spans[0].start, 0u);
    EXPECT_EQ(scan.spans[0].end, 0x140u);
    const std::vector<uint8_t> expected = Image(0, 0x140);
    doc.Clear();
    ASSERT_EQ(Load(false, zxtest::ReadText(dir.file("out.hex")), 0, 0).result.status, LoadStatus::Ok);
    EXPECT_EQ(Image(0, 0x140), expected);
}

} // namespace
