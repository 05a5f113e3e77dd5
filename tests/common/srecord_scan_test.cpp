// The checking pass: each problem on the line the reader would stop on, the ranges the data
// covers in either address form, and agreement with the reader on what it refuses.
#include "common/srecord.h"
#include "tests/support/bytes.h"
#include "tests/support/files.h"
#include "tests/support/srecord_text.h"

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using zx::RecordProblem;
using zxtest::Counting;
using zxtest::Record;

struct Finding {
    uint64_t line;
    RecordProblem kind;
    uint32_t column;
    bool operator==(const Finding&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Finding& f)
{
    return o << "line " << f.line << " " << zx::RecordProblemName(f.kind) << " column " << f.column;
}

std::vector<Finding> Findings(const zx::RecordScan& scan)
{
    std::vector<Finding> out;
    for (const zx::RecordIssue& issue : scan.issues)
        out.push_back({issue.line, issue.kind, issue.column});
    return out;
}

zx::RecordScan ScanText(const std::string& text, bool bMask29 = false)
{
    zx::RecordScan scan;
    zx::RecordScanOptions options;
    options.bMask29 = bMask29;
    zx::ScanSRecordText(text.data(), text.size(), scan, options);
    return scan;
}

struct ProblemCase {
    const char* name;
    std::string text;
    std::vector<Finding> findings;
};

std::ostream& operator<<(std::ostream& o, const ProblemCase& c)
{
    return o << c.name;
}

const std::string kGood = Record(1, 0x1000, Counting(4));   // S1 0x1000, 4 bytes: 18 characters

class ProblemCases : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(ProblemCases, NamesEachProblemOnItsLine)
{
    const ProblemCase& c = GetParam();
    const zx::RecordScan scan = ScanText(c.text);
    EXPECT_EQ(c.findings, Findings(scan));
    // Read from a file in chunks, the same findings.
    zxtest::TempDir dir;
    zxtest::WriteText(dir.file("in.mot"), c.text);
    zx::RecordScan fromFile;
    ASSERT_EQ(0u, zx::ScanSRecordFile(dir.file("in.mot"), fromFile));
    EXPECT_EQ(c.findings, Findings(fromFile));
    EXPECT_EQ(scan.lines, fromFile.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Scan, ProblemCases,
    ::testing::Values(
        ProblemCase{"Clean", kGood + "\r\nS9030000FC\r\n", {}},
        ProblemCase{"WrongChecksum", "junk\n" + Record(1, 0x1000, Counting(4), 1) + "\n",
                    {{2, RecordProblem::Checksum, 0}}},
        ProblemCase{"ShortOfItsCount", kGood.substr(0, 16) + "\n", {{1, RecordProblem::ShortLine, 0}}},
        ProblemCase{"ShortOfItsAddress", "S10700\n", {{1, RecordProblem::ShortLine, 0}}},
        ProblemCase{"CharactersAfterTheChecksum", kGood + "00\n", {{1, RecordProblem::LongLine, 19}}},
        ProblemCase{"NoHexDigit", "S10710000g020304EE\n", {{1, RecordProblem::BadCharacter, 10}}},
        ProblemCase{"CountTooSmall", "S1021000ED\n", {{1, RecordProblem::CountTooSmall, 0}}},
        // Lines the reader passes over are no records: no problem of theirs counts.
        ProblemCase{"OnlyForeignLines", "hello\nSX12\n\n", {{0, RecordProblem::NoRecords, 0}}},
        ProblemCase{"EmptyText", "", {{0, RecordProblem::NoRecords, 0}}},
        // After the last LF a line ends at CR, as the reader cuts it.
        ProblemCase{"OldMacLineEnds", "x\n" + kGood + "\r" + Record(1, 0x1004, Counting(4), 2) + "\r",
                    {{3, RecordProblem::Checksum, 0}}}),
    [](const ::testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

// Lines are checked for stray characters many at a time: each column of a long record, in a
// whole block or in the rest after the last, and every byte value that is no hex digit.
TEST(Scan, StrayCharacterFoundAtEveryColumn)
{
    const std::string good = Record(3, 0x1000, Counting(40));   // 96 characters
    for (size_t at = 2; at < good.size(); ++at) {
        for (int c = 1; c < 256; ++c) {
            if (std::isxdigit(c) || c == '\n' || c == '\r')
                continue;
            std::string line = good;
            line[at] = static_cast<char>(c);
            const zx::RecordScan scan = ScanText(line + "\n");
            ASSERT_FALSE(scan.issues.empty()) << at << " " << c;
            ASSERT_EQ((Finding{1, RecordProblem::BadCharacter, static_cast<uint32_t>(at + 1)}),
                      Findings(scan).front())
                << "character " << c;
        }
    }
}

TEST(Scan, RangesAreMergedAndMaskedAsTheReaderPlacesThem)
{
    // Two runs of records, out of order and touching, and one record past 29 bits.
    const std::string text = Record(3, 0x00002010, Counting(16)) + "\n" + Record(3, 0x00002000, Counting(16)) +
                             "\n" + Record(3, 0x80001000, Counting(8)) + "\n" + Record(3, 0x80001008, Counting(8)) +
                             "\n" + Record(1, 0x0100, {}) + "\n";
    const zx::RecordScan plain = ScanText(text);
    ASSERT_EQ(2u, plain.spans.size());
    EXPECT_EQ(0x2000u, plain.spans[0].start);
    EXPECT_EQ(0x2020u, plain.spans[0].end);
    EXPECT_EQ(0x80001000u, plain.spans[1].start);
    EXPECT_EQ(0x80001010u, plain.spans[1].end);
    EXPECT_EQ(48u, plain.dataBytes);
    EXPECT_EQ(4u, plain.typeCount[3]);
    EXPECT_EQ(1u, plain.typeCount[1]);
    // The two records past 29 bits on following lines and addresses make one problem.
    ASSERT_EQ(1u, plain.issues.size());
    EXPECT_EQ(RecordProblem::Beyond29Bits, plain.issues[0].kind);
    EXPECT_EQ(3u, plain.issues[0].line);
    EXPECT_EQ(4u, plain.issues[0].lastLine);
    EXPECT_EQ("addresses 80001000-8000100F beyond 29 bits; they are read at 00001000-0000100F",
              zx::DescribeRecordIssue(zx::ImageFormat::SRecord, plain.issues[0]));

    const zx::RecordScan masked = ScanText(text, true);
    ASSERT_EQ(2u, masked.spans.size());
    EXPECT_EQ(0x1000u, masked.spans[0].start);
    EXPECT_EQ(0x1010u, masked.spans[0].end);
    EXPECT_EQ(0x2000u, masked.spans[1].start);
}

TEST(Scan, HeaderAndStartAddress)
{
    const std::string text = Record(0, 0, {'z', 'x', 0x01, '\\'}) + "\n" + Record(0, 0, {'n', 'o'}) + "\n" +
                             Record(8, 0x123456, {}) + "\n";
    const zx::RecordScan scan = ScanText(text);
    EXPECT_TRUE(scan.hasHeader);
    EXPECT_EQ("zx\\x01\\x5C", scan.header);   // only the first S0 counts
    EXPECT_TRUE(scan.hasStart);
    EXPECT_EQ(0x123456u, scan.startAddress);
    EXPECT_TRUE(scan.issues.empty());
}

TEST(Scan, AgreesWithTheReaderOnWhatItRefuses)
{
    // Each text the reader refuses has a problem the scan names on the reader's line.
    const struct {
        std::string text;
        zx::LoadStatus result;
    } cases[] = {
        {kGood + "\n" + Record(1, 0x1004, Counting(4), 3) + "\n", zx::LoadStatus::Checksum},
        {kGood + "\n" + kGood + "FF\n", zx::LoadStatus::Checksum},     // the last two characters read as the checksum
        {"S10710000g020304EE\n", zx::LoadStatus::Checksum},            // the reader decodes 'g' into a wrong value
        {kGood + "\r\r\n", zx::LoadStatus::Checksum},                  // a CR before the line end is a stray character
        {"no records\n", zx::LoadStatus::NoRecords},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> window(0x100);
        CMotoSFile reader;
        const zx::CLoadResult result =
            reader.ParseText(c.text.data(), c.text.size(), zx::LoadWindow{window.data(), 0x100, 0x1000});
        ASSERT_EQ(c.result, result.status) << c.text;
        const zx::RecordScan scan = ScanText(c.text);
        ASSERT_FALSE(scan.issues.empty()) << c.text;
        if (c.result == zx::LoadStatus::Checksum)
            EXPECT_EQ(reader.m_nErrorLine, scan.issues.front().line) << c.text;
        else
            EXPECT_EQ(RecordProblem::NoRecords, scan.issues.front().kind);
        // The reader's own account of the refusal is the scan's: no second pass needed.
        EXPECT_EQ(scan.issues.front().kind, result.issue.kind) << c.text;
        EXPECT_EQ(scan.issues.front().line, result.issue.line) << c.text;
        EXPECT_EQ(scan.issues.front().column, result.issue.column) << c.text;
    }
}

TEST(Scan, FileErrorsAndLongLinesAcrossChunks)
{
    zxtest::TempDir dir;
    zx::RecordScan scan;
    EXPECT_EQ(static_cast<uint32_t>(ENOENT), zx::ScanSRecordFile(dir.file("none.mot"), scan));
    std::filesystem::create_directory(zxtest::Fs(dir.file("sub")));
    EXPECT_EQ(static_cast<uint32_t>(EISDIR), zx::ScanSRecordFile(dir.file("sub"), scan));
    EXPECT_EQ(static_cast<uint32_t>(ENODATA), zx::ScanSRecordFile(zxtest::NullDevice(), scan));

    // A foreign line of 3 MiB makes the chunk buffer grow; the record after it keeps its line.
    const std::string text = kGood + "\n" + std::string(3u << 20, 'x') + "\n" + Record(1, 0x1004, Counting(4), 1);
    zxtest::WriteText(dir.file("long.mot"), text);
    ASSERT_EQ(0u, zx::ScanSRecordFile(dir.file("long.mot"), scan));
    EXPECT_EQ(3u, scan.lines);
    EXPECT_EQ((std::vector<Finding>{{3, RecordProblem::Checksum, 0}}), Findings(scan));
}

} // namespace
