// S-record writer and reader speed.
//   bench_srecord                         Google Benchmark: format and parse 4 MiB in memory
//   bench_srecord write IN.bin OUT.mot    write a binary image as S3 records (whole-process timing)
//   bench_srecord read IN.mot OUT.bin CAPACITY   load S-records into a window, with a record
//                                         list, and write the bytes read to OUT.bin
// bench/srecord_vs_objcopy.sh times the two command forms against objcopy in one run.
#include "bench/placedbytes.h"
#include "common/srecord.h"
#include "common/platform/oserror.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> RandomBytes(size_t n)
{
    std::mt19937 rng(1);
    std::vector<uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<uint8_t>(rng());
    return v;
}

std::string TempPath(const char* name)
{
    const char* tmp = std::getenv("TMPDIR");
    return std::string(tmp ? tmp : "/tmp") + "/" + name + "-" + std::to_string(std::random_device()());
}

void BM_WriteFile(benchmark::State& state)
{
    auto data = RandomBytes(4u << 20);
    std::string path = TempPath("zx-bench-write.mot");
    for (auto _ : state) {
        if (MotoSWriteFile(path, 0, data.data(), static_cast<uint32_t>(data.size())) != 0)
            state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_WriteFile)->Unit(benchmark::kMillisecond);

void BM_Load(benchmark::State& state)
{
    auto data = RandomBytes(4u << 20);
    std::string path = TempPath("zx-bench-read.mot");
    MotoSWriteFile(path, 0, data.data(), static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> window(data.size());
    for (auto _ : state) {
        std::vector<zx::DataSpan> list;
        CMotoSFile file;
        if (!file.Load(path, zx::LoadWindow{window.data(), static_cast<uint32_t>(window.size()), 0, &list}).Ok())
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
    std::remove(path.c_str());
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

int WriteCommand(const char* in, const char* out)
{
    std::vector<uint8_t> data;
    if (FILE* f = std::fopen(in, "rb")) {
        std::fseek(f, 0, SEEK_END);
        data.resize(static_cast<size_t>(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        size_t got = std::fread(data.data(), 1, data.size(), f);
        std::fclose(f);
        data.resize(got);
    }
    uint32_t err = MotoSWriteFile(out, 0, data.data(), static_cast<uint32_t>(data.size()));
    if (err) {
        std::fprintf(stderr, "write failed: %s\n", zx::ErrorText(err).c_str());
        return 1;
    }
    return 0;
}

// Reads the S-records into a window of the given size and writes the bytes read out as a
// binary file, as objcopy -O binary does, so both sides end with the same file.
int ReadCommand(const char* in, const char* out, const char* capacityText)
{
    uint32_t capacity = static_cast<uint32_t>(std::strtoul(capacityText, nullptr, 0));
    std::vector<uint8_t> window(capacity, 0xFF);
    std::vector<zx::DataSpan> list;
    CMotoSFile file;
    const zx::CLoadResult r = file.Load(in, zx::LoadWindow{window.data(), capacity, 0, &list});
    if (!r.Ok()) {
        std::fprintf(stderr, "load failed: status %d, error %u, line %u\n", static_cast<int>(r.status), r.error,
                     r.line);
        return 1;
    }
    const size_t used = r.placed.end;
    return WritePlacedBytes(out, window, used);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "write") == 0)
        return WriteCommand(argv[2], argv[3]);
    if (argc == 5 && std::strcmp(argv[1], "read") == 0)
        return ReadCommand(argv[2], argv[3], argv[4]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
