/*
 * Holds the S-record reader to its rules for placing bytes, checking sums, splitting lines and
 * reporting errors. Table, random and exhaustive tests make record lines as text and send them
 * through LoadText, which sets a window between guard bytes, runs Load or ParseText on it and
 * gathers the outcome in a Loaded. A window begins at the address File Start, and spans are
 * offsets from there with the end excluded. Other tests call the reader or its hex decoder
 * directly, for system errors, line numbers and the digit rule.
 */
#include "common/srecord.h"
#include "common/srecord_record.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/srecord_text.h"

#include <cerrno>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <random>

namespace {

using zx::CLoadResult;
using zx::DataSpan;
using zx::LoadStatus;
using zx::LoadWindow;
using zxtest::Record;
using zxtest::TempDir;

using zxtest::Counting;
using zxtest::SRecordLine;

// A header record counts as a record but carries nothing to place, so a file with only this line
// loads as Ok with empty spans.
const std::string kS0 = "S00600004844521B";
const std::string kS9 = "S9030000FC";

// The window sits inside a larger buffer whose guard bytes must survive every load.
struct Loaded {
    LoadStatus result = LoadStatus::Ok;
    DataSpan placed;
    // What the data records claim to cover, with adjoining ranges joined. It can reach past the
    // window and can include records of which no byte was stored, whereas placedList holds only
    // what was written.
    std::vector<DataSpan> list;
    std::vector<DataSpan> placedList;
    std::vector<uint8_t> window;   // capacity bytes, 0xEE where nothing was placed
    bool guardsIntact = true;
};

enum class From { File, Memory };

// Through Load from a file, or through ParseText from the same text in memory.
Loaded LoadText(const std::string& text, uint32_t fileStart, uint32_t capacity, From from = From::File)
{
    TempDir dir;
    std::string path = dir.file("in.mot");
    zxtest::WriteText(path, text);
    const size_t guard = 64;
    std::vector<uint8_t> buffer(capacity + 2 * guard, 0xEE);
    CMotoSFile file;
    Loaded r;
    // The reader is given the address just past the front guard and the true capacity, so a write
    // one byte too far on either side hits a guard and not foreign memory.
    const LoadWindow window{buffer.data() + guard, capacity, fileStart, &r.list, &r.placedList};
    const CLoadResult result =
        from == From::File ? file.Load(path, window) : file.ParseText(text.data(), text.size(), window);
    r.result = result.status;
    r.placed = result.placed;
    // Only the window is copied out, without the guards, so offset 0 here is the byte at File
    // Start.
    r.window.assign(buffer.begin() + guard, buffer.begin() + static_cast<std::ptrdiff_t>(guard + capacity));
    // One pass covers both sides: buffer[i] is in the front guard, and buffer[guard + capacity +
    // i] in the one behind the window.
    for (size_t i = 0; i < guard; ++i)
        r.guardsIntact = r.guardsIntact && buffer[i] == 0xEE && buffer[guard + capacity + i] == 0xEE;
    return r;
}

// Builds the window a test expects: fill everywhere, with the bytes at offset "at". Nothing checks
// that they fit, so at plus their number must not exceed the capacity.
std::vector<uint8_t> Window(uint32_t capacity, uint32_t at, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> w(capacity, 0xEE);
    std::copy(bytes.begin(), bytes.end(), w.begin() + at);
    return w;
}

struct ReadCase {
    const char* name;
    std::string text;
    // The address that belongs to the first byte of the window. The reader folds it to 29 bits as
    // it does record addresses, so 0xA0000000 means 0.
    uint32_t fileStart;
    uint32_t capacity;
    LoadStatus result;
    DataSpan placed;
    std::vector<DataSpan> list;
    std::vector<uint8_t> window;
};

std::ostream& operator<<(std::ostream& o, const ReadCase& c)
{
    return o << c.name;
}


class ReadCases : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadCases, PlacesListsAndReports)
{
    // Text already in memory reads exactly as the same text in a file.
    const ReadCase& c = GetParam();
    for (From from : {From::File, From::Memory}) {
        SCOPED_TRACE(from == From::File ? "Load" : "ParseText");
        Loaded r = LoadText(c.text, c.fileStart, c.capacity, from);
        EXPECT_EQ(c.result, r.result);
        EXPECT_EQ(c.placed, r.placed);
        EXPECT_EQ(c.list, r.list);
        EXPECT_EQ(c.window, r.window);
        // The placed list holds exactly the bytes the window received, and no more.
        std::vector<uint8_t> marked(c.capacity, 0);
        for (const DataSpan& s : r.placedList)
            std::fill(marked.begin() + static_cast<std::ptrdiff_t>(s.start),
                      marked.begin() + static_cast<std::ptrdiff_t>(s.end), 1);
        // The fill value doubles as the mark for "not placed", so the data of a case must not
        // contain 0xEE, or this comparison would fail although the reader did its work.
        for (size_t i = 0; i < c.capacity; ++i)
            EXPECT_EQ(marked[i] != 0, c.window[i] != 0xEE) << "offset " << i;
        EXPECT_TRUE(r.guardsIntact);
    }
}

