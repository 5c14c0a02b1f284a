/*
 * Tests the graph a World keeps over its path squares. Each node is a path square that is not the
 * middle of a straight horizontal or vertical run, and nodes are numbered in row-major order. Each
 * node's edges go East, South, West, then North, to the first node straight on, and an edge's
 * length counts every square of the run including both ends. Pictures with exact graphs, neighbour
 * counts, edits and buildings are checked first; random grids are then checked against a checker
 * that reads the graph off the geometry.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "world/world.h"

// Readable failures: nodes as (col, row: target/length ...).
void PrintTo(const PathNode& node, std::ostream* out) {
    *out << "(" << node.col << ", " << node.row << ":";
    // googletest uses this in failure messages for PathNode values; the first node of the straight
    // run of five prints as (2, 3: 1/5).
    for (const PathEdge& edge : node.edges) *out << " " << edge.target << "/" << edge.length;
    *out << ")";
}

namespace {
// A grid from a picture, one string per row: '#' path, 'R' road (2 x 2 blocks), 'T' track, '.' empty.
World worldFromPicture(const std::vector<std::string>& picture) {
    // The World is built from a row count and then a column count, so the number of strings gives
    // the rows and the first string's length gives the columns; an empty picture gives a 0 x 0
    // world, and every string is read as being as long as the first.
    World world(static_cast<int32_t>(picture.size()), static_cast<int32_t>(picture.empty() ? 0 : picture[0].size()));
    for (int32_t row = 0; row < world.rows(); ++row) {
        for (int32_t col = 0; col < world.cols(); ++col) {
            const char square = picture[row][col];
            if (square == '#') world.placeTile(col, row, TileType::Path, 0);
            if (square == 'T') world.placeTile(col, row, TileType::Track, 0);
            // The top-left 'R' of each 2 x 2 block places the road, and its other three 'R's
            // already find Road there and are skipped.
            if (square == 'R' && world.cellAt(col, row).type != TileType::Road)
                world.placeTile(col, row, TileType::Road, 0);
        }
    }
    return world;
}

struct ShapeCase {
    std::string name;
    std::vector<std::string> picture;
    // Each node is written {col, row, {{target, length}, ...}}: in the L, the corner (4, 2) is
    // node 1, with an edge South to node 2 at (4, 4) and then West to node 0 at (2, 2), each over
    // three squares.
    std::vector<PathNode> nodes;  // exactly, in order, with their edges in order
};

const std::vector<ShapeCase> shapeCases = {
    {"no path squares", {"....", "....", "...."}, {}},
    {"lone square", {"...", ".#.", "..."}, {{1, 1, {}}}},
    {"pair", {"....", ".##.", "...."}, {{1, 1, {{1, 2}}}, {2, 1, {{0, 2}}}}},
    {"vertical pair", {".#", ".#"}, {{1, 0, {{1, 2}}}, {1, 1, {{0, 2}}}}},
    {"diagonal squares do not join", {"#..", ".#.", "..."}, {{0, 0, {}}, {1, 1, {}}}},
    {"straight run of five from (2, 3) to (6, 3)",
     {".........", ".........", ".........", "..#####..", ".........", "........."},
     {{2, 3, {{1, 5}}}, {6, 3, {{0, 5}}}}},
    {"vertical run of four", {"...", ".#.", ".#.", ".#.", ".#.", "..."}, {{1, 1, {{1, 4}}}, {1, 4, {{0, 4}}}}},
    {"L with its corner at (4, 2)",
     {"......", "......", "..###.", "....#.", "....#.", "......"},
     {{2, 2, {{1, 3}}}, {4, 2, {{2, 3}, {0, 3}}}, {4, 4, {{1, 3}}}}},
    {"2 x 2 block",
     {"....", ".##.", ".##.", "...."},
     {{1, 1, {{1, 2}, {2, 2}}}, {2, 1, {{3, 2}, {0, 2}}}, {1, 2, {{3, 2}, {0, 2}}}, {2, 2, {{2, 2}, {1, 2}}}}},
    {"ring, corners only",
     {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."},
     {{1, 1, {{1, 5}, {2, 4}}}, {5, 1, {{3, 4}, {0, 5}}}, {1, 4, {{3, 5}, {0, 4}}}, {5, 4, {{2, 5}, {1, 4}}}}},
    {"plus, centre edges East, South, West, North",
     {".......", "...#...", "...#...", ".#####.", "...#...", "...#...", "......."},
     {{3, 1, {{2, 3}}}, {1, 3, {{2, 3}}}, {3, 3, {{3, 3}, {4, 3}, {1, 3}, {0, 3}}}, {5, 3, {{2, 3}}},
      {3, 5, {{2, 3}}}}},
    {"T junction",
     {"#####", "..#..", "..#.."},
     {{0, 0, {{1, 3}}}, {2, 0, {{2, 3}, {3, 3}, {0, 3}}}, {4, 0, {{1, 3}}}, {2, 2, {{1, 3}}}}},
    {"run along the whole top border", {"######", "......"}, {{0, 0, {{1, 6}}}, {5, 0, {{0, 6}}}}},
    {"run along the whole left border", {"#.", "#.", "#.", "#."}, {{0, 0, {{1, 4}}}, {0, 3, {{0, 4}}}}},
    {"border frame of the whole grid",
     {"#####", "#...#", "#####"},
     {{0, 0, {{1, 5}, {2, 3}}}, {4, 0, {{3, 3}, {0, 5}}}, {0, 2, {{3, 5}, {0, 3}}}, {4, 2, {{2, 5}, {1, 3}}}}},
    {"whole grid of path",
     {"###", "###", "###"},
     {{0, 0, {{1, 2}, {3, 2}}}, {1, 0, {{2, 2}, {4, 2}, {0, 2}}}, {2, 0, {{5, 2}, {1, 2}}},
      {0, 1, {{4, 2}, {6, 2}, {0, 2}}}, {1, 1, {{5, 2}, {7, 2}, {3, 2}, {1, 2}}}, {2, 1, {{8, 2}, {4, 2}, {2, 2}}},
      {0, 2, {{7, 2}, {3, 2}}}, {1, 2, {{8, 2}, {6, 2}, {4, 2}}}, {2, 2, {{7, 2}, {5, 2}}}}},
    {"road beside a path run does not join it",
     {"......", "....RR", "#####.", "....RR", "....RR"},
     {{0, 2, {{1, 5}}}, {4, 2, {{0, 5}}}}},
    {"road between two paths keeps them apart",
     {"#RR#", ".RR.", "...."},
     {{0, 0, {}}, {3, 0, {}}}},
    {"track across a path run does not cut it", {"..T..", "#####", "..T.."}, {{0, 1, {{1, 5}}}, {4, 1, {{0, 5}}}}},
};

TEST(PathNetwork, ShapesGiveExactlyTheirNodesAndEdges) {
    for (const ShapeCase& c : shapeCases) {
        SCOPED_TRACE(c.name);
        const World world = worldFromPicture(c.picture);
        const PathNetwork& network = world.pathNetwork();
        EXPECT_EQ(network.nodes, c.nodes);
        // The graph's column count must match the world's, because nodeAtCell is indexed col + row
        // * cols.
        EXPECT_EQ(network.cols, world.cols());
        // The lookup names each node at its own square and nothing elsewhere.
        ASSERT_EQ(network.nodeAtCell.size(), world.grid().size());
        std::vector<int32_t> expectedLookup(world.grid().size(), -1);
        // For example, in the 4-wide 2 x 2 block, node 3 at (2, 2) sits at entry 2 + 2 * 4 = 10
        // and every other entry stays -1.
        for (std::size_t i = 0; i < c.nodes.size(); ++i)
            expectedLookup[c.nodes[i].col + c.nodes[i].row * world.cols()] = static_cast<int32_t>(i);
        EXPECT_EQ(network.nodeAtCell, expectedLookup);
    }
}

// Any square is counted, including road, empty and off-grid squares, and squares off the grid
// never count as path: (-1, 0) sees only (0, 0) and gets 1; (5, 0) sees only road at (4, 0) and
// gets 0; the road square (3, 1) sees path only at (2, 1) and gets 1.
TEST(PathNetwork, NeighbourCountLooksAtPathSquaresInsideTheGridOnly) {
    const World world = worldFromPicture({
        "###RR",
        "###RR",
        ".##..",
    });
    struct Case {
        int32_t col, row, count;
    };
    const Case cases[] = {
        {1, 1, 4}, {1, 0, 3}, {2, 1, 3}, {0, 0, 2}, {2, 0, 2}, {2, 2, 2},
        {3, 1, 1}, {0, 2, 2},  // squares that are no path count their path neighbours too
        {4, 2, 0}, {-1, 0, 1}, {0, -1, 1}, {5, 0, 0}, {2, 3, 1}, {-5, -5, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(world.pathNeighbourCount(c.col, c.row), c.count) << c.col << "," << c.row;
}

TEST(PathNetwork, EachEditLeavesTheWholeGraphCurrent) {
    World world = worldFromPicture({"###..", ".....", "....."});
    const std::vector<PathNode> threeInARow{{0, 0, {{1, 3}}}, {2, 0, {{0, 3}}}};
    EXPECT_EQ(world.pathNetwork().nodes, threeInARow);

    // Emptying the middle of the three-square run leaves two lone nodes, and a path square far off
    // adds a third node with no edges.
    world.placeTile(1, 0, TileType::Empty, 0);
    world.placeTile(4, 2, TileType::Path, 0);
    const std::vector<PathNode> split{{0, 0, {}}, {2, 0, {}}, {4, 2, {}}};
    EXPECT_EQ(world.pathNetwork().nodes, split);
    // In this 5-column grid, square (4, 2) is entry 4 + 2 * 5 = 14.
    EXPECT_EQ(world.pathNetwork().nodeAtCell[4 + 2 * 5], 2);
    EXPECT_EQ(world.pathNetwork().nodeAtCell[1], -1);

    world.clear();
    EXPECT_TRUE(world.pathNetwork().nodes.empty());
}

TEST(PathNetwork, BuildingsPlayNoPart) {
    World world = worldFromPicture({"#####", ".....", ".....", "....."});
    const std::vector<PathNode> before = world.pathNetwork().nodes;
    // The test expects placing a house to leave the nodes as they were and the build count
    // unchanged.
    const uint64_t builds = world.networkBuilds();
    ASSERT_TRUE(world.placeBuilding(BuildingType::House, 1, 0));
    EXPECT_EQ(world.pathNetwork().nodes, before);
    EXPECT_EQ(world.networkBuilds(), builds);
}

// Checks the graph against the grid without following the rebuild's steps: node squares,
// edges read off the geometry of each run, pairing and order.
::testing::AssertionResult networkMatchesGrid(const World& world) {
    // The result is an AssertionResult, so EXPECT_TRUE reports the first mismatch together with
    // the square where it was found.
    const PathNetwork& network = world.pathNetwork();
    // Near the border this is asked about squares just off the grid, and the checker counts on
    // cellAt answering with something other than Path there.
    const auto isPath = [&](int32_t c, int32_t r) { return world.cellAt(c, r).type == TileType::Path; };
    const auto straightThrough = [&](int32_t c, int32_t r) {
        const bool e = isPath(c + 1, r), s = isPath(c, r + 1), w = isPath(c - 1, r), n = isPath(c, r - 1);
        // A square is a run's middle only when it has exactly two path neighbours and they lie
        // opposite each other; ends, corners, junctions and lone squares are all nodes.
        return (e && w && !n && !s) || (n && s && !e && !w);
    };
    const auto fail = [](int32_t c, int32_t r) {
        return ::testing::AssertionFailure() << "at (" << c << ", " << r << "): ";
    };
    // There is no bounds check here, so this is only called on squares inside the grid.
    const auto nodeAt = [&](int32_t c, int32_t r) { return network.nodeAtCell[c + r * world.cols()]; };

    int32_t expectedNodes = 0;
    for (int32_t r = 0; r < world.rows(); ++r) {
        for (int32_t c = 0; c < world.cols(); ++c) {
            // Both ways are errors: a node missing from the lookup, and a lookup entry on a square
            // that should not be a node.
            const bool shouldBeNode = isPath(c, r) && !straightThrough(c, r);
            const int32_t index = nodeAt(c, r);
            if (shouldBeNode != (index >= 0)) return fail(c, r) << "node expected: " << shouldBeNode;
            if (index < 0) continue;
            // Row-major order: the k-th node square met is node k.
            if (index != expectedNodes) return fail(c, r) << "node index " << index << " out of order";
            ++expectedNodes;
            const PathNode& node = network.nodes[index];
            if (node.col != c || node.row != r) return fail(c, r) << "node records another square";

            // One edge per path neighbour, East, South, West, North, each to the first node straight on.
            const int32_t steps[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
            // This advances only for directions that have a path neighbour, so the node's edges
            // must come in East, South, West, North order with none skipped.
            std::size_t edge = 0;
            for (const auto& [dc, dr] : steps) {
                if (!isPath(c + dc, r + dr)) continue;
                // The count starts with the node and its neighbour: in the run of five from (2,
                // 3), the East neighbour (3, 3) gives 2, and three more steps reach node (6, 3)
                // for a length of 5.
                int32_t length = 2;
                int32_t tc = c + dc, tr = r + dr;
                // Every square the walk reaches has passed isPath first, so it is inside the grid
                // and nodeAt is safe to call.
                while (nodeAt(tc, tr) < 0) {
                    tc += dc;
                    tr += dr;
                    ++length;
                    // Under the node rule the last square of any run is a node, so leaving the
                    // path before finding one means the lookup is wrong.
                    if (!isPath(tc, tr)) return fail(c, r) << "run ends without a node";
                }
                if (edge >= node.edges.size()) return fail(c, r) << "missing edge";
                const PathEdge expected{nodeAt(tc, tr), length};
                if (!(node.edges[edge] == expected))
                    return fail(c, r) << "edge " << edge << " is (" << node.edges[edge].target << ", "
                                      << node.edges[edge].length << "), expected (" << expected.target << ", "
                                      << expected.length << ")";
                if (expected.target == index) return fail(c, r) << "edge to itself";
                // Its twin at the other end.
                int twins = 0;
                for (const PathEdge& back : network.nodes[expected.target].edges)
                    if (back.target == index) twins += back.length == length ? 1 : 100;
                if (twins != 1) return fail(c, r) << "edge " << edge << " has no single twin of equal length";
                ++edge;
            }
            // An edge beyond those matched to path neighbours has no run behind it.
            if (edge != node.edges.size()) return fail(c, r) << "extra edges";
            // Every target must differ, so no node has two edges to the same node.
            for (std::size_t a = 0; a < node.edges.size(); ++a)
                for (std::size_t b = a + 1; b < node.edges.size(); ++b)
                    if (node.edges[a].target == node.edges[b].target) return fail(c, r) << "two edges to one node";
        }
    }
    // Node squares were counted over the whole grid, so any further node in the list has no square
    // behind it.
    if (static_cast<int32_t>(network.nodes.size()) != expectedNodes)
        return ::testing::AssertionFailure() << "extra nodes";
    return ::testing::AssertionSuccess();
}

TEST(PathNetwork, RandomGridsKeepEveryInvariant) {
    // A fixed seed makes every round repeat the same grid, so a failure can be reproduced.
    std::mt19937 random(4242);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        // 45 rows by 80 columns.
        World world(45, 80);
        std::uniform_int_distribution<int> percent(0, 99);
        // The share of path squares rises from 10 percent in round 0 to 87 percent in round 11,
        // moving from scattered islands to solid areas.
        const int density = 10 + round * 7;
        for (int32_t r = 0; r < world.rows(); ++r)
            for (int32_t c = 0; c < world.cols(); ++c)
                if (percent(random) < density) world.placeTile(c, r, TileType::Path, 0);
        // Long straight lines and a few roads, so that long runs and road edges occur.
        for (int line = 0; line < 20; ++line) {
            const int32_t at = std::uniform_int_distribution<int32_t>(0, 79)(random);
            const int32_t from = std::uniform_int_distribution<int32_t>(0, 44)(random);
            // Even lines run along row at % 45 over columns from to 44; odd lines run down column
            // at over rows from to 44.
            const bool across = line % 2 == 0;
            for (int32_t k = from; k < 45; ++k)
                world.placeTile(across ? k : at % 80, across ? at % 45 : k, TileType::Path, 0);
        }
        for (int road = 0; road < 15; ++road)
            world.placeTile(percent(random) % 79, percent(random) % 44, TileType::Road, 0);
        EXPECT_TRUE(networkMatchesGrid(world));
    }
}
}  // namespace
