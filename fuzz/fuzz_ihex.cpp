// The Intel HEX reader, checking pass and writer. Beyond not crashing: a file gives the same
// answers as the same text in memory; nothing outside the window is ever written, nor inside
// it outside the reported span; the checking pass blames the line the reader stopped on; and
// what the writer writes reads back as the same bytes.
//
// Every buffer lives across inputs and the window is sized to the input, so that an execution
// costs the parsing and not the allocator. The written file is read back in memory: the first
// part already holds the file reader to the in-memory one.

#include "common/ihex.h"
#include "fuzz/fuzzsupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kGuard = 32;
constexpr uint8_t kUntouched = 0xA5;

struct Loaded {
    zx::CLoadResult result;
    std::vector<zx::DataSpan> records;
    std::vector<uint8_t> buffer;   // guard, window, guard
};

zx::LoadWindow Window(Loaded& r, uint32_t fileStart, uint32_t capacity)
{
    r.result = {};
    r.records.clear();
    r.buffer.assign(capacity + 2 * kGuard, kUntouched);
    return zx::LoadWindow{r.buffer.data() + kGuard, capacity, fileStart, &r.records};
}

bool Untouched(const uint8_t* p, size_t n)
{
    return zxfuzz::AllBytes(p, n, kUntouched);
}

bool SameResult(const zx::CLoadResult& a, const zx::CLoadResult& b)
{
    return a.status == b.status && a.error == b.error && a.line == b.line && a.issue.kind == b.issue.kind &&
           a.issue.line == b.issue.line && a.issue.column == b.issue.column && a.placed == b.placed &&
           a.startType == b.startType && a.startAddress == b.startAddress;
}

// Nothing outside the reported span is written: the guards, and the window before and after it.
void CheckWindow(const Loaded& r, uint32_t capacity)
{
    for (const zx::DataSpan& s : r.records)
        ZX_FUZZ_CHECK(!s.empty());
    ZX_FUZZ_CHECK(r.buffer.size() == capacity + 2 * kGuard);
    const uint8_t* p = r.buffer.data();
    if (r.result.placed.empty()) {
        ZX_FUZZ_CHECK(Untouched(p, r.buffer.size()));
        return;
    }
    ZX_FUZZ_CHECK(r.result.placed.end <= capacity);
    const size_t low = kGuard + r.result.placed.start, high = kGuard + r.result.placed.end;
    ZX_FUZZ_CHECK(Untouched(p, low));
    ZX_FUZZ_CHECK(Untouched(p + high, r.buffer.size() - high));
}

void RoundTrip(uint32_t address, const std::string& bytes)
{
    // Below the 29-bit fold, so that the addresses read back are the ones written.
    address &= 0x1FFFFFFF;
    uint32_t n = static_cast<uint32_t>(bytes.size());
    if (uint64_t{address} + n > 0x20000000)
        n = 0x20000000 - address;
    if (n == 0)
        return;
    static const std::string path = zxfuzz::ScratchDir() + "/out.hex";
    static std::string written;
    static Loaded back;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    ZX_FUZZ_CHECK(zx::IHexWriteFile(path, address, data, n) == 0);
    zxfuzz::ReadFileInto(path, written);
    back.result = zx::ParseIHexText(written.data(), written.size(), Window(back, address, n));
    ZX_FUZZ_CHECK(back.result.Ok());
    ZX_FUZZ_CHECK(back.result.placed == (zx::DataSpan{0, n}));
    ZX_FUZZ_CHECK(std::equal(data, data + n, back.buffer.begin() + kGuard));
    zx::RecordScan scan;
    zx::ScanIHexText(written.data(), written.size(), scan);
    ZX_FUZZ_CHECK(scan.issues.empty());
    ZX_FUZZ_CHECK(scan.spans.size() == 1 && scan.spans[0].start == address && scan.spans[0].end == uint64_t{address} + n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zxfuzz::CInput in(data, size);
    const uint32_t capacity = in.U16() % 4096;
    const uint32_t fileStart = in.U32();
    static std::string text;
    in.RestInto(text);
    static const std::string path = zxfuzz::ScratchDir() + "/in.hex";
    zxfuzz::WriteFile(path, text);

    static Loaded fromFile, fromMemory;
    fromFile.result = zx::LoadIHexFile(path, Window(fromFile, fileStart, capacity));
    fromMemory.result = zx::ParseIHexText(text.data(), text.size(), Window(fromMemory, fileStart, capacity));
    CheckWindow(fromFile, capacity);
    CheckWindow(fromMemory, capacity);
    if (text.empty()) {
        // An empty file is refused before any reading; empty text holds no record.
        ZX_FUZZ_CHECK(fromFile.result.status == zx::LoadStatus::SystemError);
        ZX_FUZZ_CHECK(fromMemory.result.status == zx::LoadStatus::NoRecords);
    } else {
        ZX_FUZZ_CHECK(SameResult(fromFile.result, fromMemory.result));
        ZX_FUZZ_CHECK(fromFile.records == fromMemory.records);
        ZX_FUZZ_CHECK(fromFile.buffer == fromMemory.buffer);
    }

    // The checking pass finds the reader's fault first, at the same line; a file the reader
    // takes has no problem but text after its end and data it folds into 29 bits, which the
    // reader does not refuse either.
    zx::RecordScan scan;
    zx::ScanIHexText(text.data(), text.size(), scan);
    std::vector<zx::RecordIssue> refusals;
    for (const zx::RecordIssue& issue : scan.issues)
        if (issue.kind != zx::RecordProblem::Beyond29Bits)
            refusals.push_back(issue);
    const zx::CLoadResult& r = fromMemory.result;
    if (r.Ok()) {
        for (const zx::RecordIssue& issue : refusals)
            ZX_FUZZ_CHECK(issue.kind == zx::RecordProblem::AfterEnd);
    } else {
        ZX_FUZZ_CHECK(!refusals.empty());
        ZX_FUZZ_CHECK(refusals.front().kind == r.issue.kind && refusals.front().line == r.issue.line);
    }

    RoundTrip(fileStart, text);
    return 0;
}
