// The Intel HEX reader, checking pass and writer. Beyond not crashing: a file gives the same
// answers as the same text in memory; nothing outside the window is ever written, nor inside
// it outside the reported span; the checking pass blames the line the reader stopped on; and
// what the writer writes reads back as the same bytes.

#include "common/ihex.h"
#include "fuzz/fuzzsupport.h"

#include <vector>

namespace {

constexpr size_t kGuard = 32;
constexpr uint8_t kUntouched = 0xA5;

struct Loaded {
    zx::IHexLoadResult result;
    std::vector<uint32_t> records;
    std::vector<uint8_t> buffer;   // guard, window, guard
};

zx::IHexWindow Window(Loaded& r, uint32_t fileStart, uint32_t capacity)
{
    r.buffer.assign(capacity + 2 * kGuard, kUntouched);
    return zx::IHexWindow{r.buffer.data() + kGuard, capacity, fileStart, &r.records};
}

bool SameResult(const zx::IHexLoadResult& a, const zx::IHexLoadResult& b)
{
    return a.status == b.status && a.error == b.error && a.fault.kind == b.fault.kind && a.fault.line == b.fault.line &&
           a.fault.column == b.fault.column && a.lowOffset == b.lowOffset && a.highOffset == b.highOffset &&
           a.startType == b.startType && a.startAddress == b.startAddress;
}

void CheckWindow(const Loaded& r, uint32_t capacity)
{
    ZX_FUZZ_CHECK(r.records.size() % 2 == 0);
    for (size_t i = 0; i < r.buffer.size(); ++i) {
        const bool inWindow = i >= kGuard && i < kGuard + capacity;
        const size_t offset = i - kGuard;
        const bool inSpan = inWindow && r.result.Placed() && offset >= r.result.lowOffset && offset < r.result.highOffset;
        if (!inSpan)
            ZX_FUZZ_CHECK(r.buffer[i] == kUntouched);
    }
    if (r.result.Placed())
        ZX_FUZZ_CHECK(r.result.highOffset <= capacity);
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
    const std::string path = zxfuzz::ScratchDir() + "/out.hex";
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    ZX_FUZZ_CHECK(zx::IHexWriteFile(path, address, data, n) == 0);
    Loaded back;
    back.result = zx::LoadIHexFile(path, Window(back, address, n));
    ZX_FUZZ_CHECK(back.result.Ok());
    ZX_FUZZ_CHECK(back.result.lowOffset == 0 && back.result.highOffset == n);
    ZX_FUZZ_CHECK(std::equal(data, data + n, back.buffer.begin() + kGuard));
    zx::IHexScan scan;
    ZX_FUZZ_CHECK(zx::ScanIHexFile(path, scan) == 0);
    ZX_FUZZ_CHECK(scan.issues.empty());
    ZX_FUZZ_CHECK(scan.spans.size() == 1 && scan.spans[0].start == address && scan.spans[0].end == uint64_t{address} + n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zxfuzz::CInput in(data, size);
    const uint32_t capacity = in.U16() % 4096;
    const uint32_t fileStart = in.U32();
    const std::string text = in.Rest();
    const std::string path = zxfuzz::ScratchDir() + "/in.hex";
    zxfuzz::WriteFile(path, text);

    Loaded fromFile, fromMemory;
    fromFile.result = zx::LoadIHexFile(path, Window(fromFile, fileStart, capacity));
    fromMemory.result = zx::ParseIHexText(text.data(), text.size(), Window(fromMemory, fileStart, capacity));
    CheckWindow(fromFile, capacity);
    CheckWindow(fromMemory, capacity);
    if (text.empty()) {
        // An empty file is refused before any reading; empty text holds no record.
        ZX_FUZZ_CHECK(fromFile.result.status == zx::IHexStatus::ReadFailed);
        ZX_FUZZ_CHECK(fromMemory.result.status == zx::IHexStatus::NoRecords);
    } else {
        ZX_FUZZ_CHECK(SameResult(fromFile.result, fromMemory.result));
        ZX_FUZZ_CHECK(fromFile.records == fromMemory.records);
        ZX_FUZZ_CHECK(fromFile.buffer == fromMemory.buffer);
    }

    // The checking pass finds the reader's fault first, at the same line; a file the reader
    // takes has no problem but text after its end.
    zx::IHexScan scan;
    zx::ScanIHexText(text.data(), text.size(), scan);
    const zx::IHexLoadResult& r = fromMemory.result;
    if (r.Ok()) {
        for (const zx::IHexIssue& issue : scan.issues)
            ZX_FUZZ_CHECK(issue.kind == zx::IHexProblem::AfterEnd);
    } else {
        ZX_FUZZ_CHECK(!scan.issues.empty());
        ZX_FUZZ_CHECK(scan.issues.front().kind == r.fault.kind && scan.issues.front().line == r.fault.line);
    }

    RoundTrip(fileStart, text);
    return 0;
}
