// Find and checksums over a 128 MiB image against their peers on the same buffer: find with no
// match against memmem, CRC-32 against zlib's crc32 called directly, and the throughput of every
// other algorithm. Each measurement is repeated (7 times unless --benchmark_repetitions says
// otherwise) with the repetitions of all of them interleaved, and the medians are compared.
#include "bench/hexwright/benchsupport.h"
#include "hexwright/core/checksum.h"
#include "hexwright/core/imagefind.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace zx;

namespace {

constexpr size_t kSize = size_t{128} << 20;

// Bytes of a fixed pseudo-random sequence: every value, no run that a search could skip over.
const std::vector<uint8_t>& Buffer()
{
    static const std::vector<uint8_t> buffer = zxbench::PseudoRandomBytes(kSize);
    return buffer;
}

// An image as erased flash holds it: FF everywhere.
const std::vector<uint8_t>& Erased()
{
    static const std::vector<uint8_t> erased(kSize, 0xFF);
    return erased;
}

// Patterns found nowhere in their buffer (the bench checks), with memmem's needle for each:
// the same bytes, a wildcard given as 00.
struct FindCase {
    const char* name;
    const char* hex;
    bool erased;   // searched in the erased image instead of the random bytes
};
const FindCase kFindCases[] = {
    {"8 bytes", "12 34 56 78 9A BC DE F0", false},
    {"wildcard inside", "12 34 ?? 56 78 9A", false},
    {"4 bytes", "DE AD BE EF", false},
    {"erased, FF FF FF ?? 12", "FF FF FF ?? 12", true},
};

void RegisterAll()
{
    const std::span<const uint8_t> image(Buffer());
    for (const FindCase& c : kFindCases) {
        const std::span<const uint8_t> searched(c.erased ? Erased() : Buffer());
        const FindPattern pattern = ParseHexPattern(c.hex).pattern;
        const std::vector<uint8_t> needle = pattern.bytes;
        benchmark::RegisterBenchmark((std::string("find/") + c.name).c_str(), [searched, pattern](benchmark::State& st) {
            for (auto _ : st) {
                auto hit = FindInImage(searched, 0, pattern, 0, FindDirection::Forward, false);
                if (hit)
                    st.SkipWithError("the pattern is in the buffer");
                benchmark::DoNotOptimize(hit);
            }
            st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * searched.size()));
        });
        benchmark::RegisterBenchmark((std::string("memmem/") + c.name).c_str(), [searched, needle](benchmark::State& st) {
            for (auto _ : st) {
                const void* hit = ::memmem(searched.data(), searched.size(), needle.data(), needle.size());
                if (hit)
                    st.SkipWithError("the needle is in the buffer");
                benchmark::DoNotOptimize(hit);
            }
            st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * searched.size()));
        });
    }
    benchmark::RegisterBenchmark("zlib crc32", [image](benchmark::State& st) {
        for (auto _ : st) {
            uLong crc = crc32(0, image.data(), static_cast<uInt>(image.size()));
            benchmark::DoNotOptimize(crc);
        }
        st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * image.size()));
    });
    for (const ChecksumInfo& info : ChecksumAlgorithms()) {
        const ChecksumAlgo algo = info.algo;
        benchmark::RegisterBenchmark((std::string("sum/") + info.optionName).c_str(), [image, algo](benchmark::State& st) {
            for (auto _ : st) {
                uint32_t v = ComputeChecksum(algo, image, Endian::Big);
                benchmark::DoNotOptimize(v);
            }
            st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * image.size()));
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    zxbench::MedianReporter reporter;
    if (!zxbench::RunInterleaved(argc, argv, RegisterAll, reporter))
        return 1;
    const auto& m = reporter.medians;
    const auto ratio = [&reporter](const std::string& label, const std::string& ours, const std::string& peer,
                                   const char* target) { reporter.PrintRatio(label, ours, peer, target); };
    std::printf("\nMedians over %zu MiB, repetitions interleaved\n", kSize >> 20);
    zxbench::MedianReporter::PrintHeader();
    for (const FindCase& c : kFindCases)
        ratio("find, no match: " + std::string(c.name), std::string("find/") + c.name, std::string("memmem/") + c.name,
              "<= 2");
    ratio("CRC-32 against zlib's crc32", "sum/crc32", "zlib crc32", "<= 1.2");
    std::printf("\n%-42s %8s %8s   %s\n", "", "GB/s", "cpu GB/s", "target");
    for (const ChecksumInfo& info : ChecksumAlgorithms()) {
        const std::string name = std::string("sum/") + info.optionName;
        if (reporter.Has(name))
            std::printf("%-42s %8.2f %8.2f   >= 1\n", info.displayName, kSize / m.at(name).seconds / 1e9,
                        kSize / m.at(name).cpuSeconds / 1e9);
    }
    return 0;
}
