// Fill against memset on a 128 MiB image, and the modified-byte test that painting makes for
// every byte shown, with and without a million typed bytes.
#include "hexwright/core/imagedocument.h"
#include "hexwright/core/memfill.h"

#include <benchmark/benchmark.h>

#include <cstring>

using namespace zx;

namespace {

constexpr uint32_t kSize = kMaxImageSize;

CImageDocument& Doc()
{
    static CImageDocument doc;
    return doc;
}

bool StoreReady()
{
    static const bool ready = [] {
        CImageDocument& doc = Doc();
        if (!doc.Reserve() || !doc.Grow(kSize))
            return false;
        doc.Clear();
        return doc.SetSize(kSize);
    }();
    return ready;
}

void BM_Memset(benchmark::State& state)
{
    if (!StoreReady())
        return state.SkipWithError("no image store");
    uint8_t v = 0;
    for (auto _ : state) {
        // The plain memset a fill is measured against, on the same memory.
        std::memset(const_cast<uint8_t*>(Doc().Image()), ++v, kSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}
BENCHMARK(BM_Memset)->Unit(benchmark::kMillisecond);

void BM_FillLong(benchmark::State& state)
{
    if (!StoreReady())
        return state.SkipWithError("no image store");
    uint32_t v = 0x11223344;
    const Endian endian = state.range(0) == 1 ? Endian::Little : Endian::Big;
    for (auto _ : state) {
        MemoryFill(Doc(), CFillRequest{0, kSize, UnitWidth::Long, endian, ++v});
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSize);
}
BENCHMARK(BM_FillLong)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A full window of rows: 64 rows of 16 bytes from the middle of the image, each byte asked
// about as painting does. With a million typed bytes, every one of the window's bytes is among them.
void BM_IsModifiedWindow(benchmark::State& state)
{
    static int64_t typed = -1;
    if (!StoreReady())
        return state.SkipWithError("no image store");
    CImageDocument& doc = Doc();
    const CEditHistory* history = &doc.History();
    if (typed != state.range(0)) {
        doc.ResetHistory();
        typed = state.range(0);
        // Spread through the image, with the window's 1024 bytes among them.
        const uint32_t window = kSize / 2;
        for (uint32_t i = 0; i < 1024 && i < typed; ++i)
            doc.Overtype(window + i, 0xFF);
        const uint32_t step = kSize / 1000000;
        for (uint32_t i = 0; static_cast<int64_t>(history->Modified().size()) < typed; ++i)
            doc.Overtype(i * step + 1, 0xFF);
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
