#pragma once

#include <string>
#include <vector>

// A figure that a benchmark run must meet: the median time of one benchmark, either on its own
// (at most `limit` microseconds) or against another benchmark of the same run (at most `limit` times
// its median). A limit of 0 prints the figure for comparison only.
struct BenchmarkTarget {
    std::string description;
    std::string measured;   // benchmark name
    std::string reference;  // benchmark name; empty for an absolute limit
    double limit = 0.0;
};

// Runs the registered benchmarks (each with repetitions, reporting medians) and then prints every
// target with its figure. Returns the process status: 0, also when a target is missed (the figures
// are for people; no timing decides a test).
int runBenchmarksWithTargets(int argc, char** argv, const std::vector<BenchmarkTarget>& targets);
