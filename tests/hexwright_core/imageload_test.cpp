// Open and Merge of binary and S-record files: Open straight into the erased image, Merge
// through the staged work copy.
#include "hexwright/core/imageload.h"
#include "hexwright/core/imagesave.h"
#include "tests/support/srecord_text.h"
#include "tests/hexwright_core/mergeforget_cases.h"
#include "tests/hexwright_core/storefixture.h"
#include "tests/support/processes.h"

#include <chrono>
#include <filesystem>
#include <future>

using namespace zx;
using zxtest::SRecordFile;
using zxtest::SRecordLine;

namespace {

// Checks how Open and Merge put binary and S-record files into the image: which bytes land, which
// data range and block marks result, and what remains after a failure. The tests write a small
// file into the fixture's folder, load it with a File Start, Size and Buffer Start, then compare
// the document, range and history that the fixture keeps. An Open whose Buffer Start is accepted
// erases first, so a read error leaves an empty image, while a Merge that hits one must leave the
// previous state. The range is held in image offsets with an exclusive end, and a block is 64
// bytes.
class ImageLoad : public StoreTest {
protected:
    CLoadRequest Request(const std::string& name, uint32_t fileStart, uint32_t size, uint32_t bufferStart)
    {
        // The format field is left at its default here, so the expected format in the tests
        // follows from the file name.
        return CLoadRequest{dir.file(name), fileStart, size, bufferStart};
    }
    CLoadOutcome Open(const CLoadRequest& r) { return OpenImageFile(doc, r); }
    CLoadOutcome Merge(const CLoadRequest& r) { return MergeImageFile(doc, r); }
    // Both bounds are offsets from the image base, not addresses, and the end is one past the last
    // data byte.
    void ExpectRange(uint32_t start, uint32_t end)
    {
        EXPECT_EQ(start, range.start);
        EXPECT_EQ(end, range.end);
    }
    // Everything a failed load must leave alone.
    struct Snapshot {
        std::vector<uint8_t> image, marks;
        zx::DataSpan range;
        bool operator==(const Snapshot&) const = default;
    };
    // Copies the bytes, the marks and the range by value, so a snapshot stays as it was while
    // later loads change the document.
    Snapshot Take() const
    {
        return {Image(0, doc.CommitSize()), std::vector<uint8_t>(doc.BlockMap(), doc.BlockMap() + doc.BlockCount()),
                range};
    }
};

// 0x100 bytes fill four 64-byte blocks, hence marks 0 to 3. The rest of the image must read 0xFF,
// the erased value.
TEST_F(ImageLoad, BinaryOpenWithTheDefaults)
{
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x100));
    const CLoadOutcome out = Open(Request("a.bin", 0, 0x20000, 0));
    EXPECT_EQ(LoadStatus::Ok, out.result.status);
    EXPECT_EQ(ImageFormat::Binary, out.format);
    EXPECT_EQ(LoadMessage::None, out.message);
    EXPECT_EQ(Counting(0x100), Image(0, 0x100));
    EXPECT_EQ(std::vector<uint8_t>(0x20000 - 0x100, 0xFF), Image(0x100, 0x20000 - 0x100));
    ExpectRange(0, 0x100);
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3}), MarkedBlocks());
}

// Skipping 0x80 bytes of a 0x100-byte file leaves 0x80 to place, so the data ends at 0x1080 and
// the byte there is still erased.
TEST_F(ImageLoad, BinaryFileStartAndBufferStart)
{
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x100));
    ASSERT_TRUE(Open(Request("a.bin", 0x80, 0x20000, 0x1000)).result.Ok());
    EXPECT_EQ(Counting(0x80, 0x80), Image(0x1000, 0x80));
    EXPECT_EQ(0xFF, doc.Image()[0x1080]);
    ExpectRange(0x1000, 0x1080);
}

