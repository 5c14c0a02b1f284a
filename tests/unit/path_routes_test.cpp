/*
 * Checks PathField against a plain breadth-first search on random towns, both for the step count
 * to the nearest of several target squares and for routes that walk square by square onto a target
 * in that many steps. It also checks runPlaceOf, which tells where a square lies between the two
 * nodes of its run.
 */
#include "simulation/path_routes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <vector>

#include "world/world.h"

namespace {
// Steps from the square to the nearest target over path squares, by a plain search of the grid; -1
// when none is reached.
int32_t stepsBySearch(const World& world, GridPoint from, const std::vector<GridPoint>& targets) {
    // inGrid is tested first, so neighbours off the edge are skipped instead of being read.
    const auto isPath = [&](GridPoint s) {
        return world.inGrid(s.col, s.row) && world.cellAt(s.col, s.row).type == TileType::Path;
    };
    if (!isPath(from)) return -1;
    // This also marks squares as seen: -1 means not reached yet.
    std::vector<int32_t> steps(world.grid().size(), -1);
    const auto index = [&](GridPoint s) { return static_cast<std::size_t>(s.row) * world.cols() + s.col; };
    std::deque<GridPoint> queue{from};
    steps[index(from)] = 0;
    while (!queue.empty()) {
        const GridPoint at = queue.front();
        queue.pop_front();
        // Targets are checked when a square is taken off the queue, and breadth-first order takes
        // squares in order of steps, so the first target met is the nearest; a start that is
        // itself a target gives 0.
        for (const GridPoint target : targets)
            if (target == at) return steps[index(at)];
        for (const GridPoint step : {GridPoint{1, 0}, {0, 1}, {-1, 0}, {0, -1}}) {
            const GridPoint next{at.col + step.col, at.row + step.row};
            if (!isPath(next) || steps[index(next)] >= 0) continue;
            steps[index(next)] = steps[index(at)] + 1;
            queue.push_back(next);
        }
    }
    return -1;
}

TEST(PathRoutes, TheShortestWalkToTheNearestTargetSquareBySquare) {
    std::mt19937 random(31);
    for (int town = 0; town < 40; ++town) {
        SCOPED_TRACE(town);
        World world(18, 22);
        {
            World::Batch batch(world);
            // Streets and scattered squares, so that runs, corners, dead ends and islands all occur.
            for (int street = 0; street < 6; ++street) {
                // Odd streets run along row at, and even ones down column at % 22; about one
                // square in nine is left out, which breaks streets into pieces and leaves dead
                // ends.
                const auto at = static_cast<int32_t>(random() % 18);
                for (int32_t k = 0; k < 22; ++k)
                    if (random() % 9 != 0)
                        world.placeTile(street % 2 ? k % 22 : at % 22, street % 2 ? at : k % 18, TileType::Path, 0.0f);
            }
            for (int i = 0; i < 60; ++i)
                world.placeTile(static_cast<int32_t>(random() % 22), static_cast<int32_t>(random() % 18), TileType::Path, 0.0f);
        }
        std::vector<GridPoint> paths;
        for (int32_t row = 0; row < 18; ++row)
            for (int32_t col = 0; col < 22; ++col)
                if (world.cellAt(col, row).type == TileType::Path) paths.push_back({col, row});
        ASSERT_FALSE(paths.empty());
        std::vector<GridPoint> targets;
        // Targets are picked at random from the path squares and may repeat.
        for (int i = 0; i < 3; ++i) targets.push_back(paths[random() % paths.size()]);
        const PathField field(world, targets);
        for (const GridPoint from : paths) {
            const int32_t expected = stepsBySearch(world, from, targets);
            ASSERT_EQ(field.stepsFrom(from), expected) << from.col << ", " << from.row;
            const std::vector<GridPoint> route = field.routeFrom(from);
            if (expected < 0) {
                EXPECT_TRUE(route.empty());
                continue;
            }
            // The route: from the square, each square a path square beside the one before, ending on a
            // target, as long as the shortest walk.
            ASSERT_EQ(route.size(), static_cast<std::size_t>(expected) + 1);
            EXPECT_EQ(route.front(), from);
            EXPECT_NE(std::find(targets.begin(), targets.end(), route.back()), targets.end());
            for (std::size_t i = 0; i < route.size(); ++i) {
                EXPECT_EQ(world.cellAt(route[i].col, route[i].row).type, TileType::Path);
                if (i > 0) {
                    EXPECT_EQ(std::abs(route[i].col - route[i - 1].col) + std::abs(route[i].row - route[i - 1].row), 1);
                }
            }
        }
        // A square off the grid is reached by no walk.
        EXPECT_EQ(field.stepsFrom({-1, 0}), -1);
    }
}

TEST(PathRoutes, WhereASquareLiesOnItsRun) {
    // 5 rows by 9 columns, with one run from (1, 2) to (6, 2) whose two ends are its only nodes.
    World world(5, 9);
    world.placeTiles({{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}}, TileType::Path, 0.0f);
    const RunPlace node = runPlaceOf(world, {1, 2});
    EXPECT_TRUE(node.onPath);
    // A node square lies at both ends of its own place, so both of its nodes are the same.
    EXPECT_EQ(node.nodeA, node.nodeB);
    const RunPlace inside = runPlaceOf(world, {3, 2});
    EXPECT_TRUE(inside.onPath);
    // (3, 2) is two squares from the node at (1, 2) and three from the node at (6, 2).
    EXPECT_EQ(inside.toA, 2);
    EXPECT_EQ(inside.toB, 3);
    EXPECT_EQ(world.pathNetwork().nodes[static_cast<std::size_t>(inside.nodeA)].col, 1);
    EXPECT_EQ(world.pathNetwork().nodes[static_cast<std::size_t>(inside.nodeB)].col, 6);
    EXPECT_FALSE(runPlaceOf(world, {3, 3}).onPath);
}
}  // namespace
