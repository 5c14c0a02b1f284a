#include <algorithm>
#include <array>
#include <bit>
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
    network.nodeAtCell.assign(grid.size(), -1);

    // The path squares as one bit per square, a row of words at a time, with a zero word on either
    // side of each row and a zero row above and below, so that the neighbours of any square are
    // plain shifts of its row's words and those above and below.
    const std::size_t words = (static_cast<std::size_t>(cols) + 63) / 64;
    const std::size_t stride = words + 2;
    pathBits.assign((static_cast<std::size_t>(rows) + 2) * stride, 0);
    for (int32_t row = 0; row < rows; ++row) {
        const Cell* square = grid.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(cols);
        uint64_t* bits = pathBits.data() + (static_cast<std::size_t>(row) + 1) * stride + 1;
        for (int32_t from = 0; from < cols; from += 64) {
            const int32_t count = std::min(cols - from, 64);
            uint64_t word = 0;
            for (int32_t k = 0; k < count; ++k)
                word |= static_cast<uint64_t>(square[from + k].type == TileType::Path) << k;
            bits[from / 64] = word;
        }
    }

    // Nodes in row-major order, each run's edge written at both of its ends when its second end is
    // met: a node's West and North edges lead to the last node met in its row and in its column, and
    // are the twins of those nodes' East and South edges. Squares between two nodes of a run are
    // straight-through squares, so no other node lies between them. Every write is unconditional,
    // those for missing edges going to a spare edge, since path layouts are too irregular for the
    // processor to guess branches on them.
    columnRuns.assign(static_cast<std::size_t>(cols), ColumnRun{});
    PathEdge spare;
    PathEdge* eastEdge = &spare;  // where the last node of the row keeps its East edge
    int32_t lastCol = 0;          // and that node's column
    std::size_t nodeCount = 0;
    for (int32_t row = 0; row < rows; ++row) {
        const uint64_t* bits = pathBits.data() + (static_cast<std::size_t>(row) + 1) * stride + 1;
        for (std::size_t w = 0; w < words; ++w) {
            const uint64_t* here = bits + w;
            const uint64_t path = here[0];
            if (path == 0) continue;
            const uint64_t east = (path >> 1) | (here[1] << 63);
            const uint64_t west = (path << 1) | (here[-1] >> 63);
            const uint64_t north = *(here - stride);
            const uint64_t south = here[stride];
            const uint64_t straight = (east & west & ~north & ~south) | (north & south & ~east & ~west);
            for (uint64_t nodes = path & ~straight; nodes != 0; nodes &= nodes - 1) {
                const int bit = std::countr_zero(nodes);
                const int32_t col = static_cast<int32_t>(w * 64) + bit;
                const int hasEast = static_cast<int>((east >> bit) & 1);
                const int hasSouth = static_cast<int>((south >> bit) & 1);
                const int hasWest = static_cast<int>((west >> bit) & 1);
                const int hasNorth = static_cast<int>((north >> bit) & 1);
                const int32_t index = static_cast<int32_t>(nodeCount);

                network.nodeAtCell[cellKey(col, row, cols)] = index;
                if (nodeCount == network.nodes.size()) network.nodes.emplace_back();
                PathNode& node = network.nodes[nodeCount++];
                node.col = col;
                node.row = row;
                // Four slots in the order East, South, West, North, cut to the edges present.
                node.edges.resize(4);
                PathEdge* edges = node.edges.data();
                ColumnRun& above = columnRuns[static_cast<std::size_t>(col)];
                const int32_t westLength = col - lastCol + 1;
                const int32_t northLength = row - above.row + 1;
                edges[hasEast + hasSouth] = PathEdge{index - 1, westLength};
                edges[hasEast + hasSouth + hasWest] = PathEdge{above.index, northLength};
                *(hasWest ? eastEdge : &spare) = PathEdge{index, westLength};
                *(hasNorth ? above.southEdge : &spare) = PathEdge{index, northLength};
                node.edges.resize(static_cast<std::size_t>(hasEast + hasSouth + hasWest + hasNorth));

                eastEdge = edges;
                lastCol = col;
                above = ColumnRun{edges + hasEast, index, row};
            }
        }
    }
    network.nodes.resize(nodeCount);
}
