#pragma once

#include <string>

#include "world/world.h"

// The grid's invariants: every square of a piece names an origin inside the grid whose piece covers
// it, pieces agree on kind and rotation and lie wholly inside the grid, only origins carry a mask,
// and free squares are default cells. Returns what is broken where, or an empty text.
inline std::string gridInvariantBreak(const World& world) {
    const auto where = [](int32_t col, int32_t row) {
        return " at (" + std::to_string(col) + ", " + std::to_string(row) + ")";
    };
    if (world.grid().size() != static_cast<std::size_t>(world.rows()) * static_cast<std::size_t>(world.cols()))
        return "grid size differs from rows x cols";
    for (int32_t row = 0; row < world.rows(); ++row) {
        for (int32_t col = 0; col < world.cols(); ++col) {
            const Cell cell = world.cellAt(col, row);
            if (cell.type == TileType::Empty) {
                if (!(cell == Cell{})) return "free square not default" + where(col, row);
                continue;
            }
            const int32_t originCol = col + cell.originDx;
            const int32_t originRow = row + cell.originDy;
            if (cell.isOrigin != (cell.originDx == 0 && cell.originDy == 0))
                return "origin flag disagrees with offsets" + where(col, row);
            if (!world.inGrid(originCol, originRow)) return "origin outside the grid" + where(col, row);
            const Cell origin = world.cellAt(originCol, originRow);
            const int n = tileFootprint(origin.type);
            if (!origin.isOrigin || origin.type != cell.type || origin.rotation != cell.rotation ||
                -cell.originDx >= n || -cell.originDy >= n)
                return "square does not belong to its origin" + where(col, row);
            if (originCol + n > world.cols() || originRow + n > world.rows())
                return "piece leaves the grid" + where(col, row);
            if (!cell.isOrigin && cell.mask != 0) return "mask on a non-origin square" + where(col, row);
        }
    }
    // Every origin's block is wholly its own.
    for (int32_t row = 0; row < world.rows(); ++row) {
        for (int32_t col = 0; col < world.cols(); ++col) {
            const Cell origin = world.cellAt(col, row);
            if (origin.type == TileType::Empty || !origin.isOrigin) continue;
            const int n = tileFootprint(origin.type);
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) {
                    const Cell square = world.cellAt(col + j, row + i);
                    if (square.originDx != -j || square.originDy != -i || square.type != origin.type)
                        return "piece is broken" + where(col, row);
                }
        }
    }
    return {};
}