// The bytes 0x40 to 0x4F. They have to be defined before kS1At0, which is built from them when the
// program starts.
const std::vector<uint8_t> k16 = Counting(16, 0x40);
// The second half of k16: what is left of that record when its first eight bytes fall before File
// Start or before the fold to address 0.
const std::vector<uint8_t> kTail8 = Counting(8, 0x48);
const std::string kS1At0 = SRecordLine(1, 0, k16);

// Swaps the last digit for a different one, so the sum is wrong whatever it was. The line must
// come without its line end, or that would be changed instead of the checksum.
std::string WithWrongChecksum(std::string line)
{
    line.back() = line.back() == '0' ? '1' : '0';
    return line;
}

// Bytes are placed before the sum is checked: in BadChecksumStopsReading the byte 02 of the bad
// record stays in the window, and the record after it is not read. A record beyond the window is
// listed but its sum is ignored. In HugeCountOnShortLine the count FF less four address bytes and
// one checksum byte claims 250 = 0xFA data bytes; the list shows them, but the line is too short
// and nothing is placed.
INSTANTIATE_TEST_SUITE_P(
    Reader, ReadCases,
    ::testing::Values(
        ReadCase{"S1AtStart", kS0 + "\r\n" + kS1At0 + "\r\n" + kS9 + "\r\n", 0, 0x40, LoadStatus::Ok, {0x0, 0x10}, {{0, 0x10}},
                 Window(0x40, 0, k16)},
        ReadCase{"RecordStraddlesFileStart", kS0 + "\r\n" + kS1At0 + "\r\n" + kS9 + "\r\n", 8, 0x40, LoadStatus::Ok, {0, 8}, {{0, 8}}, Window(0x40, 0, kTail8)},
        ReadCase{"RecordWhollyBeforeFileStartIsNotListed", SRecordLine(1, 0, Counting(4, 1)) + "\n", 0x10, 0x40, LoadStatus::Ok, {}, {}, Window(0x40, 0, {})},
        // Ends exactly at File Start: nothing to place or forget, but still checksum-checked,
        // so a damaged record there is an error.
        ReadCase{"RecordEndingAtFileStartIsChecked", WithWrongChecksum(Record(1, 0, Counting(4, 1))) + "\n",
                 4, 0x40, LoadStatus::Checksum, {}, {}, Window(0x40, 0, {})},
        ReadCase{"TopBitsMaskedAway",
                 SRecordLine(3, 0x80001000, {0xAA}) + "\n" + SRecordLine(3, 0x00001001, {0xBB}) + "\n", 0xA0000000, 0x2000,
                 LoadStatus::Ok, {0x1000, 0x1002}, {{0x1000, 0x1002}}, Window(0x2000, 0x1000, {0xAA, 0xBB})},
        // Every byte's address is folded on its own: past the top of 29 bits, or of 32, a
        // record goes on at 0, and its checksum counts when either part reaches the window.
        ReadCase{"RecordOverTheTopOf29BitsGoesOnAtZero", SRecordLine(3, 0x1FFFFFF8, k16) + "\n", 0, 0x40,
                 LoadStatus::Ok, {0, 8}, {{0, 8}, {0x1FFFFFF8, 0x20000000}}, Window(0x40, 0, kTail8)},
        ReadCase{"RecordOverTheTopOf32BitsGoesOnAtZero", SRecordLine(3, 0xFFFFFFF8, k16) + "\n", 0, 0x40,
                 LoadStatus::Ok, {0, 8}, {{0, 8}, {0x1FFFFFF8, 0x20000000}}, Window(0x40, 0, kTail8)},
        ReadCase{"RecordOverTheTopCheckedByItsTail", WithWrongChecksum(SRecordLine(3, 0x1FFFFFF8, k16)) + "\n", 0,
                 0x40, LoadStatus::Checksum, {0, 8}, {{0, 8}, {0x1FFFFFF8, 0x20000000}}, Window(0x40, 0, kTail8)},
        ReadCase{"S2Record", SRecordLine(2, 0x012345, Counting(3, 7)) + "\n", 0x012340, 0x10, LoadStatus::Ok, {5, 8}, {{5, 8}},
                 Window(0x10, 5, Counting(3, 7))},
        ReadCase{"RecordAtCapacitySkippedButListed", SRecordLine(1, 0x40, {1}) + "\n", 0, 0x40, LoadStatus::Ok, {}, {{0x40, 0x41}}, Window(0x40, 0, {})},
        ReadCase{"RecordCrossingTheEndPlacesUpToCapacity", SRecordLine(1, 0x3C, Counting(8, 1)) + "\n", 0, 0x40, LoadStatus::Ok, {0x3C, 0x40}, {{0x3C, 0x44}}, Window(0x40, 0x3C, Counting(4, 1))},
        ReadCase{"StraddlingRecordLongerThanTheWindow", SRecordLine(1, 0, Counting(16, 1)) + "\n", 4, 8, LoadStatus::Ok, {0, 8}, {{0, 0xC}}, Window(8, 0, Counting(8, 5))},
        ReadCase{"LowerCaseDigitsAccepted", "s1 ignored\n" + [] {
                     // AB and CD are chosen so that there are letters to turn into lower case.
                     std::string r = SRecordLine(1, 2, {0xAB, 0xCD});
                     // The S stays a capital because a lower-case type letter makes the line no
                     // record at all; only the digits may be in either case.
                     for (char& ch : r)
                         ch = ch == 'S' ? 'S' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                     return r;
                 }(), 0, 0x10, LoadStatus::Ok, {2, 4}, {{2, 4}}, Window(0x10, 2, {0xAB, 0xCD})},
        ReadCase{"OnlyHeader", kS0 + "\n", 0, 0x10, LoadStatus::Ok, {}, {}, Window(0x10, 0, {})},
        ReadCase{"OnlyS5", "S5030001FB\n", 0, 0x10, LoadStatus::NoRecords, {}, {}, Window(0x10, 0, {})},
        ReadCase{"OnlyText", "hello\nworld\n", 0, 0x10, LoadStatus::NoRecords, {}, {}, Window(0x10, 0, {})},
        ReadCase{"LowerCaseTypeLetterIgnored", "s9030000FC\n", 0, 0x10, LoadStatus::NoRecords, {}, {}, Window(0x10, 0, {})},
        ReadCase{"BlankAfterChecksumFails", SRecordLine(1, 0, {1, 2}) + " \n", 0, 0x10, LoadStatus::Checksum, {0, 2}, {{0, 2}},
                 Window(0x10, 0, {1, 2})},
        ReadCase{"BadChecksumStopsReading", SRecordLine(1, 0, {1}) + "\n" + "S1040001" "0299\n" + SRecordLine(1, 2, {3}) + "\n",
                 0, 0x10, LoadStatus::Checksum, {0, 2}, {{0, 2}}, Window(0x10, 0, {1, 2})},
        ReadCase{"BadChecksumInSkippedRecordIgnored", "S104FF00" "0000\n" + kS9, 0, 0x10, LoadStatus::Ok, {}, {{0xFF00, 0xFF01}}, Window(0x10, 0, {})},
        ReadCase{"LineShorterThanItsCountSkipped", SRecordLine(1, 0, {1, 2}).substr(0, 10) + "\n" + kS9, 0, 0x10, LoadStatus::Ok, {}, {{0, 2}}, Window(0x10, 0, {})},
        ReadCase{"CountBelowAddressLengthPlacesNothing", "S1020000FD\nS2030000\nS304000000\n", 0, 0x10, LoadStatus::Ok, {}, {}, Window(0x10, 0, {})},
        ReadCase{"LinesTooShortForTheirAddress", "S1\nS10\nS1FF\nS1FF00\nS3FF000000\n", 0, 0x10, LoadStatus::Ok, {}, {}, Window(0x10, 0, {})},
        ReadCase{"HugeCountOnShortLine", "S3FF0000000001\n", 0, 0x10, LoadStatus::Ok, {}, {{0, 0xFA}},
                 Window(0x10, 0, {})},
        ReadCase{"CrOnlyLineEnds", SRecordLine(1, 0, {1}) + "\r" + SRecordLine(1, 1, {2}) + "\r", 0, 0x10, LoadStatus::Ok, {0, 2}, {{0, 2}}, Window(0x10, 0, {1, 2})},
        ReadCase{"LastLineWithoutTerminator", SRecordLine(1, 0, {1}) + "\r\n" + SRecordLine(1, 1, {2}), 0, 0x10, LoadStatus::Ok, {0, 2}, {{0, 2}}, Window(0x10, 0, {1, 2})},
        ReadCase{"MixedLfAndCrLf", SRecordLine(1, 0, {1}) + "\n" + SRecordLine(1, 1, {2}) + "\r\n\r\n", 0, 0x10, LoadStatus::Ok, {0, 2}, {{0, 2}}, Window(0x10, 0, {1, 2})}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, FileErrorsAreSystemErrors)
{
    TempDir dir;
    std::vector<uint8_t> w(16);
    CMotoSFile file;
    // The errno of the step that failed, as a system error.
    const auto error = [](const CLoadResult& r) { return r.status == LoadStatus::SystemError ? r.error : 0u; };
    EXPECT_EQ(uint32_t{ENOENT}, error(file.Load(dir.file("missing.mot"), LoadWindow{w.data(), 16})));
    // An empty file is an error of the file, while empty text in memory, just below, is merely
    // text without records.
    zxtest::WriteText(dir.file("empty.mot"), "");
    EXPECT_EQ(uint32_t{ENODATA}, error(file.Load(dir.file("empty.mot"), LoadWindow{w.data(), 16})));
    EXPECT_EQ(LoadStatus::NoRecords, file.ParseText("", 0, LoadWindow{w.data(), 16}).status)
        << "no file to fail: only no line";
    EXPECT_EQ(uint32_t{EISDIR}, error(file.Load(dir.path(), LoadWindow{w.data(), 16})));
}

// A named pipe must not wait for a writer that never comes.
TEST(Reader, ANamedPipeIsNoFile)
{
    ZX_POSIX_ONLY("named pipes as files");
    TempDir dir;
    std::vector<uint8_t> w(16);
    CMotoSFile file;
    ASSERT_TRUE(zxtest::MakePipeFile(dir.file("pipe.mot")));
    const CLoadResult r = file.Load(dir.file("pipe.mot"), LoadWindow{w.data(), 16});
    EXPECT_EQ(LoadStatus::SystemError, r.status);
    // The same code as for an empty file, and not a wait or a success with nothing read.
    EXPECT_EQ(uint32_t{ENODATA}, r.error);
}

TEST(Reader, WorksWithoutRecordList)
{
    Loaded r;
    TempDir dir;
    zxtest::WriteText(dir.file("a.mot"), kS1At0 + "\n");
    std::vector<uint8_t> w(32, 0);
    CMotoSFile file;
    // File Start and both list pointers are left out, so the data lands at the start of the window
    // and there is nowhere to record spans.
    EXPECT_TRUE(file.Load(dir.file("a.mot"), LoadWindow{w.data(), 32}).Ok());
    EXPECT_TRUE(std::equal(k16.begin(), k16.end(), w.begin()));
}

TEST(Reader, LargeFilesReadAcrossChunkBoundaries)
{
    // Megabytes of records of varied lengths, a junk line longer than any read buffer, and a
    // tail whose lines end in CR only: every byte must land where a single pass would put it.
    std::mt19937 rng(9);
    // Three megabytes from a fixed seed, so a failure can be repeated with the same bytes and the
    // same record lengths.
    std::vector<uint8_t> data(3u << 20);
    for (auto& b : data)
        b = static_cast<uint8_t>(rng());
    std::string text = kS0 + "\r\n";
    size_t off = 0;
    while (off < data.size()) {
        // Between 1 and 32 bytes, cut to what is left, so record ends drift against any fixed
        // buffer size.
        size_t n = std::min<size_t>(1 + rng() % 32, data.size() - off);
        // Records are at most 32 bytes long, so the first offset past the middle is at most 32
        // beyond it and falls inside this range of 39. At least one junk line is therefore always
        // added.
        if (off > data.size() / 2 && off < data.size() / 2 + 40)
            text += "junk" + std::string(3u << 20, 'x') + "\n";
        // Covers the records that start within the last 200 bytes; up to there the line ends are a
        // random mix of LF and CR LF.
        bool crTail = data.size() - off < 200;
        text += SRecordLine(3, static_cast<uint32_t>(0x1000 + off),
                       std::vector<uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(off),
                                            data.begin() + static_cast<std::ptrdiff_t>(off + n)));
        text += crTail ? "\r" : ((rng() & 1) ? "\n" : "\r\n");
        off += n;
    }
    Loaded r = LoadText(text, 0x1000, static_cast<uint32_t>(data.size()));
    EXPECT_EQ(LoadStatus::Ok, r.result);
    EXPECT_EQ((DataSpan{0, data.size()}), r.placed);
    // Compared as a plain condition, so a mismatch does not print megabytes of bytes.
    EXPECT_TRUE(r.window == data);
    EXPECT_TRUE(r.guardsIntact);
}

