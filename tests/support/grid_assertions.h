#pragma once

#include <gtest/gtest.h>

#include "support/grid_invariants.h"

inline ::testing::AssertionResult gridIsConsistent(const World& world) {
    const std::string problem = gridInvariantBreak(world);
    if (problem.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problem;
}
