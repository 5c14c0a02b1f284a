#include "benchmark_targets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {
// The benchmark's own name, without the settings that Google Benchmark appends to it.
std::string nameWithoutRepeats(const std::string& name) {
    std::size_t end = name.size();
    for (const char* setting : {"/min_time:", "/repeats:"}) end = std::min(end, name.find(setting));
    return name.substr(0, end);
}

// Keeps the median real time, in microseconds, of every benchmark while printing as usual.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians[nameWithoutRepeats(run.run_name.str())] =
                    run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};
}  // namespace

int runBenchmarksWithTargets(int argc, char** argv, const std::vector<BenchmarkTarget>& targets) {
    // Repetitions of different benchmarks interleaved at random, so that a slow spell of the machine
    // does not land on one side of a ratio only. Flags given on the command line come later and win.
    std::vector<char*> arguments(argv, argv + argc);
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    arguments.insert(arguments.begin() + 1, interleave);
    argc = static_cast<int>(arguments.size());
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    std::printf("\n%-62s %14s %10s  %s\n", "Target", "figure", "limit", "");
    for (const BenchmarkTarget& target : targets) {
        const auto measured = collector.medians.find(target.measured);
        const auto reference = collector.medians.find(target.reference);
        if (measured == collector.medians.end() || (!target.reference.empty() && reference == collector.medians.end())) {
            std::printf("%-62s %14s %10s  (not run)\n", target.description.c_str(), "-", "-");
            continue;
        }
        if (target.limit <= 0.0) {
            const double ratio = target.reference.empty() ? measured->second : measured->second / reference->second;
            std::printf("%-62s %13.3f%s %10s  (for comparison)\n", target.description.c_str(), ratio,
                        target.reference.empty() ? "us" : "x", "");
        } else if (target.reference.empty()) {
            std::printf("%-62s %11.1f us %7.1f us  %s\n", target.description.c_str(), measured->second, target.limit,
                        measured->second <= target.limit ? "met" : "MISSED");
        } else {
            const double ratio = measured->second / reference->second;
            std::printf("%-62s %13.3fx %9.2fx  %s\n", target.description.c_str(), ratio, target.limit,
                        ratio <= target.limit ? "met" : "MISSED");
        }
    }
    return 0;
}
