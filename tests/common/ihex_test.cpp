// The Intel HEX reader, checking pass, writer and format sniff.
#include "common/ihex.h"
#include "common/imageformat.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/ihex_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <ostream>

namespace {

using zxtest::IHexLinear;
using zxtest::IHexRecord;
using zxtest::IHexSegment;
using zxtest::kIHexEnd;
using zxtest::TempDir;

std::string Lines(std::initializer_list<std::string> lines, const char* end = "\r\n")
{
    std::string text;
    for (const std::string& l : lines)
        text += l + end;
    return text;
}

// A window inside guard bytes that must survive every load; 0xEE where nothing was placed.
struct Loaded {
    zx::CLoadResult result;
    std::vector<uint8_t> window;
    std::vector<zx::DataSpan> records;
    bool guardsIntact = true;
};

enum class From { File, Memory };

Loaded Load(const std::string& text, uint32_t fileStart, uint32_t capacity, From from = From::Memory)
{
    const size_t guard = 64;
    std::vector<uint8_t> buffer(capacity + 2 * guard, 0xEE);
    Loaded r;
    zx::LoadWindow w;
    w.data = buffer.data() + guard;
    w.capacity = capacity;
    w.fileStart = fileStart;
    w.records = &r.records;
    if (from == From::File) {
        TempDir dir;
        zxtest::WriteText(dir.file("in.hex"), text);
        r.result = zx::LoadIHexFile(dir.file("in.hex"), w);
    } else {
        r.result = zx::ParseIHexText(text.data(), text.size(), w);
    }
    r.window.assign(buffer.begin() + guard, buffer.begin() + static_cast<std::ptrdiff_t>(guard + capacity));
    for (size_t i = 0; i < guard; ++i)
        r.guardsIntact = r.guardsIntact && buffer[i] == 0xEE && buffer[guard + capacity + i] == 0xEE;
    return r;
}

// The bytes a good file puts at window offsets, the rest 0xEE.
struct Placed {
    uint32_t at;
    std::vector<uint8_t> bytes;
};

struct GoodCase {
    const char* name;
    std::string text;
    uint32_t fileStart;
    std::vector<Placed> placed;
    uint32_t low, high;
    uint8_t startType = 0;
    uint32_t start = 0;
    uint32_t capacity = 0x10010;
};

void PrintTo(const GoodCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<uint8_t> k16 = zxtest::Counting(16, 0x10);
const std::vector<uint8_t> kFirst8(k16.begin(), k16.begin() + 8);
const std::vector<uint8_t> kLast8(k16.begin() + 8, k16.end());

const GoodCase kGood[] = {
    {"DataWithoutAddressRecord", Lines({IHexRecord(0, 0x0010, {1, 2, 3}), kIHexEnd}), 0, {{0x10, {1, 2, 3}}}, 0x10,
     0x13},
    {"LinearAddress", Lines({IHexLinear(0x0001), IHexRecord(0, 0x0020, {9, 8}), kIHexEnd}), 0x10000,
     {{0x20, {9, 8}}}, 0x20, 0x22},
    // A segment of 0x1000 starts at 0x10000.
    {"SegmentAddress", Lines({IHexSegment(0x1000), IHexRecord(0, 0x0004, {7}), kIHexEnd}), 0x10000, {{4, {7}}}, 4,
     5},
    // Linear data goes on past the 64 KiB boundary...
    {"LinearDataCrossing64K", Lines({IHexLinear(0), IHexRecord(0, 0xFFF8, k16), kIHexEnd}), 0xFFF0, {{8, k16}}, 8,
     24},
    // ...segment data wraps to the start of its segment.
    {"SegmentDataWrapsInSegment", Lines({IHexSegment(0x1000), IHexRecord(0, 0xFFF8, k16), kIHexEnd}), 0x10000,
     {{0xFFF8, kFirst8}, {0, kLast8}}, 0, 0x10000},
    // Each address record replaces the other's base.
    {"LinearAfterSegment",
     Lines({IHexSegment(0x2000), IHexLinear(0x0000), IHexRecord(0, 0x0001, {5}), kIHexEnd}), 0, {{1, {5}}}, 1, 2},
    {"StartLinear", Lines({IHexRecord(5, 0, {0x80, 0x00, 0x10, 0x00}), IHexRecord(0, 0, {1}), kIHexEnd}), 0, {{0, {1}}},
     0, 1, 5, 0x80001000},
    {"StartSegment", Lines({IHexRecord(0, 0, {1}), IHexRecord(3, 0, {0x12, 0x34, 0x56, 0x78}), kIHexEnd}), 0,
     {{0, {1}}}, 0, 1, 3, 0x12345678},
    {"LowerCaseLfAndBlankLines", "\n:03001000010203e7\n\n" + std::string(kIHexEnd) + "\n", 0, {{0x10, {1, 2, 3}}},
     0x10, 0x13},
    {"OldMacLineEnds", Lines({IHexRecord(0, 2, {4}), kIHexEnd}, "\r"), 0, {{2, {4}}}, 2, 3},
    {"NoLineEndAtTheEnd", IHexRecord(0, 2, {4}) + "\r\n" + kIHexEnd, 0, {{2, {4}}}, 2, 3},
    // Nothing after the end record is read, not even a bad line.
    {"TextAfterEndIgnored", Lines({IHexRecord(0, 0, {1}), kIHexEnd, "garbage", IHexRecord(0, 1, {2})}), 0, {{0, {1}}},
     0, 1},
    // Addresses are folded to 29 bits as S-record addresses are.
    {"P2AreaFolded", Lines({IHexLinear(0xA000), IHexRecord(0, 0x0100, {6, 6}), kIHexEnd}), 0x100, {{0, {6, 6}}}, 0,
     2},
    // File Start inside a record: its first bytes are left out.
    {"FileStartInsideRecord", Lines({IHexRecord(0, 0x0100, {1, 2, 3, 4}), kIHexEnd}), 0x102, {{0, {3, 4}}}, 0, 2},
    // The window ends inside a record.
    {"CapacityCutsRecord", Lines({IHexRecord(0, 0x003E, {1, 2, 3, 4}), kIHexEnd}), 0, {{0x3E, {1, 2}}}, 0x3E, 0x40, 0,
     0, 0x40},
    // A record that starts right at the window's end places nothing and widens no span.
    {"RecordRightAfterTheWindow", Lines({IHexRecord(0, 0x0010, {1}), IHexRecord(0, 0x0040, {2}), kIHexEnd}), 0,
     {{0x10, {1}}}, 0x10, 0x11, 0, 0, 0x40},
    // A record that ends right at File Start is all before it: it widens no span either.
    {"RecordEndingAtFileStart", Lines({IHexRecord(0, 0x00FE, {1, 2}), IHexRecord(0, 0x0105, {3}), kIHexEnd}), 0x100,
     {{5, {3}}}, 5, 6},
    // Every byte's address is folded on its own: linear data past 0x1FFFFFFF goes on at 0.
    {"LinearDataPast29BitsGoesOnAtZero", Lines({IHexLinear(0x1FFF), IHexRecord(0, 0xFFF8, k16), kIHexEnd}), 0,
     {{0, kLast8}}, 0, 8},
    // Linear data runs up to the last byte of the 4 GiB space and wraps to 0.
    {"LinearDataWrapsAt4GiB", Lines({IHexLinear(0xFFFF), IHexRecord(0, 0xFFF8, k16), kIHexEnd}), 0x1FFFFFF0,
     {{8, kFirst8}}, 8, 16},
};

class IHexGood : public ::testing::TestWithParam<GoodCase> {};

TEST_P(IHexGood, PlacesTheBytesWhereTheAddressesSay)
{
    const GoodCase& c = GetParam();
    for (From from : {From::Memory, From::File}) {
        const uint32_t capacity = c.capacity;
        const Loaded r = Load(c.text, c.fileStart, capacity, from);
        ASSERT_EQ(r.result.status, zx::LoadStatus::Ok) << zx::RecordProblemName(r.result.issue.kind) << " line "
                                                       << r.result.issue.line;
        std::vector<uint8_t> expected(capacity, 0xEE);
        for (const Placed& p : c.placed)
            std::copy(p.bytes.begin(), p.bytes.end(), expected.begin() + p.at);
        EXPECT_EQ(r.window, expected);
        EXPECT_TRUE(r.guardsIntact);
        EXPECT_EQ(r.result.placed, (c.low < c.high ? zx::DataSpan{c.low, c.high} : zx::DataSpan{}));
        EXPECT_EQ(r.result.startType, c.startType);
        EXPECT_EQ(r.result.startAddress, c.start);
    }
}

INSTANTIATE_TEST_SUITE_P(Records, IHexGood, ::testing::ValuesIn(kGood),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
    const char* name;
    std::string text;
    zx::LoadStatus load;   // the same outcome as every image load reports it
    zx::RecordProblem problem;
    uint64_t line;
    uint32_t column = 0;
};

void PrintTo(const BadCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::string kGoodLine = IHexRecord(0, 0, {1, 2});

const BadCase kBad[] = {
    {"Checksum", Lines({kGoodLine, IHexRecord(0, 2, {3}, 1), kIHexEnd}), zx::LoadStatus::Checksum, zx::RecordProblem::Checksum, 2},
    // A record far outside the window is checked all the same.
    {"ChecksumOutsideWindow", Lines({IHexLinear(0x0100), IHexRecord(0, 2, {3}, -1), kIHexEnd}),
     zx::LoadStatus::Checksum, zx::RecordProblem::Checksum, 2},
    {"ShortLine", Lines({kGoodLine, IHexRecord(0, 2, {3, 4}).substr(0, 11), kIHexEnd}), zx::LoadStatus::BadRecord, zx::RecordProblem::ShortLine, 2},
    {"TooShortForAHeader", Lines({":0000", kIHexEnd}), zx::LoadStatus::BadRecord,
     zx::RecordProblem::ShortLine, 1},
    {"LongLine", Lines({kGoodLine + "00", kIHexEnd}), zx::LoadStatus::BadRecord,
     zx::RecordProblem::LongLine, 1},
    {"TrailingBlank", Lines({kGoodLine + " ", kIHexEnd}), zx::LoadStatus::BadRecord,
     zx::RecordProblem::BadCharacter, 1, 16},
    {"BadCharacter", Lines({kGoodLine, ":0100000G01", kIHexEnd}), zx::LoadStatus::BadRecord, zx::RecordProblem::BadCharacter, 2, 9},
    {"NoColon", Lines({kGoodLine, "S1030000FC", kIHexEnd}), zx::LoadStatus::BadRecord,
     zx::RecordProblem::BadCharacter, 2, 1},
    {"UnknownType", Lines({IHexRecord(6, 0, {}), kIHexEnd}), zx::LoadStatus::BadRecord,
     zx::RecordProblem::UnknownType, 1},
    {"LinearRecordOfOneByte", Lines({IHexRecord(4, 0, {1}), kIHexEnd}), zx::LoadStatus::BadRecord, zx::RecordProblem::BadCount, 1},
    {"EndRecordWithData", Lines({IHexRecord(1, 0, {1})}), zx::LoadStatus::BadRecord,
     zx::RecordProblem::BadCount, 1},
    {"NoEndRecord", Lines({kGoodLine}), zx::LoadStatus::BadRecord,
     zx::RecordProblem::NoEndRecord, 0},
    {"BlankLinesOnly", "\r\n\r\n", zx::LoadStatus::NoRecords, zx::RecordProblem::NoRecords,
     0},
};

class IHexBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(IHexBad, RefusedWithTheLineOfTheFirstFault)
{
    const BadCase& c = GetParam();
    for (From from : {From::Memory, From::File}) {
        const Loaded r = Load(c.text, 0, 0x100, from);
        EXPECT_EQ(r.result.status, c.load);
        EXPECT_EQ(r.result.issue.kind, c.problem) << zx::RecordProblemName(r.result.issue.kind);
        EXPECT_EQ(r.result.issue.line, c.line);
        EXPECT_EQ(r.result.issue.column, c.column);
        EXPECT_TRUE(r.guardsIntact);
        // A fault of the whole file blames the first line, as the S-record reader does for
        // a text without records.
        EXPECT_EQ(r.result.line, c.line ? c.line : (c.load == zx::LoadStatus::NoRecords ? 1u : 0u));
    }
    // The checking pass names the same fault at the same line.
    zx::RecordScan scan;
    zx::ScanIHexText(c.text.data(), c.text.size(), scan);
    ASSERT_FALSE(scan.issues.empty());
    EXPECT_EQ(scan.issues.front().kind, c.problem);
    EXPECT_EQ(scan.issues.front().line, c.line);
    EXPECT_FALSE(zx::DescribeRecordIssue(zx::ImageFormat::IntelHex, scan.issues.front()).empty());
}

INSTANTIATE_TEST_SUITE_P(Records, IHexBad, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IHexReader, FileErrorsAndEmptyFiles)
{
    TempDir dir;
    uint8_t byte = 0;
    zx::LoadWindow w{&byte, 1};
    zx::CLoadResult r = zx::LoadIHexFile(dir.file("missing.hex"), w);
    EXPECT_EQ(r.status, zx::LoadStatus::SystemError);
    EXPECT_EQ(r.error, uint32_t{ENOENT});
    zxtest::WriteText(dir.file("empty.hex"), "");
    r = zx::LoadIHexFile(dir.file("empty.hex"), w);
    EXPECT_EQ(r.status, zx::LoadStatus::SystemError);
    EXPECT_EQ(r.error, uint32_t{ENODATA});
    EXPECT_EQ(zx::LoadIHexFile(dir.path(), w).error, uint32_t{EISDIR});
}

TEST(IHexReader, RecordListHoldsWhatFromFileStartOnWasRead)
{
    // Before File Start: left out; straddling it: cut; past the window: listed all the same.
    const std::string text = Lines({IHexRecord(0, 0x00F0, {1, 2}), IHexRecord(0, 0x00FE, {3, 4, 5, 6}),
                                    IHexRecord(0, 0x0400, {7}), kIHexEnd});
    const Loaded r = Load(text, 0x100, 0x10);
    ASSERT_TRUE(r.result.Ok());
    EXPECT_EQ(r.records, (std::vector<zx::DataSpan>{{0, 2}, {0x300, 0x301}}));
}

TEST(IHexScan, CountsRangesStartAndEveryProblem)
{
    const std::string text = Lines({IHexLinear(0x0001), IHexRecord(0, 0x0000, zxtest::Counting(16)),
                                    IHexRecord(0, 0x0010, {1, 2}), IHexRecord(0, 0x0100, {3}, 5), ":01000X",
                                    IHexRecord(0, 0x0200, {9}), IHexRecord(5, 0, {0, 1, 0, 0}), kIHexEnd, kGoodLine});
    zx::RecordScan scan;
    zx::ScanIHexText(text.data(), text.size(), scan);
    EXPECT_EQ(scan.lines, 9u);
    EXPECT_EQ(scan.typeCount, (std::array<uint64_t, 10>{3, 1, 0, 0, 1, 1}));
    EXPECT_EQ(scan.dataBytes, 19u);
    ASSERT_EQ(scan.spans.size(), 2u);
    EXPECT_EQ(scan.spans[0].start, 0x10000u);
    EXPECT_EQ(scan.spans[0].end, 0x10012u);
    EXPECT_EQ(scan.spans[1].start, 0x10200u);
    EXPECT_EQ(scan.startType, 5);
    EXPECT_EQ(scan.startAddress, 0x00010000u);
    ASSERT_EQ(scan.issues.size(), 3u);
    EXPECT_EQ(scan.issues[0].kind, zx::RecordProblem::Checksum);
    EXPECT_EQ(scan.issues[0].line, 4u);
    EXPECT_EQ(zx::DescribeRecordIssue(zx::ImageFormat::IntelHex, scan.issues[0]),
              "wrong checksum 00, the record's bytes give FB");
    EXPECT_EQ(scan.issues[1].kind, zx::RecordProblem::BadCharacter);
    EXPECT_EQ(scan.issues[1].line, 5u);
    EXPECT_EQ(scan.issues[2].kind, zx::RecordProblem::AfterEnd);
    EXPECT_EQ(scan.issues[2].line, 9u);
}

// Records that overlap or touch, in any order, make one range; a gap keeps two. The ends are
// those of the bytes, not of the record that came last.
TEST(IHexScan, RangesMergedWhereRecordsOverlapOrTouch)
{
    const struct {
        const char* name;
        std::string text;
        std::vector<std::pair<uint64_t, uint64_t>> spans;
    } cases[] = {
        {"LaterRecordInsideAnEarlierOne",
         Lines({IHexRecord(0, 0x1000, zxtest::Counting(32)), IHexRecord(0, 0x1008, zxtest::Counting(8)), kIHexEnd}),
         {{0x1000, 0x1020}}},
        {"TouchingOutOfOrder", Lines({IHexRecord(0, 0x2004, {1, 2, 3, 4}), IHexRecord(0, 0x2000, {5, 6, 7, 8}), kIHexEnd}),
         {{0x2000, 0x2008}}},
        {"OverlappingOutOfOrder", Lines({IHexRecord(0, 0x3004, {1, 2, 3, 4}), IHexRecord(0, 0x3000, {5, 6, 7, 8, 9}),
                                         kIHexEnd}),
         {{0x3000, 0x3008}}},
        {"OneByteApart", Lines({IHexRecord(0, 0x4005, {1}), IHexRecord(0, 0x4000, {5, 6, 7, 8}), kIHexEnd}),
         {{0x4000, 0x4004}, {0x4005, 0x4006}}},
    };
    for (const auto& c : cases) {
        zx::RecordScan scan;
        zx::ScanIHexText(c.text.data(), c.text.size(), scan);
        EXPECT_TRUE(scan.issues.empty()) << c.name;
        std::vector<std::pair<uint64_t, uint64_t>> spans;
        for (const zx::DataSpan& s : scan.spans)
            spans.emplace_back(s.start, s.end);
        EXPECT_EQ(spans, c.spans) << c.name;
    }
}

// Lines after the end record are one problem, at the first of them, however many follow.
TEST(IHexScan, TextAfterTheEndIsOneProblem)
{
    const std::string text = Lines({kGoodLine, kIHexEnd, kGoodLine, "junk", kGoodLine});
    zx::RecordScan scan;
    zx::ScanIHexText(text.data(), text.size(), scan);
    ASSERT_EQ(scan.issues.size(), 1u);
    EXPECT_EQ(scan.issues[0].kind, zx::RecordProblem::AfterEnd);
    EXPECT_EQ(scan.issues[0].line, 3u);
}

// With the 29-bit fold, every byte is folded on its own: a record that runs past 0x1FFFFFFF
// goes on at 0, as the reader places it.
TEST(IHexScan, FoldedRangesGoOnAtZeroPastTheTopOf29Bits)
{
    const std::string text = Lines({IHexLinear(0xBFFF), IHexRecord(0, 0xFFF8, k16), kIHexEnd});
    zx::RecordScanOptions options;
    options.bMask29 = true;
    zx::RecordScan scan;
    zx::ScanIHexText(text.data(), text.size(), scan, options);
    ASSERT_EQ(scan.spans.size(), 2u);
    EXPECT_EQ(scan.spans[0], (zx::DataSpan{0, 8}));
    EXPECT_EQ(scan.spans[1], (zx::DataSpan{0x1FFFFFF8u, 0x20000000u}));
}

// What the writer gives for a run across a 64 KiB boundary, checked in as a file that
// objcopy and srec_cat read back to the same bytes (see ihex_peer_test.cpp).
TEST(IHexWriter, GoldenFile)
{
    TempDir dir;
    const auto data = zxtest::Counting(40, 0);
    ASSERT_EQ(zx::IHexWriteFile(dir.file("out.hex"), 0x0001FFF0, data.data(), static_cast<uint32_t>(data.size())), 0u);
    EXPECT_EQ(zxtest::ReadText(dir.file("out.hex")), zxtest::ReadText(ZX_COMMON_TEST_DATA "boundary.hex"));
}

TEST(IHexWriter, RecordsOfEachCallAndUpperBitsOnlyWhenTheyChange)
{
    TempDir dir;
    zx::CIHexWriter w;
    ASSERT_EQ(w.Create(dir.file("out.hex")), 0u);
    const uint8_t a[3] = {1, 2, 3};
    ASSERT_EQ(w.WriteData(0x00000010, a, 3), 0u);
    ASSERT_EQ(w.WriteData(0x00000013, a, 2), 0u);
    // Past 0xFFFFFFFF the addresses wrap to 0: a new upper half.
    ASSERT_EQ(w.WriteData(0xFFFFFFFF, a, 2), 0u);
    ASSERT_EQ(w.Close(), 0u);
    EXPECT_EQ(zxtest::ReadText(dir.file("out.hex")),
              Lines({IHexLinear(0), IHexRecord(0, 0x10, {1, 2, 3}), IHexRecord(0, 0x13, {1, 2}), IHexLinear(0xFFFF),
                     IHexRecord(0, 0xFFFF, {1}), IHexLinear(0), IHexRecord(0, 0, {2}), kIHexEnd}));
}

TEST(IHexWriter, LargeRunsReadBackEqualFromFileAndMemory)
{
    // Several MiB of text: lines cross the reader's chunk boundaries.
    TempDir dir;
    const auto data = zxtest::RandomBytes(0x180003, 7);
    ASSERT_EQ(zx::IHexWriteFile(dir.file("big.hex"), 0x0012345F, data.data(), static_cast<uint32_t>(data.size())), 0u);
    const std::string text = zxtest::ReadText(dir.file("big.hex"));
    for (From from : {From::File, From::Memory}) {
        const Loaded r = Load(text, 0x00123450, 0x180020, from);
        ASSERT_TRUE(r.result.Ok()) << zx::RecordProblemName(r.result.issue.kind) << " line " << r.result.issue.line;
        EXPECT_EQ(r.result.placed, zx::DataSpan::OfSize(0xF, data.size()));
        EXPECT_TRUE(std::equal(data.begin(), data.end(), r.window.begin() + 0xF));
    }
}

// A record never crosses a 64 KiB boundary, whatever the start's low bits.
TEST(IHexWriter, RecordsStopAtEvery64KiBBoundary)
{
    TempDir dir;
    const auto data = zxtest::Counting(20, 0);
    ASSERT_EQ(zx::IHexWriteFile(dir.file("out.hex"), 0x0002FFF9, data.data(), 20), 0u);
    EXPECT_EQ(zxtest::ReadText(dir.file("out.hex")),
              Lines({IHexLinear(2), IHexRecord(0, 0xFFF9, std::vector<uint8_t>(data.begin(), data.begin() + 7)),
                     IHexLinear(3), IHexRecord(0, 0x0000, std::vector<uint8_t>(data.begin() + 7, data.end())),
                     kIHexEnd}));
}

// A write that fails reaches the caller though the file closes well.
TEST(IHexWriter, AFailedWriteIsReported)
{
    if (!zxtest::FileExists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const auto data = zxtest::Counting(64, 0);
    EXPECT_EQ(zx::IHexWriteFile("/dev/full", 0, data.data(), 64), uint32_t{ENOSPC});
}

TEST(IHexWriter, RefusesWhatCannotBeWritten)
{
    TempDir dir;
    const uint8_t b = 0;
    EXPECT_EQ(zx::IHexWriteFile(dir.file("no/such/dir.hex"), 0, &b, 1), uint32_t{ENOENT});
    zx::CIHexWriter w;
    EXPECT_EQ(w.WriteData(0, &b, 1), uint32_t{EBADF});
    EXPECT_EQ(w.Close(), 0u);
}

TEST(ImageFormatSniff, ContentDecidesExceptForBinaryNames)
{
    TempDir dir;
    struct Case {
        const char* name;
        const char* text;
        zx::ImageFormat format;
    } cases[] = {
        {"a.hex", ":00000001FF\r\n", zx::ImageFormat::IntelHex},
        {"a.mot", "\r\n  \n:00000001FF\n", zx::ImageFormat::IntelHex},
        {"noext", ":00000001FF", zx::ImageFormat::IntelHex},
        {"s.hex", "S00600004844521B\r\n", zx::ImageFormat::SRecord},
        {"blank.hex", "\n\n", zx::ImageFormat::SRecord},
        {"empty.hex", "", zx::ImageFormat::SRecord},
        {"raw.BIN", ":00000001FF\r\n", zx::ImageFormat::Binary},
    };
    for (const Case& c : cases) {
        zxtest::WriteText(dir.file(c.name), c.text);
        EXPECT_EQ(zx::DetectImageFormat(dir.file(c.name)), c.format) << c.name;
    }
    // Blank lines before the first record, however many, do not decide: around a 4 KiB read
    // and far past it.
    for (size_t blanks : {4095u, 4096u, 4097u, 100000u}) {
        zxtest::WriteText(dir.file("late.hex"), std::string(blanks, '\n') + ":0100000001FE\n:00000001FF\n");
        EXPECT_EQ(zx::DetectImageFormat(dir.file("late.hex")), zx::ImageFormat::IntelHex) << blanks;
        zxtest::WriteText(dir.file("late.mot"), std::string(blanks, '\n') + "S9030000FC\n");
        EXPECT_EQ(zx::DetectImageFormat(dir.file("late.mot")), zx::ImageFormat::SRecord) << blanks;
    }
    EXPECT_EQ(zx::DetectImageFormat(dir.file("missing.hex")), zx::ImageFormat::SRecord);
}

} // namespace
