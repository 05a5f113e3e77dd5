// The S-record reader with a random window capacity and File Start. Beyond not crashing:
// nothing is written outside the window, nothing inside it outside the reported span, and a
// larger window gives the same records and the same bytes where the two windows overlap.
// The text is read in memory: a file of fuzzing size is one chunk of the file reader, whose
// line loop is the same, and its fresh chunk buffer of a megabyte cost nine tenths of the time.

#include "common/srecord.h"
#include "fuzz/fuzzsupport.h"

#include <vector>

namespace {

constexpr size_t kGuard = 32;
constexpr uint8_t kUntouched = 0xA5;

struct Loaded {
    zx::LoadStatus result = zx::LoadStatus::Ok;
    zx::DataSpan placed;
    std::vector<zx::DataSpan> list;
    std::vector<uint8_t> buffer;   // guard, window, guard
};

// Into r, whose buffers are kept from one input to the next.
void Load(const std::string& text, uint32_t fileStart, uint32_t capacity, Loaded& r)
{
    r.buffer.assign(capacity + 2 * kGuard, kUntouched);
    r.list.clear();
    CMotoSFile file;
    const zx::CLoadResult result =
        file.ParseText(text.data(), text.size(), zx::LoadWindow{r.buffer.data() + kGuard, capacity, fileStart, &r.list});
    r.result = result.status;
    r.placed = result.placed;
}

void CheckWindow(const Loaded& r, uint32_t capacity)
{
    for (const zx::DataSpan& s : r.list)
        ZX_FUZZ_CHECK(!s.empty());
    for (size_t i = 0; i < r.buffer.size(); ++i) {
        const bool inWindow = i >= kGuard && i < kGuard + capacity;
        if (!inWindow || !r.placed.contains(i - kGuard))
            ZX_FUZZ_CHECK(r.buffer[i] == kUntouched);
    }
    ZX_FUZZ_CHECK(r.placed.end <= capacity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    zxfuzz::CInput in(data, size);
    const uint32_t capacity = in.U16() % 4096;
    const uint32_t extra = 1 + in.U8();
    const uint32_t fileStart = in.U32();
    const std::string text = in.Rest();

    static Loaded small, large;
    Load(text, fileStart, capacity, small);
    CheckWindow(small, capacity);
    Load(text, fileStart, capacity + extra, large);
    CheckWindow(large, capacity + extra);
    // Records beyond the small window are checked only by the large one, so only a damaged
    // record can tell the two loads apart.
    if (small.result == zx::LoadStatus::Checksum)
        ZX_FUZZ_CHECK(large.result == zx::LoadStatus::Checksum);
    if (small.result == zx::LoadStatus::Ok && large.result == zx::LoadStatus::Ok) {
        ZX_FUZZ_CHECK(small.list == large.list);
        for (uint32_t i = 0; i < capacity; ++i)
            ZX_FUZZ_CHECK(small.buffer[kGuard + i] == large.buffer[kGuard + i]);
    }
    return 0;
}
