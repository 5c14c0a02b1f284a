#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "world/world.h"

// Towns as lists that a failing test prints plainly, and the comparison of two towns whole.

// A square that is not Empty, and a building, as a world file lists them.
struct Square {
    int32_t x, y, type;
    float rotation;
    bool operator==(const Square&) const = default;
};
struct Placed {
    int32_t x, y, type;
    bool operator==(const Placed&) const = default;
};

inline void PrintTo(const Square& s, std::ostream* out) {
    *out << "(" << s.x << ", " << s.y << ") kind " << s.type << " rot " << s.rotation;
}
inline void PrintTo(const Placed& p, std::ostream* out) { *out << "(" << p.x << ", " << p.y << ") kind " << p.type; }

inline std::vector<Square> squaresOf(const World& world) {
    std::vector<Square> squares;
    for (int32_t row = 0; row < world.rows(); ++row)
        for (int32_t col = 0; col < world.cols(); ++col) {
            const Cell cell = world.cellAt(col, row);
            if (cell.type != TileType::Empty) squares.push_back({col, row, static_cast<int32_t>(cell.type), cell.rotation});
        }
    return squares;
}

inline std::vector<Placed> buildingsOf(const World& world) {
    std::vector<Placed> placed;
    for (const Building& b : world.buildings()) placed.push_back({b.x, b.y, static_cast<int32_t>(b.type)});
    return placed;
}

inline bool sameNetwork(const PathNetwork& a, const PathNetwork& b) {
    return a.nodes == b.nodes && a.nodeAtCell == b.nodeAtCell && a.cols == b.cols;
}

// Every cell (kind, rotation, mask, place in its piece), every building in order, and the path network.
inline ::testing::AssertionResult sameWorld(const World& a, const World& b) {
    if (a.rows() != b.rows() || a.cols() != b.cols()) return ::testing::AssertionFailure() << "sizes differ";
    for (std::size_t i = 0; i < a.grid().size(); ++i)
        if (!(a.grid()[i] == b.grid()[i]))
            return ::testing::AssertionFailure() << "cells differ at (" << i % a.cols() << ", " << i / a.cols() << ")";
    if (a.buildings() != b.buildings()) return ::testing::AssertionFailure() << "buildings differ";
    if (!sameNetwork(a.pathNetwork(), b.pathNetwork())) return ::testing::AssertionFailure() << "path networks differ";
    return ::testing::AssertionSuccess();
}
