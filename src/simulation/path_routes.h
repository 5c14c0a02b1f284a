#pragma once

#include <cstdint>
#include <vector>

#include "view/view.h"

class World;

// Walks over the path network: the shortest way, by squares, along the path squares from one square to
// the nearest of a set of target squares. Distances come from the network's nodes and runs, not from a
// search of the grid; a route is then laid out square by square along the runs it takes.

// Where a square lies on the network: on a node (nodeA == nodeB, no steps), or inside the straight run
// between two nodes, toA and toB squares from each. onPath is false for a square that is no path square.
struct RunPlace {
    bool onPath = false;
    int32_t nodeA = -1;
    int32_t nodeB = -1;
    int32_t toA = 0;
    int32_t toB = 0;
};
RunPlace runPlaceOf(const World& world, GridPoint square);

// The distances of every node to the nearest target, and which way leads there. Valid while the
// World it was made from stays as it was.
class PathField {
public:
    PathField() = default;
    PathField(const World& world, const std::vector<GridPoint>& targets);

    // Steps from the square to the nearest target along the paths; -1 when none is reached.
    int32_t stepsFrom(GridPoint square) const;
    // The squares from the square to the nearest target, both included, each beside the one before;
    // empty when none is reached.
    std::vector<GridPoint> routeFrom(GridPoint square) const;

private:
    // How a node's nearest target is reached: it is a target itself, or the next node on the way, or
    // a target inside a run that starts at the node.
    struct Hop {
        int32_t node = -1;       // the next node, or -1
        GridPoint target{};      // the target reached along a run from here, when node is -1
        bool reached = false;    // the node has a way to a target
    };
    // A target inside a run, and where in it.
    struct RunTarget {
        int32_t nodeA = -1;
        int32_t nodeB = -1;
        int32_t toA = 0;
        GridPoint square{};
    };
    // The best way from the square: the first step to take (a node, or a target in the same run).
    struct Way {
        int32_t steps = -1;
        int32_t viaNode = -1;
        GridPoint target{};
    };
    Way bestWay(GridPoint square) const;

    const World* world_ = nullptr;
    std::vector<int32_t> steps_;  // per node; -1 unreached
    std::vector<Hop> hops_;
    std::vector<RunTarget> runTargets_;
};
