#include "benchmark_targets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {
// The benchmark's own name, without the settings that Google Benchmark appends to it.
std::string nameWithoutRepeats(const std::string& name) {
    std::size_t end = name.size();
    for (const char* setting : {"/min_time:", "/repeats:", "/iterations:", "/real_time", "/manual_time"})
        end = std::min(end, name.find(setting));
    return name.substr(0, end);
}

// Keeps, while printing as usual, the median real time in microseconds of every benchmark and the
// median of each of its counters: the median aggregate of a repeated benchmark, or the one run of a
// benchmark run once. A benchmark that stopped with an error keeps nothing.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double microseconds = 0.0;
        std::map<std::string, double> counters;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            const std::string name = nameWithoutRepeats(run.run_name.str());
            if (run.error_occurred) {
                failed[name] = run.error_message;
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !single) continue;
            Figures& figures = medians[name];
            figures.microseconds = run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [counter, value] : run.counters) figures.counters[counter] = value.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Figures> medians;
    std::map<std::string, std::string> failed;
};
}  // namespace

int runBenchmarksWithTargets(int argc, char** argv, const std::vector<BenchmarkTarget>& targets) {
    // Listing the benchmarks runs none: there is nothing to print against the targets.
    bool listOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        listOnly |= argument == "--benchmark_list_tests" || argument == "--benchmark_list_tests=true";
    }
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
    if (listOnly) return 0;

    int status = 0;
    std::printf("\n%-66s %14s %10s  %s\n", "Target", "figure", "limit", "");
    for (const BenchmarkTarget& target : targets) {
        const auto measured = collector.medians.find(target.measured);
        const auto reference = collector.medians.find(target.reference);
        const bool counterMissing =
            !target.counter.empty() &&
            (measured == collector.medians.end() || !measured->second.counters.contains(target.counter));
        if (measured == collector.medians.end() || counterMissing ||
            (!target.reference.empty() && reference == collector.medians.end())) {
            const auto failure = collector.failed.find(target.measured);
            std::printf("%-66s %14s %10s  NOT RUN%s%s\n", target.description.c_str(), "-", "-",
                        failure == collector.failed.end() ? "" : ": ",
                        failure == collector.failed.end() ? "" : failure->second.c_str());
            status = 1;
            continue;
        }
        double figure = 0.0;
        bool isRatio = true;
        if (!target.counter.empty()) {
            figure = measured->second.counters.at(target.counter);
        } else if (!target.reference.empty()) {
            figure = measured->second.microseconds / reference->second.microseconds;
        } else {
            figure = measured->second.microseconds;
            isRatio = false;
        }
        if (target.limit <= 0.0) {
            std::printf("%-66s %13.3f%s %10s  (for comparison)\n", target.description.c_str(), figure,
                        isRatio ? "x" : "us", "");
        } else if (!isRatio) {
            std::printf("%-66s %11.1f us %7.1f us  %s\n", target.description.c_str(), figure, target.limit,
                        figure <= target.limit ? "met" : "MISSED");
        } else {
            std::printf("%-66s %13.3fx %9.2fx  %s\n", target.description.c_str(), figure, target.limit,
                        figure <= target.limit ? "met" : "MISSED");
        }
    }
    return status;
}
