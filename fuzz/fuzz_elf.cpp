// The ELF reader. Beyond not crashing: a file gives the same answers as the same bytes in
// memory, and a second read the same as the first; a refused file leaves the window untouched
// and is described; a file taken has load pieces that lie inside the file and never share an
// address, every piece inside the window holds the file's bytes from its offset, and nothing
// else in the window or around it is written.
//
// The input: 16 bits of window size, 32 bits of File Start, then the file.

#include "common/elf.h"
#include "fuzz/fuzzsupport.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kGuard = 32;
constexpr uint8_t kUntouched = 0xA5;

struct Loaded {
    zx::CLoadResult result;
    zx::ElfFile file;
    std::vector<zx::DataSpan> records, placed;
    std::vector<uint8_t> buffer;   // guard, window, guard
};

zx::LoadWindow Window(Loaded& r, uint32_t fileStart, uint32_t capacity)
{
    r.result = {};
    r.records.clear();
    r.placed.clear();
    r.buffer.assign(capacity + 2 * kGuard, kUntouched);
    return zx::LoadWindow{r.buffer.data() + kGuard, capacity, fileStart, &r.records, &r.placed};
}

bool SameResult(const zx::CLoadResult& a, const zx::CLoadResult& b)
{
    const zx::RecordIssue &x = a.issue, &y = b.issue;
    return a.status == b.status && a.error == b.error && a.placed == b.placed && x.kind == y.kind &&
           x.part == y.part && x.entry == y.entry && x.otherEntry == y.otherEntry && x.offset == y.offset &&
           x.size == y.size && x.value == y.value && x.address == y.address && x.lastAddress == y.lastAddress;
}

bool Untouched(const uint8_t* p, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != kUntouched)
            return false;
    return true;
}

// The pieces share no address; every byte they put in the window is the file's, and every
// other byte is untouched.
void CheckPlaced(const Loaded& r, const std::string& elf, uint32_t fileStart, uint32_t capacity)
{
    std::vector<zx::ElfPiece> pieces = zx::ElfLoadPieces(r.file);
    std::sort(pieces.begin(), pieces.end(),
              [](const zx::ElfPiece& a, const zx::ElfPiece& b) { return a.address < b.address; });
    for (size_t i = 1; i < pieces.size(); ++i)
        ZX_FUZZ_CHECK(pieces[i].address >= uint64_t{pieces[i - 1].address} + pieces[i - 1].size);

    std::vector<uint8_t> expected(capacity, kUntouched);
    std::vector<zx::DataSpan> spans;
    const uint64_t start = fileStart & 0x1FFFFFFF;
    for (const zx::ElfPiece& p : pieces) {
        ZX_FUZZ_CHECK(p.offset <= elf.size() && p.size <= elf.size() - p.offset);
        ZX_FUZZ_CHECK(uint64_t{p.address} + p.size <= uint64_t{1} << 29);
        const uint64_t from = std::max<uint64_t>(p.address, start);
        const uint64_t to = std::min<uint64_t>(uint64_t{p.address} + p.size, start + capacity);
        if (from >= to)
            continue;
        std::memcpy(expected.data() + (from - start), elf.data() + p.offset + (from - p.address), to - from);
        spans.push_back({from - start, to - start});
    }
    zx::MergeSpans(spans);
    ZX_FUZZ_CHECK(r.placed == spans);
    ZX_FUZZ_CHECK(r.result.placed ==
                  (spans.empty() ? zx::DataSpan{} : zx::DataSpan{spans.front().start, spans.back().end}));
    ZX_FUZZ_CHECK(Untouched(r.buffer.data(), kGuard));
    ZX_FUZZ_CHECK(Untouched(r.buffer.data() + kGuard + capacity, kGuard));
    ZX_FUZZ_CHECK(std::equal(expected.begin(), expected.end(), r.buffer.begin() + kGuard));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zxfuzz::CInput in(data, size);
    const uint32_t capacity = in.U16() % 8192;
    const uint32_t fileStart = in.U32();
    static std::string elf;
    in.RestInto(elf);
    static const std::string path = zxfuzz::ScratchDir() + "/in.elf";
    zxfuzz::WriteFile(path, elf);
    const auto* bytes = reinterpret_cast<const uint8_t*>(elf.data());

    static Loaded fromFile, fromMemory, again;
    fromFile.result = zx::LoadElfFile(path, Window(fromFile, fileStart, capacity), &fromFile.file);
    fromMemory.result = zx::ParseElfBytes(bytes, elf.size(), Window(fromMemory, fileStart, capacity), &fromMemory.file);
    again.result = zx::ParseElfBytes(bytes, elf.size(), Window(again, fileStart, capacity), &again.file);
    ZX_FUZZ_CHECK(SameResult(fromFile.result, fromMemory.result));
    ZX_FUZZ_CHECK(SameResult(again.result, fromMemory.result));
    for (const Loaded* other : {&fromFile, &again}) {
        ZX_FUZZ_CHECK(other->buffer == fromMemory.buffer);
        ZX_FUZZ_CHECK(other->records == fromMemory.records);
        ZX_FUZZ_CHECK(other->placed == fromMemory.placed);
    }

    const zx::CLoadResult& r = fromMemory.result;
    zx::ElfFile file;
    const zx::CLoadResult read = zx::ReadElfBytes(bytes, elf.size(), file);
    ZX_FUZZ_CHECK(read.status == r.status && read.issue.kind == r.issue.kind);
    if (!r.Ok()) {
        ZX_FUZZ_CHECK(r.status != zx::LoadStatus::SystemError);
        ZX_FUZZ_CHECK(!zx::DescribeRecordIssue(zx::ImageFormat::Elf, r.issue).empty());
        ZX_FUZZ_CHECK(Untouched(fromMemory.buffer.data(), fromMemory.buffer.size()));
        ZX_FUZZ_CHECK(fromMemory.records.empty() && fromMemory.placed.empty());
        return 0;
    }
    CheckPlaced(fromMemory, elf, fileStart, capacity);
    // The sections the reader took hold their bytes inside the file.
    for (const zx::ElfSection& s : file.sections)
        if (s.HasFileBytes())
            ZX_FUZZ_CHECK(s.offset <= elf.size() && s.size <= elf.size() - s.offset);
    return 0;
}