TEST_F(ImageLoad, BinarySizeLimitsTheBytesReadAndNeverWrapsTheRange)
{
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x100));
    ASSERT_TRUE(Open(Request("a.bin", 0, 0x10, 0)).result.Ok());
    EXPECT_EQ(Counting(0x10), Image(0, 0x10));
    EXPECT_EQ(0xFF, doc.Image()[0x10]);
    ExpectRange(0, 0x10);
    // Offset plus a Size near 4 GiB passes 32 bits: the range still ends with the file.
    ASSERT_TRUE(Open(Request("a.bin", 0, 0xFFFFFFFF, 0x1000)).result.Ok());
    // 0x1000 + 0xFFFFFFFF would wrap to 0xFFF in 32 bits, an end below the start. The 0x100 bytes
    // really read give 0x1100.
    ExpectRange(0x1000, 0x1100);
    // A file longer than the room left is cut at the image end.
    ASSERT_TRUE(Open(Request("a.bin", 0, 0xFFFFFFFF, 0x1FFC0)).result.Ok());
    // 0x20000 - 0x1FFC0 leaves room for 0x40 bytes, so only the first 0x40 of the file's 0x100 are
    // placed.
    EXPECT_EQ(Counting(0x40), Image(0x1FFC0, 0x40));
    ExpectRange(0x1FFC0, 0x20000);
}

// A File Start equal to the file length already counts as past the end, since no byte is left to
// read. The good Open before it fills the image, so the checks show that the failing one erased
// the bytes and dropped range and marks.
TEST_F(ImageLoad, BinaryFileStartAtTheEndFailsAndOpenLeavesTheImageErased)
{
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x100));
    ASSERT_TRUE(Open(Request("a.bin", 0, 0x20000, 0)).result.Ok());
    const CLoadOutcome out = Open(Request("a.bin", 0x100, 0x20000, 0));
    EXPECT_EQ(LoadStatus::PastEnd, out.result.status);
    EXPECT_EQ(LoadMessage::BinaryFailed, out.message);
    EXPECT_EQ(std::vector<uint8_t>(0x100, 0xFF), Image(0, 0x100));
    EXPECT_TRUE(range.empty());
    EXPECT_TRUE(MarkedBlocks().empty());
}

TEST_F(ImageLoad, AnOpenThatFailsPartWayLeavesTheImageErasedAndNamesTheLine)
{
    // Good records first, so that the load has placed bytes before it fails.
    std::string text = SRecordFile(0x100, Counting(0x40));
    std::string bad = SRecordLine(3, 0x2000, {1, 2, 3});
    // The last two characters are the checksum, so the third from the end is the low digit of the
    // last data byte. Here 03 becomes 00 and the checksum no longer matches.
    bad[bad.size() - 3] = bad[bad.size() - 3] == '0' ? '1' : '0';
    text.insert(text.size() - 12, bad);
    zxtest::WriteText(dir.file("bad.mot"), text);
    zxtest::WriteText(dir.file("notes.mot"), "not an S-record file\r\n");
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x100));
    struct Case {
        const char* name;
        LoadStatus result;
        LoadMessage message;
        uint32_t line;
    };
    for (const Case& c : {Case{"bad.mot", LoadStatus::Checksum, LoadMessage::SRecordChecksum, 6},
                          Case{"notes.mot", LoadStatus::NoRecords, LoadMessage::SRecordFailed, 1}}) {
        // Each case starts from a loaded image; otherwise an image, range and marks left over from
        // before could not be told from ones that were cleared.
        ASSERT_TRUE(Open(Request("a.bin", 0, 0x20000, 0)).result.Ok());
        const CLoadOutcome out = Open(Request(c.name, 0, 0x20000, 0));
        EXPECT_EQ(c.result, out.result.status) << c.name;
        EXPECT_EQ(c.message, out.message) << c.name;
        EXPECT_EQ(c.line, out.result.line) << c.name;
        EXPECT_EQ(std::vector<uint8_t>(0x20000, 0xFF), Image(0, 0x20000)) << c.name;
        EXPECT_TRUE(range.empty()) << c.name;
        EXPECT_TRUE(MarkedBlocks().empty()) << c.name;
    }
}

