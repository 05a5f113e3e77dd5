// The checking passes and the readers on several threads: a file cut into pieces that end
// anywhere, faults on the lines around every cut, and every thread count, must give what one
// pass from the first line gives: the same counts, ranges and problems, the same bytes placed,
// the same line refused.
#include "common/ihex.h"
#include "common/recordload.h"
#include "common/srecord.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/ihex_text.h"
#include "tests/support/srecord_text.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sstream>

namespace {

using zxtest::Counting;
using zxtest::IHexLinear;
using zxtest::IHexRecord;
using zxtest::IHexSegment;
using zxtest::Record;
using zxtest::TempDir;

// The whole of a scan as text, so that a difference shows where it is.
std::string Describe(const zx::RecordScan& s)
{
    std::ostringstream o;
    o << "lines " << s.lines << " bytes " << s.dataBytes << " header " << s.hasHeader << " '" << s.header << "'"
      << " start " << s.hasStart << " " << int{s.startType} << " " << s.startAddress << "\ntypes";
    for (uint64_t n : s.typeCount)
        o << " " << n;
    o << "\nspans";
    for (const zx::DataSpan& d : s.spans)
        o << " " << std::hex << d.start << "-" << d.end << std::dec;
    for (const zx::RecordIssue& i : s.issues)
        o << "\n" << i.line << "-" << i.lastLine << " " << zx::RecordProblemName(i.kind) << " col " << i.column
          << " sums " << int{i.stored} << "/" << int{i.computed} << " type " << int{i.recordType} << " at "
          << std::hex << i.address << "-" << i.lastAddress << std::dec;
    return o.str();
}

// On several threads each batch of pieces is begun from its last (PieceOptions::bLastFirst),
// so that what depends on the order pieces are decoded in shows.
//
// Piece sizes from shorter than a line to a few lines: over the sizes, a cut falls right
// before, inside and right after every line of the small files below.
constexpr size_t kSmallestPiece = 8;
constexpr size_t kLargestPiece = 160;

// Lines of every kind a checking pass or reader tells apart, short enough that a few fit in
// a piece.
std::string SRecordText()
{
    std::string t;
    t += Record(1, 0x1000, Counting(8)) + "\r\n";
    t += Record(0, 0, {'o', 'n', 'e'}) + "\r\n";                 // the header kept
    t += Record(3, 0xA0000000, Counting(8)) + "\r\n";            // a run past 29 bits over three lines
    t += Record(3, 0xA0000008, Counting(8)) + "\r\n";
    t += Record(3, 0xA0000010, Counting(8)) + "\r\n";
    t += Record(1, 0x1008, Counting(8), 1) + "\n";               // wrong checksum
    t += "\n";
    t += Record(1, 0x1010, Counting(8)).substr(0, 14) + "\n";    // short
    t += Record(1, 0x1018, Counting(8)) + "0\n";                 // long
    t += "not a record\n";
    t += Record(0, 0, {'t', 'w', 'o'}) + "\n";                   // a second header, not kept
    t += Record(3, 0x1FFFFFFC, Counting(8)) + "\n";              // over the top of 29 bits
    t += Record(3, 0x20000004, Counting(8)) + "\n";              // ...and a run that goes on from it
    t += Record(2, 0x12345, std::vector<uint8_t>(100, 7)) + "\n";   // a line longer than a small piece
    t += Record(7, 0x1234, {}) + "\n";
    t += "S1020000FD\n";                                         // count too small
    t += Record(8, 0x5678, {}) + "\n";                           // the start kept
    t += Record(1, 0x2000, Counting(4)) + "\r" + Record(1, 0x2004, Counting(4)) + "\r";   // old Mac line ends
    return t;
}

zx::RecordScan ScanSRecordFileWith(const std::string& path, size_t pieceSize, unsigned threads, bool bMask29)
{
    zx::RecordScanOptions options;
    options.bMask29 = bMask29;
    options.pieces = {pieceSize, threads, threads > 1};
    zx::RecordScan scan;
    EXPECT_EQ(zx::ScanSRecordFile(path, scan, options), 0u);
    return scan;
}

TEST(Pieces, SRecordScanIsOnePassWhereverTheCutsFall)
{
    TempDir dir;
    const std::string text = SRecordText();
    zxtest::WriteText(dir.file("a.mot"), text);
    for (bool bMask29 : {false, true}) {
        zx::RecordScanOptions whole;
        whole.bMask29 = bMask29;
        zx::RecordScan expected;
        zx::ScanSRecordText(text.data(), text.size(), expected, whole);
        ASSERT_EQ(expected.issues.size(), 6u) << Describe(expected);
        const std::string one = Describe(expected);
        for (size_t piece = kSmallestPiece; piece <= kLargestPiece; ++piece) {
            for (unsigned threads : {1u, 3u}) {
                EXPECT_EQ(Describe(ScanSRecordFileWith(dir.file("a.mot"), piece, threads, bMask29)), one)
                    << "pieces of " << piece << " on " << threads << " threads";
                zx::RecordScanOptions options = whole;
                options.pieces = {piece, threads, threads > 1};
                zx::RecordScan inMemory;
                zx::ScanSRecordText(text.data(), text.size(), inMemory, options);
                EXPECT_EQ(Describe(inMemory), one) << "in memory, pieces of " << piece << " on " << threads;
            }
        }
    }
}

std::string Lines(std::initializer_list<std::string> lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Address records that a piece must learn from the pieces before it, runs past 29 bits over
// address records and cuts, and lines after the end record.
std::string IHexText(bool withEnd)
{
    const std::vector<uint8_t> k8 = Counting(8);
    std::string t = Lines({IHexRecord(0, 0x0010, k8),   // before any address record
                           IHexLinear(0xA000), IHexRecord(0, 0xFFF0, k8), IHexRecord(0, 0xFFF8, k8),
                           IHexLinear(0xA001), IHexRecord(0, 0x0000, k8),   // one run over an address record
                           IHexRecord(0, 0x0008, k8, 1),                    // wrong checksum
                           "", IHexRecord(0, 0x0010, k8).substr(0, 12),     // short
                           IHexRecord(9, 0, {}),                            // unknown type
                           IHexSegment(0x1000), IHexRecord(0, 0xFFFC, k8),  // wraps in its segment
                           IHexRecord(5, 0, {0x80, 0, 0, 0}),
                           IHexLinear(0x1FFF), IHexRecord(0, 0xFFFC, k8),   // over the top of 29 bits
                           IHexRecord(2, 0, {1}),                           // a count its type does not allow
                           IHexLinear(0x0002), IHexRecord(0, 0x0100, std::vector<uint8_t>(120, 9))});
    if (withEnd)
        t += Lines({zxtest::kIHexEnd, "", "", "junk", IHexRecord(0, 0, k8)});
    return t;
}

TEST(Pieces, IntelHexScanIsOnePassWhereverTheCutsFall)
{
    TempDir dir;
    for (bool withEnd : {true, false}) {
        const std::string text = IHexText(withEnd);
        zxtest::WriteText(dir.file("a.hex"), text);
        zx::RecordScan expected;
        zx::ScanIHexText(text.data(), text.size(), expected);
        ASSERT_EQ(expected.issues.size(), 7u) << Describe(expected);
        const std::string one = Describe(expected);
        for (size_t piece = kSmallestPiece; piece <= kLargestPiece; ++piece) {
            for (unsigned threads : {1u, 3u}) {
                zx::RecordScanOptions options;
                options.pieces = {piece, threads, threads > 1};
                zx::RecordScan fromFile;
                ASSERT_EQ(zx::ScanIHexFile(dir.file("a.hex"), fromFile, options), 0u);
                EXPECT_EQ(Describe(fromFile), one) << "pieces of " << piece << " on " << threads << " threads";
                zx::RecordScan inMemory;
                zx::ScanIHexText(text.data(), text.size(), inMemory, options);
                EXPECT_EQ(Describe(inMemory), one) << "in memory, pieces of " << piece << " on " << threads;
            }
        }
    }
}

// What a load leaves: its result, its lists and every byte of the window.
struct Loaded {
    zx::CLoadResult result;
    std::vector<zx::DataSpan> records;
    std::vector<zx::DataSpan> placed;
    std::vector<uint8_t> window;
};

std::string Describe(const Loaded& l)
{
    std::ostringstream o;
    const zx::CLoadResult& r = l.result;
    o << "status " << static_cast<int>(r.status) << " error " << r.error << " line " << r.line << " placed "
      << r.placed.start << "-" << r.placed.end << " start " << int{r.startType} << " " << r.startAddress << "\nissue "
      << r.issue.line << "-" << r.issue.lastLine << " " << zx::RecordProblemName(r.issue.kind) << " col "
      << r.issue.column << " sums " << int{r.issue.stored} << "/" << int{r.issue.computed} << " type "
      << int{r.issue.recordType} << "\nrecords";
    for (const zx::DataSpan& d : l.records)
        o << " " << d.start << "-" << d.end;
    o << "\nplaced";
    for (const zx::DataSpan& d : l.placed)
        o << " " << d.start << "-" << d.end;
    o << "\nwindow";
    for (size_t i = 0; i < l.window.size(); ++i)
        if (l.window[i] != 0xEE)
            o << " " << i << ":" << int{l.window[i]};
    return o.str();
}

struct WindowCase {
    uint32_t fileStart;
    uint32_t capacity;
};

// File Start 0 with room for everything below 64 KiB, and a small window inside the data.
constexpr WindowCase kWindows[] = {{0, 0x10000}, {0x1004, 0x18}};

enum class From { Text, File };

Loaded LoadWith(zx::ImageFormat format, const std::string& text, const std::string& path, From from,
                const WindowCase& w, const zx::PieceOptions& pieces)
{
    Loaded l;
    l.window.assign(w.capacity, 0xEE);
    zx::LoadWindow window{l.window.data(), w.capacity, w.fileStart, &l.records, &l.placed};
    window.pieces = pieces;
    l.result = from == From::Text ? zx::ParseRecordText(format, text.data(), text.size(), window)
                                  : zx::LoadRecordFile(format, path, window);
    return l;
}

// Loads the text whole in one pass, then cut every way on one and on three threads, from the
// file and from memory: the same result, lists and window bytes each time.
void ExpectOnePass(zx::ImageFormat format, const std::string& text, zx::LoadStatus status)
{
    TempDir dir;
    const std::string path = dir.file("in.txt");
    zxtest::WriteText(path, text);
    for (const WindowCase& w : kWindows) {
        const Loaded whole = LoadWith(format, text, path, From::Text, w, {});
        ASSERT_EQ(whole.result.status, w.fileStart == 0 ? status : whole.result.status) << Describe(whole);
        const std::string one = Describe(whole);
        for (size_t piece = kSmallestPiece; piece <= kLargestPiece; ++piece) {
            for (unsigned threads : {1u, 3u}) {
                for (From from : {From::Text, From::File}) {
                    EXPECT_EQ(Describe(LoadWith(format, text, path, from, w, {piece, threads, threads > 1})), one)
                        << "window at " << w.fileStart << ", pieces of " << piece << " on " << threads << " threads, "
                        << (from == From::File ? "from the file" : "from memory");
                }
            }
        }
    }
}

// Records that overwrite earlier ones pieces away, a record over the top of 29 bits, short
// lines listed but not placed, a damaged record outside the window that is never checked,
// runs of records that follow on one another, and, when refused, a damaged record inside the
// window after which nothing is placed.
std::string SRecordLoadText(bool refused)
{
    std::string t;
    t += Record(0, 0, {'h'}) + "\r\n";
    t += Record(1, 0x1000, Counting(8)) + "\r\n";
    t += Record(1, 0x1004, Counting(8, 0x40)) + "\r\n";
    t += "junk\n";
    t += Record(3, 0x1FFFFFFC, Counting(8, 0x60)) + "\n";
    t += Record(1, 0x1010, Counting(8)).substr(0, 16) + "\n";
    t += Record(2, 0x020000, Counting(8), 1) + "\n";
    t += Record(2, 0x012340, std::vector<uint8_t>(100, 7)) + "\n";
    t += Record(1, 0x1002, Counting(8, 0x80)) + "\n";
    if (refused)
        t += Record(1, 0x1018, Counting(8), 1) + "\n";
    t += Record(1, 0x1014, Counting(8, 0xA0)) + "\n";
    // Records that follow on one another: over File Start, and over the top of 29 bits.
    t += Record(1, 0x0FFC, Counting(8, 0xC0)) + "\n" + Record(1, 0x1004, Counting(8, 0xC8)) + "\n";
    t += Record(3, 0x1FFFFFF8, Counting(8, 0xD0)) + "\n" + Record(3, 0x20000000, Counting(8, 0xD8)) + "\n";
    t += Record(9, 0, {}) + "\n";
    return t;
}

TEST(Pieces, SRecordLoadIsOnePassWhereverTheCutsFall)
{
    ExpectOnePass(zx::ImageFormat::SRecord, SRecordLoadText(false), zx::LoadStatus::Ok);
    ExpectOnePass(zx::ImageFormat::SRecord, SRecordLoadText(true), zx::LoadStatus::Checksum);
    ExpectOnePass(zx::ImageFormat::SRecord, "\n\nno record here\n" + std::string(200, 'x') + "\n",
                  zx::LoadStatus::NoRecords);
}

// Address records a piece learns from the pieces before it, data that overwrites data pieces
// away, a record over the top of 29 bits, and records after the end record or after a refused
// one that must not be placed.
std::string IHexLoadText(bool refused, bool ended)
{
    const std::vector<uint8_t> k8 = Counting(8);
    std::string t = Lines({IHexRecord(0, 0x1000, k8), IHexLinear(0x0001), IHexRecord(0, 0x1000, k8),
                           IHexLinear(0x0000), IHexRecord(0, 0x1004, Counting(8, 0x40)),
                           IHexRecord(5, 0, {1, 2, 3, 4}), IHexLinear(0x1FFF), IHexRecord(0, 0xFFFC, Counting(8, 0x60)),
                           IHexSegment(0x0100), IHexRecord(0, 0x0002, Counting(8, 0x80)), ""});
    if (refused)
        t += Lines({IHexRecord(0, 0x0010, k8, 1)});
    t += Lines({IHexRecord(3, 0, {5, 6, 7, 8}), IHexRecord(0, 0x0014, Counting(8, 0xA0))});
    if (ended)
        t += Lines({zxtest::kIHexEnd, IHexRecord(0, 0x0000, Counting(8, 0xC0)), "junk"});
    return t;
}

TEST(Pieces, IntelHexLoadIsOnePassWhereverTheCutsFall)
{
    ExpectOnePass(zx::ImageFormat::IntelHex, IHexLoadText(false, true), zx::LoadStatus::Ok);
    ExpectOnePass(zx::ImageFormat::IntelHex, IHexLoadText(true, true), zx::LoadStatus::Checksum);
    ExpectOnePass(zx::ImageFormat::IntelHex, IHexLoadText(false, false), zx::LoadStatus::BadRecord);
}

} // namespace
