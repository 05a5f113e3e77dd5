// The checking passes and the readers on several threads: a file cut into pieces that end
// anywhere, faults on the lines around every cut, and every thread count, must give what one
// pass from the first line gives: the same counts, ranges and problems, the same bytes placed,
// the same line refused.
#include "common/ihex.h"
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
    options.pieces = {pieceSize, threads};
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
                options.pieces = {piece, threads};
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
                options.pieces = {piece, threads};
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

} // namespace
