// Open and Merge of ELF executables with the open dialog's three fields: the load segments
// are the records, staged, placed and forgotten as a record file's are.
#include "hexwright/core/imageload.h"
#include "tests/hexwright_core/mergeforget_cases.h"
#include "tests/hexwright_core/storefixture.h"
#include "tests/support/elf_file.h"

using namespace zx;
using zxtest::ElfLoad;
using zxtest::ElfSpec;

namespace {

class ElfLoadTest : public StoreTest {
protected:
    CLoadOutcome Load(bool merge, const ElfSpec& spec, uint32_t fileStart, uint32_t bufferStart)
    {
        zxtest::WriteBytes(dir.file("in.elf"), zxtest::BuildElf(spec).bytes);
        const std::string path = dir.file("in.elf");
        CLoadRequest r{path, fileStart, params.m_dwSize, bufferStart, DetectImageFormat(path)};
        return merge ? MergeImageFile(doc, r) : OpenImageFile(doc, r);
    }
};

// .text at 0x01000100 and .data run in RAM, loaded at 0x01000180 with a .bss tail.
ElfSpec Program()
{
    ElfSpec spec;
    spec.segments = {ElfLoad(0x01000100, 0x01000100, {1, 2, 3}), ElfLoad(0x0C000000, 0x01000180, {4, 5}, 0x80)};
    return spec;
}

TEST_F(ElfLoadTest, OpenPlacesLoadSegmentsFromFileStartAtBufferStart)
{
    doc.SetBase(0x01000000);
    // File Start 0x01000100 lands on Buffer Start 0x01000200 (image offset 0x200).
    const CLoadOutcome out = Load(false, Program(), 0x01000100, 0x01000200);
    EXPECT_EQ(out.result.status, LoadStatus::Ok);
    EXPECT_EQ(out.format, ImageFormat::Elf);
    EXPECT_EQ(out.message, LoadMessage::None);
    EXPECT_EQ(Image(0x1FF, 5), (std::vector<uint8_t>{0xFF, 1, 2, 3, 0xFF}));
    // The .bss tail after .data stays erased.
    EXPECT_EQ(Image(0x27F, 4), (std::vector<uint8_t>{0xFF, 4, 5, 0xFF}));
    EXPECT_EQ(range.start, 0x200u);
    EXPECT_EQ(range.end, 0x282u);
    EXPECT_EQ(MarkedBlocks(), (std::vector<uint32_t>{8, 9, 10}));
}

TEST_F(ElfLoadTest, RefusedFileFailsMergeWithoutAChangeAndLeavesOpenErased)
{
    doc.SetBase(0x01000000);
    ASSERT_EQ(Load(false, Program(), 0x01000000, 0x01000000).result.status, LoadStatus::Ok);
    doc.Overtype(0x10, 0xAB);
    const std::vector<uint8_t> before = Image(0, 0x1000);
    ElfSpec overlapping = Program();
    overlapping.segments[1].paddr = 0x01000101;
    const CLoadOutcome merge = Load(true, overlapping, 0x01000000, 0x01000000);
    EXPECT_EQ(merge.result.status, LoadStatus::BadRecord);
    EXPECT_EQ(merge.message, LoadMessage::ElfFailed);
    EXPECT_EQ(merge.result.issue.kind, RecordProblem::SegmentsOverlap);
    EXPECT_EQ(Image(0, 0x1000), before);
    EXPECT_TRUE(history.IsModified(0x10));

    const CLoadOutcome open = Load(false, overlapping, 0x01000000, 0x01000000);
    EXPECT_EQ(open.message, LoadMessage::ElfFailed);
    EXPECT_EQ(Image(0x100, 3), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(range.empty());
    EXPECT_TRUE(MarkedBlocks().empty());
}

// As for the record formats: a Merge forgets the typed bytes its segments land on.
TEST_F(ElfLoadTest, MergeForgetsExactlyTheTypedBytesUnderItsData)
{
    doc.SetBase(0x00400000);
    ElfSpec spec;
    spec.segments = {ElfLoad(0x00401000, 0x00401000, zxtest::Counting(0x20))};
    for (const auto& c : hwtest::kMergeForgetCases) {
        doc.ResetHistory();
        for (uint32_t o : hwtest::kMergeTyped)
            Typed(o);
        ASSERT_EQ(Load(true, spec, c.fileStart, c.bufferStart).result.status, LoadStatus::Ok) << c.name;
        EXPECT_EQ(c.kept, history.Modified()) << c.name;
    }
}

} // namespace