TEST_F(ImageLoad, FailedMergesLeaveImageMarksAndRangeExactlyAsBefore)
{
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x100));
    ASSERT_TRUE(Open(Request("a.bin", 0, 0x20000, 0)).result.Ok());
    std::string bad = SRecordFile(0x2000, Counting(32));
    // An S3 record starts with two type characters, two count digits and eight address digits, so
    // index 12 is its first data digit. Flipping the low bit swaps 0 and 1, which keeps the
    // character a valid hex digit.
    bad[bad.find("S3", 20) + 12] ^= 1;   // one data digit changed: the checksum no longer fits
    zxtest::WriteText(dir.file("bad.mot"), bad);
    zxtest::WriteText(dir.file("text.mot"), "no records here\r\n");
    zxtest::WriteText(dir.file("empty.mot"), "");

    // The rows cover a damaged record, missing files, text without records, an empty file and a
    // File Start at the end of the file. Only the checksum error has a message of its own; the
    // others get the general one of their loader.
    struct Case {
        const char* name;
        uint32_t fileStart;
        LoadMessage message;
    } cases[] = {
        {"bad.mot", 0, LoadMessage::SRecordChecksum},
        {"missing.mot", 0, LoadMessage::SRecordFailed},
        {"text.mot", 0, LoadMessage::SRecordFailed},
        {"empty.mot", 0, LoadMessage::SRecordFailed},
        {"missing.bin", 0, LoadMessage::BinaryFailed},
        {"a.bin", 0x100, LoadMessage::BinaryFailed},
    };
    // Taken once, before the loop, so damage done by one case cannot become the reference for the
    // next.
    const Snapshot before = Take();
    for (const Case& c : cases) {
        const CLoadOutcome out = Merge(Request(c.name, c.fileStart, 0x20000, 0));
        EXPECT_FALSE(out.result.Ok()) << c.name;
        EXPECT_EQ(c.message, out.message) << c.name;
        EXPECT_TRUE(Take() == before) << c.name;
    }
}

// A named pipe typed into the file dialog is no image: the load must fail at once instead of
// waiting for a writer that never comes (the window would freeze with the user's edits).
TEST_F(ImageLoad, ANamedPipeFailsWithoutWaitingForAWriter)
{
    ZX_POSIX_ONLY("named pipes as files");
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x100));
    ASSERT_TRUE(Open(Request("a.bin", 0, 0x20000, 0)).result.Ok());
    const Snapshot before = Take();
    // The two names send the pipe through both loaders, as the ending picks binary or S-record.
    for (const char* name : {"pipe.bin", "pipe.mot"}) {
        const std::string fifo = dir.file(name);
        ASSERT_TRUE(zxtest::MakePipeFile(fifo));
        // std::launch::async starts the load on its own thread. A deferred call would not run
        // until get(), after the check for waiting has been made.
        auto load = std::async(std::launch::async, [&] { return Merge(Request(name, 0, 0x20000, 0)); });
        const bool quick = zxtest::EndsWithoutWaitingOn(load, fifo);
        const CLoadOutcome out = load.get();
        EXPECT_TRUE(quick) << name << ": the load waited for a writer";
        EXPECT_FALSE(out.result.Ok()) << name;
        EXPECT_NE(LoadMessage::None, out.message) << name;
        EXPECT_TRUE(Take() == before) << name;
    }
}

// A folder and files with Japanese names, as a user of a Japanese system names them: saved
// there both ways and opened again (on Windows through the system's wide calls).
TEST_F(ImageLoad, AJapanesePathRoundTripsThroughSaveAndOpen)
{
    zxtest::MakeFolder(dir.file("データ"));
    const std::vector<uint8_t> bytes = zxtest::RandomBytes(0x300, 19);
    Fill(0x100, bytes);
    // Fill only writes bytes. SaveSRecord writes marked blocks only and SaveBinary stops at the
    // end of the data range, so both need the range and marks set here.
    doc.AddData({0x100, 0x400});
    ASSERT_EQ(0u, SaveSRecord(doc, dir.file("データ/イメージ.mot"), 0, 0x20000, nullptr));
    ASSERT_EQ(0u, SaveBinary(doc, dir.file("データ/イメージ.bin"), 0x100, 0x300));
    // The names as the system keeps them, built without the tree's own conversion.
    for (const char8_t* name : {u8"データ/イメージ.mot", u8"データ/イメージ.bin"})
        EXPECT_TRUE(std::filesystem::is_regular_file(zxtest::Fs(dir.path()) / std::filesystem::path(name)));

    // The S-records carry their own addresses and need no shift. The binary was saved from 0x100
    // on and holds no address, so Buffer Start has to put it back there.
    for (const auto& [name, bufferStart] : {std::pair<const char*, uint32_t> {"データ/イメージ.mot", 0},
                                            std::pair<const char*, uint32_t> {"データ/イメージ.bin", 0x100}}) {
        // Zeros replace the saved bytes, so a match must come from the file, and 0xFF below 0x100
        // shows that Open erased the image.
        Fill(0, std::vector<uint8_t>(0x400, 0x00));
        const CLoadOutcome out = Open(Request(name, 0, 0x20000, bufferStart));
        ASSERT_TRUE(out.result.Ok()) << name;
        EXPECT_EQ(bytes, Image(0x100, 0x300)) << name;
        EXPECT_EQ(std::vector<uint8_t>(0x100, 0xFF), Image(0, 0x100)) << name;
        ExpectRange(0x100, 0x400);
    }
}