TEST(Reader, HexDecodingFollowsTheDigitRule)
{
    EXPECT_EQ(0xDEADBEEFu, zx::DecodeHexValue("DEADbeef", 8));
    // Not validated: 'G' is 0x47 - 0x37 = 16, so "1G" is 1*16 + 16.
    EXPECT_EQ(32u, zx::DecodeHexValue("1G", 2));
    uint8_t out[2] = {0, 0};
    // Three pairs are read, the first is skipped and two are stored, but the sum takes in all
    // three: 0x12 + 0x34 + 0x56 = 0x9C. That is how a record's checksum can cover count and
    // address while only data is written out.
    EXPECT_EQ(static_cast<uint8_t>(0x12 + 0x34 + 0x56), zx::DecodeHexBytes("123456", 3, 1, 2, out));
    EXPECT_EQ(0x34, out[0]);
    EXPECT_EQ(0x56, out[1]);
}

TEST(Reader, GarbageNeverWritesOutsideTheWindow)
{
    // Mutated record lines of every type: wrong counts, cut lines, odd lengths, non-hex bytes,
    // addresses around File Start and the capacity.
    std::mt19937 rng(42);
    // Ordinary digits are mixed with letters past F, blanks, line ends and bytes outside ASCII.
    // The picks below use the size less one, which leaves out the closing zero.
    const char alphabet[] = "S0123456789ABCDEFabcdefxyz \t\r\n\x1a\xff";
    for (int round = 0; round < 40; ++round) {
        std::string text;
        for (int i = 0; i < 200; ++i) {
            int type = 1 + static_cast<int>(rng() % 3);
            // Gives 0xC0 to 0x13F around a window of 0x100 to 0x12F, so records of up to 39 bytes
            // fall before it, across either edge, inside it or behind it.
            uint32_t addr = 0x100 + static_cast<uint32_t>(rng() % 0x80) - 0x40;
            std::string line = SRecordLine(type, addr, Counting(rng() % 40, static_cast<uint8_t>(rng())));
            switch (rng() % 5) {
            case 0: line.resize(rng() % (line.size() + 1)); break;
            // Positions 2 and 3 are the two digits of the count, so the record claims a length
            // that its line does not have, or is no longer valid hex.
            case 1: line[2 + rng() % 2] = alphabet[rng() % (sizeof alphabet - 1)]; break;
            case 2: line[rng() % line.size()] = alphabet[rng() % (sizeof alphabet - 1)]; break;
            case 3: line += alphabet[rng() % (sizeof alphabet - 1)]; break;
            default: break;
            }
            text += line + ((rng() & 1) ? "\n" : "\r\n");
        }
        Loaded r = LoadText(text, 0x100, 0x30);
        // Stops at the first round that touched a guard; the seed is fixed, so its number is
        // enough to get the same text again.
        ASSERT_TRUE(r.guardsIntact) << "round " << round;
        // Any of these outcomes will do for damaged text, but a system error would not: the file
        // itself is readable.
        EXPECT_TRUE(r.result == LoadStatus::Ok || r.result == LoadStatus::NoRecords ||
                    r.result == LoadStatus::Checksum);
    }
}

} // namespace

