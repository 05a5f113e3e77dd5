// The checking pass behind zntx info and diff, against the S-record reader it must agree
// with: a file the reader refuses for its checksum has a problem the scan names, a file the
// reader finds no record in is one the scan says so of, and the scan's own results hold
// together (ranges sorted and apart, lines counted, text and file scans alike).

#include "common/motos.h"
#include "common/motos_scan.h"
#include "fuzz/fuzzsupport.h"

#include <vector>

namespace {

constexpr uint32_t kCapacity = 4096;

void CheckScan(const zx::SRecScan& scan, bool bMask29)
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
    for (const zx::SRecIssue& issue : scan.issues) {
        ZX_FUZZ_CHECK(issue.line <= scan.lines && issue.lastLine <= scan.lines);
        ZX_FUZZ_CHECK(issue.lastLine >= issue.line);
        if (issue.kind != zx::SRecProblem::NoRecords) {
            ZX_FUZZ_CHECK(issue.line >= previous);   // one line may have two problems
            previous = issue.lastLine;
        }
        ZX_FUZZ_CHECK(!zx::DescribeSRecIssue(issue).empty());
    }
}

bool Has(const zx::SRecScan& scan, std::initializer_list<zx::SRecProblem> kinds)
{
    for (const zx::SRecIssue& issue : scan.issues)
        for (zx::SRecProblem k : kinds)
            if (issue.kind == k)
                return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = zxfuzz::ScratchDir() + "/in.mot";
    zxfuzz::WriteFile(path, text);

    zx::SRecScan plain, masked, fromText;
    ZX_FUZZ_CHECK(zx::ScanSRecordFile(path, plain) == 0);
    zx::SRecScanOptions options;
    options.bMask29 = true;
    ZX_FUZZ_CHECK(zx::ScanSRecordFile(path, masked, options) == 0);
    zx::ScanSRecordText(text.data(), text.size(), fromText);
    CheckScan(plain, false);
    CheckScan(masked, true);
    // Read in chunks or whole, the lines are the same.
    ZX_FUZZ_CHECK(fromText.lines == plain.lines && fromText.issues.size() == plain.issues.size() &&
                  fromText.spans.size() == plain.spans.size() && fromText.dataBytes == plain.dataBytes);
    ZX_FUZZ_CHECK(masked.issues.size() == plain.issues.size() && masked.dataBytes == plain.dataBytes);

    if (size == 0)
        return 0;   // the reader refuses an empty file before reading it
    std::vector<uint8_t> window(kCapacity);
    CMotoSFile reader;
    const zx::LoadStatus r = reader.Load(path, nullptr, window.data(), 0, kCapacity).status;
    ZX_FUZZ_CHECK((r == zx::LoadStatus::NoRecords) == Has(plain, {zx::SRecProblem::NoRecords}));
    if (r == zx::LoadStatus::Checksum)
        ZX_FUZZ_CHECK(Has(plain, {zx::SRecProblem::Checksum, zx::SRecProblem::LongLine,
                                  zx::SRecProblem::BadCharacter}));
    return 0;
}