// The image is 0x20000 bytes long. A Buffer Start exactly at its end is accepted although there is
// no room for data, so the load gives no message and an empty range.
TEST_F(ImageLoad, BufferStartUpToTheImageEndIsTakenAndPastItRefused)
{
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x100));
    Fill(0, Counting(4));
    EXPECT_EQ(LoadMessage::None, Open(Request("a.bin", 0, 0x20000, 0x20000)).message);
    EXPECT_TRUE(range.empty());
    // Filled again because the accepted Open has just erased the image.
    Fill(0, Counting(4));
    const CLoadOutcome out = Open(Request("a.bin", 0, 0x20000, 0x20001));
    EXPECT_EQ(LoadMessage::InvalidAddress, out.message);
    EXPECT_EQ(Counting(4), Image(0, 4));   // refused before anything was erased
}

// The arguments are base, size and Buffer Start. The end address itself, 0x400000 + 0x20000 =
// 0x420000, is still valid; one more is not.
TEST(BufferStartCheck, BoundsIncludedAndNoWrapNearTheTop)
{
    EXPECT_TRUE(IsBufferStartValid(0x400000, 0x20000, 0x400000));
    EXPECT_TRUE(IsBufferStartValid(0x400000, 0x20000, 0x420000));
    EXPECT_FALSE(IsBufferStartValid(0x400000, 0x20000, 0x420001));
    EXPECT_FALSE(IsBufferStartValid(0x400000, 0x20000, 0x3FFFFF));
    // base + size passes 0xFFFFFFFF: every address from the base up is inside.
    EXPECT_TRUE(IsBufferStartValid(0xFFFF0000, 0x20000, 0xFFFF8000));
    EXPECT_TRUE(IsBufferStartValid(0xFFFF0000, 0x20000, 0xFFFFFFFF));
    // The address is below the base and must be refused. The wrapped difference alone would not
    // show it: 0x100 - 0xFFFF0000 is 0x10100 in 32 bits, which is less than the size.
    EXPECT_FALSE(IsBufferStartValid(0xFFFF0000, 0x20000, 0x00000100));
}

// Base plus size passes 32 bits here, yet the load must work: Buffer Start 0xFFFF8000 less base
// 0xFFFF0000 gives offset 0x8000.
TEST_F(ImageLoad, OpenNearTheTopOfTheAddressSpace)
{
    doc.SetBase(0xFFFF0000);
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x10));
    ASSERT_EQ(LoadMessage::None, Open(Request("a.bin", 0, 0x20000, 0xFFFF8000)).message);
    EXPECT_EQ(Counting(0x10), Image(0x8000, 0x10));
    ExpectRange(0x8000, 0x8010);
}

