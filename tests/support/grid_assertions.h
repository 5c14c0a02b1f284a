/*
 * Helpers for GoogleTest: cells print as readable text, and gridIsConsistent turns
 * gridInvariantBreak's text into an assertion, where an empty text is success and any other text
 * is the failure message.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "support/grid_invariants.h"

// Cells as text in failure messages.
inline void PrintTo(const Cell& cell, std::ostream* out) {
    *out << "{type " << static_cast<int32_t>(cell.type) << ", mask " << int{cell.mask} << ", rotation " << cell.rotation
         << (cell.isOrigin ? ", origin" : "") << ", offset " << int{cell.originDx} << " " << int{cell.originDy} << "}";
}

inline ::testing::AssertionResult gridIsConsistent(const World& world) {
    const std::string problem = gridInvariantBreak(world);
    if (problem.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << problem;
}
