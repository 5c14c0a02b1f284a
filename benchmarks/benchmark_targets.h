#pragma once

#include <string>
#include <utility>
#include <vector>

// A figure that a benchmark run must meet: the median time of one benchmark, either on its own
// (at most `limit` microseconds) or against another benchmark of the same run (at most `limit` times
// its median); or, when `counter` is named, the median of that counter of one benchmark (at most
// `limit`, a ratio the benchmark worked out itself). A limit of 0 prints the figure for comparison only.
struct BenchmarkTarget {
    BenchmarkTarget(std::string description, std::string measured, std::string reference, double limit,
                    std::string counter = {})
        : description(std::move(description)),
          measured(std::move(measured)),
          reference(std::move(reference)),
          limit(limit),
          counter(std::move(counter)) {}

    std::string description;
    std::string measured;   // benchmark name
    std::string reference;  // benchmark name; empty for an absolute limit or a counter
    double limit = 0.0;
    std::string counter;    // empty for a time
};

// Runs the registered benchmarks and then prints every target with its figure. Returns the process
// status: 0 when every target's benchmarks ran (also when a target is missed: the figures are for
// people, no timing decides a test), 1 when a target names a benchmark that did not run or failed.
int runBenchmarksWithTargets(int argc, char** argv, const std::vector<BenchmarkTarget>& targets);