// For S-records Size does not limit the bytes placed, unlike for a binary. All 0x100 bytes land,
// but the range stops at 0x1080, and only blocks 0x1000 / 64 = 0x40 and 0x41 are marked.
TEST_F(ImageLoad, SRecordSizeCutsOnlyTheRangeAndTheMarks)
{
    zxtest::WriteText(dir.file("a.mot"), SRecordFile(0x1000, Counting(0x100)));
    CLoadOutcome out = Open(Request("a.mot", 0, 0x1080, 0));
    EXPECT_EQ(LoadStatus::Ok, out.result.status);
    EXPECT_EQ(Counting(0x100), Image(0x1000, 0x100));
    ExpectRange(0x1000, 0x1080);
    EXPECT_EQ((std::vector<uint32_t>{0x40, 0x41}), MarkedBlocks());

    out = Open(Request("a.mot", 0, 0x80, 0));
    // The window ends at 0x80, before the first record at 0x1000. The load reports failure and has
    // no range, but the bytes stay placed, in contrast to an Open stopped by a bad record.
    EXPECT_EQ(LoadStatus::NothingInWindow, out.result.status);
    EXPECT_EQ(LoadMessage::SRecordFailed, out.message);
    EXPECT_EQ(Counting(0x100), Image(0x1000, 0x100));
    EXPECT_TRUE(range.empty());
}

TEST_F(ImageLoad, SRecordFileStartAndTheAddressMask)
{
    // A 16-byte S1 record at 0 read from File Start 8: its last 8 bytes land at Buffer Start.
    zxtest::WriteText(dir.file("s1.mot"), SRecordFile(0, Counting(16), 1));
    ASSERT_TRUE(Open(Request("s1.mot", 8, 0x20000, 0x100)).result.Ok());
    EXPECT_EQ(Counting(8, 8), Image(0x100, 8));
    EXPECT_EQ(0xFF, doc.Image()[0xFF]);
    ExpectRange(0x100, 0x108);

    // Addresses differing only in their top three bits land on the same offset.
    std::string text = "S0030000FC\r\n" + SRecordLine(3, 0x80001000, Counting(4)) + "\r\n" +
                       SRecordLine(3, 0x00001004, Counting(4, 4)) + "\r\n" + "S9030000FC\r\n";
    zxtest::WriteText(dir.file("mask.mot"), text);
    // File Start loses its top three bits as well: 0xA0000000 becomes 0, and the records become
    // 0x1000 and 0x1004, so their bytes join into one run of eight.
    ASSERT_TRUE(Open(Request("mask.mot", 0xA0000000, 0x20000, 0)).result.Ok());
    EXPECT_EQ(Counting(8), Image(0x1000, 8));
    ExpectRange(0x1000, 0x1008);

    // A record wholly before File Start is skipped; the file still counts as read.
    zxtest::WriteText(dir.file("before.mot"), SRecordFile(0, Counting(4), 1));
    // The four bytes at 0 to 3 all lie below File Start 0x10, so nothing lands and the user gets
    // the failure message.
    EXPECT_EQ(LoadMessage::SRecordFailed, Open(Request("before.mot", 0x10, 0x20000, 0)).message);
}

TEST_F(ImageLoad, MergeKeepsTheFirstFileAndWidensTheRange)
{
    zxtest::WriteText(dir.file("a.mot"), SRecordFile(0x1000, Counting(0x40)));
    zxtest::WriteText(dir.file("b.mot"), SRecordFile(0x3000, Counting(0x20, 0x80)));
    ASSERT_TRUE(Open(Request("a.mot", 0, 0x20000, 0)).result.Ok());
    ASSERT_TRUE(Merge(Request("b.mot", 0, 0x20000, 0)).result.Ok());
    EXPECT_EQ(Counting(0x40), Image(0x1000, 0x40));
    EXPECT_EQ(Counting(0x20, 0x80), Image(0x3000, 0x20));
    // The range is one span around both files, gap included, while the marks keep only the blocks
    // with data: 0x1000 / 64 = 0x40 and 0x3000 / 64 = 0xC0.
    ExpectRange(0x1000, 0x3020);
    EXPECT_EQ((std::vector<uint32_t>{0x40, 0xC0}), MarkedBlocks());
}

TEST_F(ImageLoad, AMergeWithNothingInRangeDoesNotStretchTheRange)
{
    zxtest::WriteText(dir.file("a.mot"), SRecordFile(0x1000, Counting(0x40)));
    ASSERT_TRUE(Open(Request("a.mot", 0, 0x20000, 0)).result.Ok());
    // Size 0 at Buffer Start 0x8000: the bytes are placed but none counts as data.
    EXPECT_EQ(LoadStatus::NothingInWindow, Merge(Request("a.mot", 0, 0, 0x8000)).result.status);
    ExpectRange(0x1000, 0x1040);
    EXPECT_EQ(Counting(0x40), Image(0x9000, 0x40));
}

