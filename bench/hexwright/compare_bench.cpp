// The image comparison over two 128 MiB images against memcmp over the same two buffers:
// equal images (the case every compare of a good flash meets), 100,000 scattered differing
// bytes, and Hexwright's worst layout of data, every other 64-byte block marked, as one
// segment per block. The repetitions of all of them are interleaved and the medians compared.
#include "bench/hexwright/benchsupport.h"
#include "hexwright/core/imagecompare.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace zx;

namespace {

constexpr size_t kSize = size_t{128} << 20;
constexpr size_t kScattered = 100000;

struct Buffers {
    std::vector<uint8_t> built = zxbench::PseudoRandomBytes(kSize);
    std::vector<uint8_t> same = built;        // an allocation of its own: two images, as the editor holds them
    std::vector<uint8_t> scattered = built;   // kScattered bytes with one bit cleared, evenly apart

    Buffers()
    {
        for (size_t k = 0; k < kScattered; ++k) {
            uint8_t& b = scattered[k * (kSize / kScattered)];
            b = b ? static_cast<uint8_t>(b & (b - 1)) : 1;
        }
    }
};

const Buffers& Images()
{
    static const Buffers buffers;
    return buffers;
}

std::vector<ImageSegment> Whole(const std::vector<uint8_t>& bytes)
{
    return {ImageSegment{0, bytes.size(), bytes.data()}};
}

std::vector<ImageSegment> EveryOtherBlock(const std::vector<uint8_t>& bytes)
{
    std::vector<ImageSegment> list;
    for (size_t at = 0; at < bytes.size(); at += 128)
        list.push_back({at, 64, bytes.data() + at});
    return list;
}

void RegisterAll()
{
    const Buffers& im = Images();
    const auto compare = [](const char* name, std::vector<ImageSegment> a, std::vector<ImageSegment> b,
                            size_t expected) {
        benchmark::RegisterBenchmark(name, [a, b, expected](benchmark::State& st) {
            for (auto _ : st) {
                std::vector<DiffRange> found = DiffImages(a, b);
                if (found.size() != expected)
                    st.SkipWithError("unexpected number of ranges");
                benchmark::DoNotOptimize(found);
            }
            st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * kSize));
        });
    };
    compare("compare/equal", Whole(im.built), Whole(im.same), 0);
    compare("compare/100000 scattered", Whole(im.built), Whole(im.scattered), kScattered);
    compare("compare/every other block", EveryOtherBlock(im.built), EveryOtherBlock(im.same), 0);
    benchmark::RegisterBenchmark("memcmp/equal", [&im](benchmark::State& st) {
        for (auto _ : st) {
            int r = std::memcmp(im.built.data(), im.same.data(), kSize);
            if (r != 0)
                st.SkipWithError("the buffers differ");
            benchmark::DoNotOptimize(r);
        }
        st.SetBytesProcessed(static_cast<int64_t>(st.iterations() * kSize));
    });
}

} // namespace

int main(int argc, char** argv)
{
    zxbench::MedianReporter reporter;
    if (!zxbench::RunInterleaved(argc, argv, RegisterAll, reporter))
        return 1;
    std::printf("\nMedians over two images of %zu MiB, repetitions interleaved; the peer is memcmp over the "
                "two equal buffers\n",
                kSize >> 20);
    zxbench::MedianReporter::PrintHeader();
    reporter.PrintRatio("equal images", "compare/equal", "memcmp/equal", "<= 2");
    reporter.PrintRatio("100,000 scattered differing bytes", "compare/100000 scattered", "memcmp/equal", "<= 2");
    reporter.PrintRatio("every other 64-byte block holding data", "compare/every other block", "memcmp/equal",
                        "(half the bytes)");
    return 0;
}
