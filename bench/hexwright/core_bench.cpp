// Fill against memset on a 128 MiB image, and the modified-byte test that painting makes for
// every byte shown, with and without a million typed bytes.
#include "hexwright/core/edithistory.h"
#include "hexwright/core/memfill.h"
#include "hexwright/core/imagestore.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace zx;

namespace {

constexpr uint32_t kSize = kMaxImageSize;

bool StoreReady()
{
    static const bool ready = [] {
        CDataRange range;
        if (!ReserveImage() || !GrowImage(kSize))
            return false;
        ClearImage(range);
        return true;
    }();
    return ready;
}

void BM_Memset(benchmark::State& state)
{
    if (!StoreReady())
        return state.SkipWithError("no image store");
    uint8_t v = 0;
    for (auto _ : state) {
        std::memset(g_pImage, ++v, kSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}
BENCHMARK(BM_Memset)->Unit(benchmark::kMillisecond);

void BM_FillLong(benchmark::State& state)
{
    if (!StoreReady())
        return state.SkipWithError("no image store");
    CDataRange range;
    CEditHistory history(range);
    uint32_t v = 0x11223344;
    for (auto _ : state) {
        MemoryFill(range, history, 0, kSize, CFillRequest{0, kSize, 2, static_cast<int32_t>(state.range(0)), ++v});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}
BENCHMARK(BM_FillLong)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A full window of rows: 64 rows of 16 bytes from the middle of the image, each byte asked
// about as painting does. With a million typed bytes, every one of the window's bytes is among them.
void BM_IsModifiedWindow(benchmark::State& state)
{
    static CDataRange range;
    static CEditHistory* history = nullptr;
    static int64_t typed = -1;
    if (!StoreReady())
        return state.SkipWithError("no image store");
    if (typed != state.range(0)) {
        delete history;
        history = new CEditHistory(range);
        typed = state.range(0);
        // Spread through the image, with the window's 1024 bytes among them.
        const uint32_t window = kSize / 2;
        for (uint32_t i = 0; i < 1024 && i < typed; ++i)
            history->RecordEdit(window + i, 0xFF);
        const uint32_t step = kSize / 1000000;
        for (uint32_t i = 0; static_cast<int64_t>(history->Modified().size()) < typed; ++i)
            history->RecordEdit(i * step + 1, 0xFF);
    }
    const uint32_t top = kSize / 2;
    for (auto _ : state) {
        unsigned red = 0;
        for (uint32_t o = top; o < top + 64 * 16; ++o)
            red += history->IsModified(o);
        benchmark::DoNotOptimize(red);
    }
}
BENCHMARK(BM_IsModifiedWindow)->Arg(0)->Arg(1000000);

} // namespace

BENCHMARK_MAIN();
