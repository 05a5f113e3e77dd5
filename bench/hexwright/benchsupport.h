#pragma once
// What the Google Benchmark runs of Hexwright's core share: every measurement repeated (7 times
// unless --benchmark_repetitions says otherwise) with the repetitions of all of them
// interleaved, only the aggregates reported, and the medians kept for a table of ratios; and
// the bytes they run over.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zxbench {

// n bytes (a multiple of 8) of a fixed pseudo-random sequence: every value, no run that a
// search could skip over, as a built image holds them.
inline std::vector<uint8_t> PseudoRandomBytes(size_t n)
{
    std::vector<uint8_t> b(n);
    uint64_t x = 0x9E3779B97F4A7C15ull;
    for (size_t i = 0; i + 8 <= n; i += 8) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        std::memcpy(&b[i], &x, 8);
    }
    return b;
}

// Keeps the median of every measurement for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    struct Median {
        double seconds = 0;      // wall time per iteration
        double cpuSeconds = 0;   // the process's processor time per iteration
    };
    std::map<std::string, Median> medians;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median" && !r.error_occurred) {
                Median& m = medians[r.run_name.function_name];
                m.seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
                m.cpuSeconds = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            }
        ConsoleReporter::ReportRuns(runs);
    }
    bool Has(const std::string& name) const { return medians.count(name) && medians.at(name).seconds > 0; }

    // Wall time is what the user waits for; on a machine shared with other work the processor
    // time shows what the code itself costs, so both are printed.
    static void PrintHeader()
    {
        std::printf("%-42s %8s %8s %6s   %8s %8s %6s   %s\n", "", "peer ms", "ours ms", "ratio", "peer cpu", "ours cpu",
                    "ratio", "target");
    }
    void PrintRatio(const std::string& label, const std::string& ours, const std::string& peer,
                    const char* target) const
    {
        if (!Has(ours) || !Has(peer))
            return;
        const Median &o = medians.at(ours), &p = medians.at(peer);
        std::printf("%-42s %8.1f %8.1f %6.2f   %8.1f %8.1f %6.2f   %s\n", label.c_str(), p.seconds * 1e3,
                    o.seconds * 1e3, o.seconds / p.seconds, p.cpuSeconds * 1e3, o.cpuSeconds * 1e3,
                    o.cpuSeconds / p.cpuSeconds, target);
    }
};

// Registers the benchmarks and runs them into the reporter, repetitions interleaved and
// medians only unless the command line says otherwise. False on an argument it does not know.
inline bool RunInterleaved(int argc, char** argv, const std::function<void()>& registerAll, MedianReporter& reporter)
{
    std::vector<char*> args(argv, argv + argc);
    std::string reps = "--benchmark_repetitions=7", interleave = "--benchmark_enable_random_interleaving=true",
                only = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {reps.data(), interleave.data(), only.data()});
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return false;
    registerAll();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

} // namespace zxbench
