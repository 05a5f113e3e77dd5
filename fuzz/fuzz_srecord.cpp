// The S-record reader with a random window capacity and File Start. Beyond not crashing:
// nothing is written outside the window, nothing inside it outside the reported span, and a
// larger window gives the same records and the same bytes where the two windows overlap.
// The text is read in memory: a file of fuzzing size is one chunk of the file reader, whose
// line loop is the same, and its fresh chunk buffer of a megabyte cost nine tenths of the time.

#include "common/srecord.h"
#include "fuzz/fuzzsupport.h"

#include <cstring>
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

// Nothing outside the reported span is written: the guards, and the window before and after it.
void CheckWindow(const Loaded& r, uint32_t capacity)
{
    for (const zx::DataSpan& s : r.list)
        ZX_FUZZ_CHECK(!s.empty());
    const uint8_t* p = r.buffer.data();
    if (r.placed.empty()) {
        ZX_FUZZ_CHECK(zxfuzz::AllBytes(p, r.buffer.size(), kUntouched));
        return;
    }
    ZX_FUZZ_CHECK(r.placed.end <= capacity);
    const size_t low = kGuard + r.placed.start, high = kGuard + r.placed.end;
    ZX_FUZZ_CHECK(zxfuzz::AllBytes(p, low, kUntouched));
    ZX_FUZZ_CHECK(zxfuzz::AllBytes(p + high, r.buffer.size() - high, kUntouched));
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
        ZX_FUZZ_CHECK(std::memcmp(small.buffer.data() + kGuard, large.buffer.data() + kGuard, capacity) == 0);
    }
    return 0;
}