namespace {

// A record line with data characters given as they are; the checksum is what the reader's
// digit rule makes of them, so the record is accepted exactly when every pair decodes alike.
std::string RawRecord(uint32_t addr, const std::string& dataChars)
{
    // Two characters make one byte, so dataChars must have an even length. The count field has two
    // digits and must hold nData + 5, which limits a record to 250 data bytes.
    const uint32_t nData = static_cast<uint32_t>(dataChars.size() / 2);
    char head[16];
    std::snprintf(head, sizeof head, "S3%02X%08X", nData + 5, addr);
    std::string line = head;
    line += dataChars;
    std::vector<uint8_t> bytes(nData);
    // Starts after "S3" and sums the count byte, four address bytes and the data, nData + 5 pairs
    // in all. With nothing to store, the output pointer may be null. The number of pairs sets the
    // end, so a zero byte among the characters does not cut the sum short.
    const uint8_t sum = zx::DecodeHexBytes(line.c_str() + 2, nData + 5, 0, 0, nullptr);
    // The checksum is the complement of the low byte of that sum, so a sum of 0x07 is written as
    // F8.
    std::snprintf(head, sizeof head, "%02X", static_cast<unsigned>(~sum) & 0xFF);
    return line + head;
}

} // namespace

TEST(Reader, EveryCharacterPairDecodesAsTheDigitRuleSays)
{
    // All pairs of byte values but the line ends, sixteen to a record, records of 16 and of
    // 11 pairs (the wide decoder's whole and partial steps): the window must hold what the
    // one-pair-at-a-time rule gives.
    std::string text;
    std::string expected;
    std::vector<uint8_t> want;
    uint32_t at = 0;
    std::string chars;
    for (unsigned c0 = 0; c0 < 256; ++c0) {
        for (unsigned c1 = 0; c1 < 256; ++c1) {
            // A line end inside the data would split the record in two, so such pairs cannot be
            // tested this way.
            if (c0 == '\n' || c0 == '\r' || c1 == '\n' || c1 == '\r')
                continue;
            chars += static_cast<char>(c0);
            chars += static_cast<char>(c1);
            const size_t pairs = chars.size() / 2;
            // The address picks the length and stays fixed while a record fills up: at 0 it takes
            // 16 pairs, at 16 and 27 it takes 11, at 38 again 16. Start addresses thus also stop
            // being multiples of 16.
            if (pairs == ((at / 16) % 2 ? 11u : 16u)) {
                text += RawRecord(at, chars) + "\r\n";
                for (size_t i = 0; i < pairs; ++i) {
                    uint8_t b = 0;
                    // Decodes a single pair on its own, which gives the expected byte without the
                    // path that handles many pairs at once.
                    zx::DecodeHexBytes(chars.c_str() + 2 * i, 1, 0, 1, &b);
                    want.push_back(b);
                }
                at += static_cast<uint32_t>(pairs);
                chars.clear();
            }
        }
    }
    // The capacity is exactly the number of bytes written, so the records fill the window and no
    // fill bytes remain to differ from the expected ones.
    Loaded r = LoadText(text + kS9 + "\r\n", 0, at);
    ASSERT_EQ(LoadStatus::Ok, r.result);
    EXPECT_TRUE(r.window == want);
    EXPECT_TRUE(r.guardsIntact);
}