TEST_F(ImageLoad, OpenEmptiesTheHistoryAndMergesForgetOnlyForSRecords)
{
    zxtest::WriteText(dir.file("a.mot"), SRecordFile(0x1000, Counting(0x10)));
    zxtest::WriteBytes(dir.file("a.bin"), Counting(0x10));
    for (uint32_t o : {0x10u, 0x1004u, 0x2000u})
        Typed(o);

    // The binary lands on 0x1000 to 0x100F, over the typed byte at 0x1004, yet the undo steps and
    // typed marks all stay.
    ASSERT_TRUE(Merge(Request("a.bin", 0, 0x20000, 0x1000)).result.Ok());
    EXPECT_EQ(3u, history.UndoDepth());
    EXPECT_EQ(3u, history.Modified().size());

    // The S-record merge covers the same bytes but drops the whole undo history. Of the typed
    // marks only 0x1004 goes, as 0x10 and 0x2000 lie outside its data.
    ASSERT_TRUE(Merge(Request("a.mot", 0, 0x20000, 0)).result.Ok());
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ((std::vector<uint32_t>{0x10, 0x2000}), history.Modified());

    ASSERT_TRUE(Open(Request("a.mot", 0, 0x20000, 0)).result.Ok());
    EXPECT_FALSE(history.HasModified());
}

// An S-record Merge forgets the typed bytes its records land on, wherever Buffer Start puts
// them, a record cut by File Start only for the part that lands; every other typed byte stays.
TEST_F(ImageLoad, AnSRecordMergeForgetsExactlyTheTypedBytesUnderItsData)
{
    doc.SetBase(0x00400000);
    zxtest::WriteText(dir.file("a.mot"), SRecordFile(0x00401000, Counting(0x20)));
    for (const auto& c : hwtest::kMergeForgetCases) {
        // Clears what the previous case left in the history, so the kept offsets depend on this
        // case's File Start and Buffer Start alone.
        doc.ResetHistory();
        for (uint32_t o : hwtest::kMergeTyped)
            Typed(o);
        ASSERT_TRUE(Merge(Request("a.mot", c.fileStart, 0x20000, c.bufferStart)).result.Ok()) << c.name;
        EXPECT_EQ(c.kept, history.Modified()) << c.name;
    }
}

// Upper and lower case are treated alike, and a name that does not end in bin is taken as
// S-records, .hex included. Intel HEX is never the answer for these names. The path "in" is
// shorter than three characters and must still give a result.
TEST(LoaderChoice, TheLastThreeCharactersDecide)
{
    EXPECT_EQ(ImageFormat::Binary, FormatForPath("/x/image.Bin"));
    EXPECT_EQ(ImageFormat::Binary, FormatForPath("/x/image.BIN"));
    EXPECT_EQ(ImageFormat::SRecord, FormatForPath("/x/image.hex"));
    EXPECT_EQ(ImageFormat::SRecord, FormatForPath("/x/image.s19"));
    EXPECT_EQ(ImageFormat::SRecord, FormatForPath("/x/image.mot"));
    EXPECT_EQ(ImageFormat::SRecord, FormatForPath("in"));
}

// objcopy writes S-records nobody here wrote; loading them gives the binary back.
TEST_F(ImageLoad, ReadsWhatObjcopyWrites)
{
    ZX_REQUIRE_PEERS("objcopy");
    std::vector<uint8_t> data(0x1234);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    zxtest::WriteBytes(dir.file("in.bin"), data);
    // The address change moves the first record to 0x400, so the data ends at 0x400 + 0x1234 =
    // 0x1634.
    ASSERT_EQ(0, zxtest::RunCommand("objcopy -I binary -O srec --change-addresses 0x400 " +
                                    zxtest::Quote(dir.file("in.bin")) + " " + zxtest::Quote(dir.file("peer.sr"))));
    ASSERT_TRUE(Open(Request("peer.sr", 0, 0x20000, 0)).result.Ok());
    EXPECT_EQ(data, Image(0x400, 0x1234));
    ExpectRange(0x400, 0x1634);
}

} // namespace
