#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One straight run of path squares from a node to the next node.
struct PathEdge {
    int32_t target = 0;  // index of the node at the other end
    int32_t length = 0;  // squares in the run, both end squares counted
    bool operator==(const PathEdge&) const = default;
};

// A path square where something happens: a dead end, corner, junction, crossing or lone square.
struct PathNode {
    int32_t col = 0;
    int32_t row = 0;
    std::vector<PathEdge> edges;  // in the order East, South, West, North
    bool operator==(const PathNode&) const = default;
};

// The graph of a grid's path squares, rebuilt whole by buildPathNetwork.
struct PathNetwork {
    std::vector<PathNode> nodes;  // row-major order of their squares
    // Node index by cell key col + row * cols, -1 for a square that is no node: a flat array rather
    // than a hash map, so that looking up any square costs one read.
    std::vector<int32_t> nodeAtCell;
    int32_t cols = 0;  // the grid's column count at the last rebuild
};

// The path squares of a grid as one bit per square, the input of buildPathNetwork, with the working
// storage of a rebuild; kept from one rebuild to the next, so that a rebuild allocates nothing.
class PathSquares {
public:
    // Starts a grid of rows x cols squares, none of them a path square.
    void reset(int32_t rows, int32_t cols);
    // One byte per column, to be set to 1 for a path square and 0 otherwise, then handed to setRow.
    uint8_t* rowFlags() { return flags_.data(); }
    // Takes the row's flags from rowFlags.
    void setRow(int32_t row);

private:
    friend void buildPathNetwork(PathNetwork& network, PathSquares& squares);

    const uint64_t* rowBits(int32_t row) const { return bits_.data() + (row + 1) * stride_ + 1; }

    int32_t rows_ = 0;
    int32_t cols_ = 0;
    std::size_t words_ = 0;    // 64-bit words per row
    std::ptrdiff_t stride_ = 0;  // words per row with the zero word on either side
    std::vector<uint8_t> flags_;
    std::vector<uint64_t> bits_;

    // Where the last node met in a column keeps its South edge, and that node's index and row.
    struct ColumnRun {
        PathEdge* southEdge = nullptr;
        int32_t index = 0;
        int32_t row = 0;
    };
    std::vector<ColumnRun> columnRuns_;
};

// Rebuilds the network from the path squares. A path square is a node unless exactly two of its
// neighbours are path squares and they lie opposite each other; every node has one edge for each
// path neighbour, in the order East, South, West, North, to the first node straight on that way.
void buildPathNetwork(PathNetwork& network, PathSquares& squares);
