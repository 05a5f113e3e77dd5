// The checking pass behind zntx info, against the S-record reader it must agree with: a file
// the reader refuses for its checksum has a problem the scan names, on the line and of the
// kind the reader's own result tells, a file the reader finds no record in is one the scan
// says so of, and the scan's own results hold
// together (ranges sorted and apart, lines counted, the 29-bit fold changing only ranges).
// Both work on the text in memory: a file of fuzzing size is a single chunk of either file
// loop, whose fresh megabyte buffers cost nearly all the time and would add no case.

#include "common/srecord.h"
#include "fuzz/fuzzsupport.h"

#include <vector>

namespace {

constexpr uint32_t kCapacity = 4096;

void CheckScan(const zx::RecordScan& scan, bool bMask29)
{
    uint64_t covered = 0;
    for (size_t i = 0; i < scan.spans.size(); ++i) {
        ZX_FUZZ_CHECK(scan.spans[i].start < scan.spans[i].end);
        if (i > 0)
            ZX_FUZZ_CHECK(scan.spans[i - 1].end < scan.spans[i].start);
        if (bMask29)
            ZX_FUZZ_CHECK(scan.spans[i].end <= 0x20000000u);
        covered += scan.spans[i].end - scan.spans[i].start;
    }
    ZX_FUZZ_CHECK(covered <= scan.dataBytes);
    uint64_t previous = 0;
    for (const zx::RecordIssue& issue : scan.issues) {
        ZX_FUZZ_CHECK(issue.line <= scan.lines && issue.lastLine <= scan.lines);
        ZX_FUZZ_CHECK(issue.lastLine >= issue.line);
        if (issue.kind != zx::RecordProblem::NoRecords) {
            ZX_FUZZ_CHECK(issue.line >= previous);   // one line may have two problems
            previous = issue.lastLine;
        }
        ZX_FUZZ_CHECK(!zx::DescribeRecordIssue(zx::ImageFormat::SRecord, issue).empty());
    }
}

bool Has(const zx::RecordScan& scan, std::initializer_list<zx::RecordProblem> kinds)
{
    for (const zx::RecordIssue& issue : scan.issues)
        for (zx::RecordProblem k : kinds)
            if (issue.kind == k)
                return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // libFuzzer's copy of the input is exactly its size: a read past its end is caught.
    const char* text = reinterpret_cast<const char*>(data);

    static zx::RecordScan plain, masked;
    zx::ScanSRecordText(text, size, plain);
    zx::RecordScanOptions options;
    options.bMask29 = true;
    zx::ScanSRecordText(text, size, masked, options);
    CheckScan(plain, false);
    CheckScan(masked, true);
    ZX_FUZZ_CHECK(masked.lines == plain.lines && masked.issues.size() == plain.issues.size() &&
                  masked.dataBytes == plain.dataBytes);

    if (size == 0)
        return 0;   // the reader refuses an empty file before reading it
    static std::vector<uint8_t> window(kCapacity);
    CMotoSFile reader;
    const zx::CLoadResult result = reader.ParseText(text, size, zx::LoadWindow{window.data(), kCapacity});
    const zx::LoadStatus r = result.status;
    ZX_FUZZ_CHECK((r == zx::LoadStatus::NoRecords) == Has(plain, {zx::RecordProblem::NoRecords}));
    if (r == zx::LoadStatus::Checksum) {
        ZX_FUZZ_CHECK(Has(plain, {zx::RecordProblem::Checksum, zx::RecordProblem::LongLine,
                                  zx::RecordProblem::BadCharacter}));
        // The reader's account of the record is one the scan gives on that line.
        bool named = false;
        for (const zx::RecordIssue& issue : plain.issues)
            named = named || (issue.line == result.issue.line && issue.kind == result.issue.kind);
        ZX_FUZZ_CHECK(named && result.issue.line == result.line);
    }
    return 0;
}
