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
    network.cols = cols;
    network.nodeAtCell.resize(grid.size());
    const auto pathAt = [this](std::size_t key) { return grid[key].type == TileType::Path; };

    // Nodes, row by row: every path square except those a run passes straight through. Node records
    // of the last rebuild are reused so that their edge arrays keep their storage.
    std::size_t nodeCount = 0;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < cols; ++col) {
            const std::size_t key = cellKey(col, row, cols);
            network.nodeAtCell[key] = -1;
            if (!pathAt(key)) continue;
            const bool east = col + 1 < cols && pathAt(key + 1);
            const bool south = row + 1 < rows && pathAt(key + cols);
            const bool west = col > 0 && pathAt(key - 1);
            const bool north = row > 0 && pathAt(key - cols);
            const bool straightThrough = (east && west && !north && !south) || (north && south && !east && !west);
            if (straightThrough) continue;

            network.nodeAtCell[key] = static_cast<int32_t>(nodeCount);
            if (nodeCount == network.nodes.size()) network.nodes.emplace_back();
            PathNode& node = network.nodes[nodeCount];
            node.col = col;
            node.row = row;
            node.edges.clear();
            node.edges.reserve(static_cast<std::size_t>(east + south + west + north));
            ++nodeCount;
        }
    }
    network.nodes.resize(nodeCount);

    // Edges: from each node, walk every run leaving it to the node at its other end. A square that
    // is no node has exactly two path neighbours, opposite each other, so a run goes straight on and
    // ends at a node inside the grid. Each run is walked once from each end: linear in the squares.
    for (PathNode& node : network.nodes) {
        for (const Step d : Directions) {
            if (!isPath(*this, node.col + d.dc, node.row + d.dr)) continue;
            const std::ptrdiff_t stride = d.dc + static_cast<std::ptrdiff_t>(d.dr) * cols;
            std::size_t key = cellKey(node.col + d.dc, node.row + d.dr, cols);
            int32_t steps = 1;
            while (network.nodeAtCell[key] < 0) {
                key = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(key) + stride);
                ++steps;
            }
            node.edges.push_back(PathEdge{network.nodeAtCell[key], steps + 1});
        }
    }
}
