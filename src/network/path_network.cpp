#include <array>
#include <cstddef>

#include "world/world.h"

namespace {
struct Step {
    int32_t dc;
    int32_t dr;
};

// The order in which directions are always tried: East, South, West, North.
constexpr std::array<Step, 4> Directions{{{1, 0}, {0, 1}, {-1, 0}, {0, -1}}};

std::size_t cellKey(int32_t col, int32_t row, int32_t cols) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + static_cast<std::size_t>(col);
}

// Squares outside the grid are never path squares.
bool isPath(const World& world, int32_t col, int32_t row) {
    return world.inGrid(col, row) && world.grid[cellKey(col, row, world.cols)].type == TileType::Path;
}
}  // namespace

int World::pathNeighbourCount(int32_t col, int32_t row) const {
    int count = 0;
    for (const Step d : Directions)
        if (isPath(*this, col + d.dc, row + d.dr)) ++count;
    return count;
}

void World::rebuildPathNetwork() {
    PathNetwork& network = pathNetwork;
    network.nodes.clear();
    network.cols = cols;
    network.nodeAtCell.assign(grid.size(), -1);

    // Nodes, row by row: every path square except those a run passes straight through.
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < cols; ++col) {
            if (grid[cellKey(col, row, cols)].type != TileType::Path) continue;
            const bool straightThrough =
                pathNeighbourCount(col, row) == 2 &&
                ((isPath(*this, col - 1, row) && isPath(*this, col + 1, row)) ||
                 (isPath(*this, col, row - 1) && isPath(*this, col, row + 1)));
            if (straightThrough) continue;
            network.nodeAtCell[cellKey(col, row, cols)] = static_cast<int32_t>(network.nodes.size());
            network.nodes.push_back(PathNode{col, row, {}});
        }
    }

    // Edges: from each node, walk every run leaving it to the node at its other end. Each run is
    // walked once from each end, so the pass is linear in the number of squares.
    for (PathNode& node : network.nodes) {
        for (const Step d : Directions) {
            int32_t col = node.col + d.dc;
            int32_t row = node.row + d.dr;
            if (!isPath(*this, col, row)) continue;
            int32_t previousCol = node.col;
            int32_t previousRow = node.row;
            int32_t steps = 1;
            while (true) {
                const int32_t target = network.nodeAtCell[cellKey(col, row, cols)];
                if (target >= 0) {
                    node.edges.push_back(PathEdge{target, steps + 1});
                    break;
                }
                // A square that is no node has two path neighbours, opposite each other, so this
                // goes straight on; the search keeps the walk safe whatever the grid holds.
                bool moved = false;
                for (const Step next : Directions) {
                    const int32_t nextCol = col + next.dc;
                    const int32_t nextRow = row + next.dr;
                    if ((nextCol == previousCol && nextRow == previousRow) || !isPath(*this, nextCol, nextRow))
                        continue;
                    previousCol = col;
                    previousRow = row;
                    col = nextCol;
                    row = nextRow;
                    ++steps;
                    moved = true;
                    break;
                }
                if (!moved) break;
            }
        }
    }
}