TEST(Reader, TellsTheLineToBlame)
{
    struct Case {
        const char* name;
        std::string text;
        LoadStatus result;
        // Counted from 1, with 0 for no refused record.
        uint32_t errorLine;
        // The first line that is neither blank nor a record; with nothing but blank lines it is 1,
        // and 0 when there is none to name.
        uint32_t foreignLine;
    };
    // Address 0x10 lies inside the window used below, which matters because a record beyond it
    // would not have its checksum checked.
    std::string bad = Record(1, 0x10, {1, 2});
    bad[bad.size() - 1] = bad[bad.size() - 1] == '0' ? '1' : '0';
    // A long file: the bad record lies far past the first read buffer.
    std::string many;
    for (uint32_t i = 0; i < 40000; ++i)
        many += Record(3, i * 16, Counting(16, static_cast<uint8_t>(i))) + "\r\n";
    const Case cases[] = {
        {"checksum", kS0 + "\r\n" + Record(1, 0, {1}) + "\r\n" + bad + "\r\n" + kS9 + "\r\n", LoadStatus::Checksum, 3, 0},
        {"checksum after blank and foreign lines", "\r\nhello\n" + bad + "\n", LoadStatus::Checksum, 3, 2},
        {"checksum after CR-only line ends", Record(1, 0, {1}) + "\n" + Record(1, 1, {2}) + "\r" + bad + "\r", LoadStatus::Checksum, 3,
         0},
        {"checksum far into the file", kS0 + "\r\n" + many + bad + "\r\n", LoadStatus::Checksum, 40002, 0},
        {"no records", "\n\nnot an S-record\nS\n", LoadStatus::NoRecords, 0, 3},
        {"blank lines only", "\r\n\n\r\n", LoadStatus::NoRecords, 0, 1},
        {"fine", kS0 + "\r\n" + Record(1, 0, {1}) + "\r\n" + kS9 + "\r\n", LoadStatus::Ok, 0, 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        zxtest::WriteText(dir.file("in.mot"), c.text);
        std::vector<uint8_t> w(0x100000);
        CMotoSFile file;
        const CLoadResult r = file.Load(dir.file("in.mot"), LoadWindow{w.data(), static_cast<uint32_t>(w.size())});
        EXPECT_EQ(c.result, r.status) << c.name;
        // The result brings the line to blame along.
        const uint32_t line = c.result == LoadStatus::Checksum ? c.errorLine
                              : c.result == LoadStatus::NoRecords ? c.foreignLine : 0;
        EXPECT_EQ(line, r.line) << c.name;
        // A refused record's issue is on the same line; no record at all is the whole file's.
        EXPECT_EQ(c.result == LoadStatus::Checksum ? c.errorLine : 0u, r.issue.line) << c.name;
        EXPECT_EQ(c.errorLine, file.m_nErrorLine) << c.name;
        EXPECT_EQ(c.foreignLine, file.m_nForeignLine) << c.name;
    }
}
