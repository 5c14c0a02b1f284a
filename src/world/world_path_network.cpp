#include "world/world.h"

int World::pathNeighbourCount(int32_t col, int32_t row) const {
    const auto isPath = [this](int32_t c, int32_t r) { return inGrid(c, r) && cell(c, r).type == TileType::Path; };
    return isPath(col + 1, row) + isPath(col, row + 1) + isPath(col - 1, row) + isPath(col, row - 1);
}

void World::rebuildPathNetwork() {
    pathSquares_.reset(rows, cols);
    for (int32_t row = 0; row < rows; ++row) {
        uint8_t* const flags = pathSquares_.rowFlags();
        const Cell* const squares = grid_.data() + indexOf(0, row);
        for (int32_t col = 0; col < cols; ++col) flags[col] = squares[col].type == TileType::Path;
        pathSquares_.setRow(row);
    }
    buildPathNetwork(pathNetwork, pathSquares_);
}
