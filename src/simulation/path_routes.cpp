/*
 * Finds shortest walks along path squares using the path network's nodes rather than the grid.
 * runPlaceOf places a square either on a node or inside a straight run between two nodes.
 * PathField spreads distances outward from all targets at once over the node edges, keeping per
 * node its steps and next hop. bestWay adds a square's distance to its run's end nodes onto those
 * node distances, or uses a target in the same run. routeFrom then follows the hops, filling each
 * straight stretch square by square. A PathField keeps a pointer to its World.
 */
#include "simulation/path_routes.h"

#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>

#include "world/world.h"

namespace {
bool isPath(const World& world, GridPoint square) {
    return world.inGrid(square.col, square.row) && world.cellAt(square.col, square.row).type == TileType::Path;
}

int32_t nodeAt(const World& world, GridPoint square) {
    const PathNetwork& network = world.pathNetwork();
    // nodeAtCell holds one entry per grid square, row by row, negative where the square is no
    // node; e.g. with 10 columns, square (3, 2) is entry 23.
    return network.nodeAtCell[static_cast<std::size_t>(square.row) * static_cast<std::size_t>(world.cols()) +
                              static_cast<std::size_t>(square.col)];
}

GridPoint squareOf(const World& world, int32_t node) {
    const PathNode& found = world.pathNetwork().nodes[static_cast<std::size_t>(node)];
    return {found.col, found.row};
}

// Squares from `from` towards `to` on the same row or column, `from` left out and `to` included.
void walkStraight(GridPoint from, GridPoint to, std::vector<GridPoint>& squares) {
    const int32_t dc = to.col > from.col ? 1 : to.col < from.col ? -1 : 0;
    const int32_t dr = to.row > from.row ? 1 : to.row < from.row ? -1 : 0;
    for (GridPoint at = from; !(at == to);) {
        at.col += dc;
        at.row += dr;
        squares.push_back(at);
    }
}
}  // namespace

RunPlace runPlaceOf(const World& world, GridPoint square) {
    RunPlace place;
    if (!isPath(world, square)) return place;
    place.onPath = true;
    const int32_t here = nodeAt(world, square);
    if (here >= 0) {
        place.nodeA = place.nodeB = here;
        return place;
    }
    // A square that is no node has exactly two path neighbours, opposite each other: walk both ways.
    const bool across = isPath(world, {square.col - 1, square.row}) && isPath(world, {square.col + 1, square.row});
    const GridPoint step = across ? GridPoint{1, 0} : GridPoint{0, 1};
    const auto walk = [&](int32_t sign, int32_t& node) {
        GridPoint at = square;
        int32_t steps = 0;
        do {
            at = {at.col + sign * step.col, at.row + sign * step.row};
            ++steps;
        } while ((node = nodeAt(world, at)) < 0);
        return steps;
    };
    // nodeA is always the node found by walking left or up. Every square of one run therefore
    // names its two nodes the same way round, which bestWay relies on when matching run targets.
    place.toA = walk(-1, place.nodeA);
    place.toB = walk(1, place.nodeB);
    return place;
}

PathField::PathField(const World& world, const std::vector<GridPoint>& targets) : world_(&world) {
    const std::vector<PathNode>& nodes = world.pathNetwork().nodes;
    steps_.assign(nodes.size(), -1);
    hops_.assign(nodes.size(), Hop{});
    using Entry = std::pair<int32_t, int32_t>;  // steps, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> queue;
    // Only a strictly shorter distance is kept, so among equal offers the first wins. A node can
    // be queued more than once, and the older entries are skipped below.
    const auto offer = [&](int32_t node, int32_t steps, const Hop& hop) {
        if (steps_[node] >= 0 && steps_[node] <= steps) return;
        steps_[node] = steps;
        hops_[node] = hop;
        queue.push({steps, node});
    };
    for (const GridPoint target : targets) {
        const RunPlace place = runPlaceOf(world, target);
        if (!place.onPath) continue;
        if (place.nodeA == place.nodeB) {
            offer(place.nodeA, 0, Hop{-1, target, true});
            continue;
        }
        // Kept so that squares inside this same run can reach the target directly, not only
        // through an end node.
        runTargets_.push_back({place.nodeA, place.nodeB, place.toA, target});
        offer(place.nodeA, place.toA, Hop{-1, target, true});
        offer(place.nodeB, place.toB, Hop{-1, target, true});
    }
    while (!queue.empty()) {
        const auto [steps, node] = queue.top();
        queue.pop();
        if (steps != steps_[node]) continue;
        for (const PathEdge& edge : nodes[static_cast<std::size_t>(node)].edges)
            offer(edge.target, steps + edge.length - 1, Hop{node, {}, true});
    }
}

PathField::Way PathField::bestWay(GridPoint square) const {
    Way best;
    if (world_ == nullptr) return best;
    const RunPlace place = runPlaceOf(*world_, square);
    if (!place.onPath) return best;
    const auto consider = [&](int32_t steps, int32_t viaNode, GridPoint target) {
        // Ties keep the earlier candidate: node A, then node B, then run targets in their order.
        if (steps < 0 || (best.steps >= 0 && best.steps <= steps)) return;
        best = {steps, viaNode, target};
    };
    const auto viaNode = [&](int32_t node, int32_t toNode) {
        if (steps_[static_cast<std::size_t>(node)] >= 0) consider(toNode + steps_[static_cast<std::size_t>(node)], node, {});
    };
    viaNode(place.nodeA, place.toA);
    if (place.nodeB != place.nodeA) {
        viaNode(place.nodeB, place.toB);
        for (const RunTarget& target : runTargets_)
            if (target.nodeA == place.nodeA && target.nodeB == place.nodeB)
                consider(std::abs(target.toA - place.toA), -1, target.square);
    }
    return best;
}

int32_t PathField::stepsFrom(GridPoint square) const { return bestWay(square).steps; }

std::vector<GridPoint> PathField::routeFrom(GridPoint square) const {
    std::vector<GridPoint> squares;
    const Way way = bestWay(square);
    if (way.steps < 0) return squares;
    squares.push_back(square);
    if (way.viaNode < 0) {
        walkStraight(square, way.target, squares);
        return squares;
    }
    int32_t node = way.viaNode;
    walkStraight(square, squareOf(*world_, node), squares);
    for (;;) {
        const Hop& hop = hops_[static_cast<std::size_t>(node)];
        const GridPoint here = squareOf(*world_, node);
        // The node's own target lies along a run from it, or is the node's square itself, for
        // which walkStraight adds nothing.
        if (hop.node < 0) {
            walkStraight(here, hop.target, squares);
            return squares;
        }
        walkStraight(here, squareOf(*world_, hop.node), squares);
        node = hop.node;
    }
}
