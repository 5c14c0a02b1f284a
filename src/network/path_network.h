#pragma once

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

// The graph of the path squares, rebuilt from the grid by World::rebuildPathNetwork.
struct PathNetwork {
    std::vector<PathNode> nodes;  // row-major order of their squares
    // Node index by cell key col + row * cols, -1 for a square that is no node: a flat array
    // rather than a hash map, since a rebuild looks up every square of every run.
    std::vector<int32_t> nodeAtCell;
    int32_t cols = 0;  // the grid's column count at the last rebuild
};
