#include "world/world.h"

int World::pathNeighbourCount(int32_t col, int32_t row) const {
    const auto isPath = [this](int32_t c, int32_t r) { return inGrid(c, r) && cell(c, r).type == TileType::Path; };
    return isPath(col + 1, row) + isPath(col, row + 1) + isPath(col - 1, row) + isPath(col, row - 1);
}

void World::settleNetwork() {
    if (!networkStale_ || batchDepth_.value > 0) return;
    rebuildPathNetwork();
}

void World::rebuildPathNetwork() {
    // Sizes and storage in locals: byte stores may alias anything, so the members would be read again
    // after each one, and the compare loop would not become vector compares.
    const int32_t rowCount = rows_;
    const int32_t colCount = cols_;
    const Cell* const cells = grid_.data();
    pathSquares_.reset(rowCount, colCount);
    uint8_t* const flags = pathSquares_.rowFlags();
    for (int32_t row = 0; row < rowCount; ++row) {
        const Cell* const squares = cells + static_cast<std::size_t>(row) * static_cast<std::size_t>(colCount);
        for (int32_t col = 0; col < colCount; ++col) flags[col] = squares[col].type == TileType::Path;
        pathSquares_.setRow(row);
    }
    buildPathNetwork(pathNetwork_, pathSquares_);
    networkStale_ = false;
    ++networkBuilds_;
}
