/*
 * Unit tests pin down how World keeps its grid of cells, its buildings, its path network and its
 * revision counter in step. Placing a piece writes every square of its footprint with offsets back
 * to the origin square, and first removes whole any piece the footprint touches. Raw writes skip
 * that and leave connection masks stale until a later refresh. Road origins carry a mask of
 * joining neighbours, and the revision moves only on a real change. Block copy, paste and erase
 * act on whole pieces whose origin lies in the block, and the path network is rebuilt at most once
 * per operation.
 */
#include "world/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/grid_assertions.h"

namespace {
constexpr TileType Empty = TileType::Empty;
constexpr TileType Path = TileType::Path;
constexpr TileType Road = TileType::Road;
constexpr TileType Track = TileType::Track;
constexpr TileType TrackCorner = TileType::TrackCorner;

// Collects each cell's kind in the order grid() stores them.
std::vector<TileType> kindsOf(const World& world) {
    std::vector<TileType> kinds;
    for (const Cell& cell : world.grid()) kinds.push_back(cell.type);
    return kinds;
}

// World takes rows first, then columns, so 4 x 5 gives 20 cells; a new world holds only default
// cells, no buildings and an empty path network.
TEST(WorldGrid, NewGridHoldsDefaultCells) {
    const World world(4, 5);
    EXPECT_EQ(world.rows(), 4);
    EXPECT_EQ(world.cols(), 5);
    ASSERT_EQ(world.grid().size(), 20u);
    for (const Cell& cell : world.grid()) EXPECT_EQ(cell, Cell{});
    EXPECT_TRUE(world.buildings().empty());
    EXPECT_TRUE(world.pathNetwork().nodes.empty());
}

// With no cells, every edit, including a refresh and a clear, must return without effect, and
// cellAt still answers with the default cell.
TEST(WorldGrid, ZeroSizedGridIgnoresEveryOperation) {
    World world(0, 0);
    world.placeTile(0, 0, Path, 0);
    world.setCellRaw(0, 0, Path, 0);
    world.clearPieceAt(0, 0);
    world.refreshConnections();
    world.clear();
    EXPECT_TRUE(world.grid().empty());
    EXPECT_EQ(world.cellAt(0, 0), Cell{});
}

// Any square off the grid, including the extreme int32 corners, reads as Cell{}, which the test
// shows is an origin cell; the path at (0, 0) must not show up in these reads.
TEST(WorldGrid, CellAtOutsideTheGridIsTheDefaultCell) {
    World world(3, 3);
    world.placeTile(0, 0, Path, 90);
    for (auto [col, row] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 3}, {INT32_MIN, INT32_MAX}}) {
        const Cell cell = world.cellAt(col, row);
        EXPECT_EQ(cell, Cell{});
        EXPECT_TRUE(cell.isOrigin);
    }
}

TEST(WorldGrid, PlacingWritesEveryKindWithItsFootprintAndRotation) {
    struct Case {
        TileType kind;
        int n;
    };
    // Footprints are n x n: 1 for paths and tracks, 2 for roads, 3 for track corners, each placed
    // with its origin at column 1, row 2.
    for (const Case c : {Case{Path, 1}, {Road, 2}, {Track, 1}, {TrackCorner, 3}}) {
        SCOPED_TRACE(tileTypeName(c.kind));
        World world(6, 6);
        world.placeTile(1, 2, c.kind, 270.0f);
        for (int32_t row = 0; row < 6; ++row)
            for (int32_t col = 0; col < 6; ++col) {
                const Cell cell = world.cellAt(col, row);
                const bool covered = col >= 1 && col < 1 + c.n && row >= 2 && row < 2 + c.n;
                EXPECT_EQ(cell.type, covered ? c.kind : Empty);
                if (!covered) continue;
                EXPECT_EQ(cell.rotation, 270.0f);
                // Offsets point back to the origin, so a road's square (2, 3) holds originDx -1
                // and originDy -1, and only (1, 2) is marked as the origin.
                EXPECT_EQ(cell.originDx, 1 - col);
                EXPECT_EQ(cell.originDy, 2 - row);
                EXPECT_EQ(cell.isOrigin, col == 1 && row == 2);
            }
        EXPECT_TRUE(gridIsConsistent(world));
    }
}

TEST(WorldGrid, PiecesThatDoNotFitChangeNothing) {
    struct Case {
        TileType kind;
        int32_t col, row;
    };
    // On 4 rows and 5 columns, a road at column 4 would need column 5, one at row 3 would need row
    // 4, and a corner at column 3 needs columns 3 to 5. The INT32_MAX cases require the far edge
    // of the footprint to be rejected rather than wrap back into the grid, and Empty off the grid
    // must erase nothing.
    const Case cases[] = {
        {Road, 4, 0},        {Road, 0, 3},        {TrackCorner, 3, 0}, {TrackCorner, 1, 2},
        {TrackCorner, 0, 2}, {Path, -1, 0},       {Path, 0, -1},       {Path, 5, 0},
        {Empty, 5, 0},       {Road, INT32_MAX, 0}, {Path, 0, INT32_MAX}, {TrackCorner, INT32_MAX - 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << tileTypeName(c.kind) << " at " << c.col << ", " << c.row);
        World world(4, 5);  // 4 rows, 5 columns
        world.placeTile(0, 0, Path, 0);
        world.placeTile(3, 2, Road, 90);
        const std::vector<Cell> before = world.grid();
        world.placeTile(c.col, c.row, c.kind, 0);
        EXPECT_EQ(world.grid(), before);
    }
}

// A road at (3, 2) covers columns 3-4 and rows 2-3, and a corner at (2, 1) covers columns 2-4 and
// rows 1-3, so both end exactly on the last column 4 and row 3 and must still fit.
TEST(WorldGrid, ARoadEndingOnTheLastColumnAndRowFits) {
    World world(4, 5);
    world.placeTile(3, 2, Road, 0);
    EXPECT_EQ(world.cellAt(4, 3).type, Road);
    world.placeTile(2, 1, TrackCorner, 0);
    EXPECT_EQ(world.cellAt(4, 3).type, TrackCorner);
    EXPECT_TRUE(gridIsConsistent(world));
}

TEST(WorldGrid, PlacingOverPiecesRemovesThemWhole) {
    World world(6, 6);
    world.placeTile(0, 0, Road, 0);
    world.placeTile(1, 1, Path, 0);  // on the road's bottom-right square
    // The path's square belonged to the road, so the whole 2 x 2 road goes, not only the
    // overlapped square.
    EXPECT_EQ(kindsOf(world)[0], Empty);
    EXPECT_EQ(world.cellAt(1, 0).type, Empty);
    EXPECT_EQ(world.cellAt(0, 1).type, Empty);
    EXPECT_EQ(world.cellAt(1, 1).type, Path);
    EXPECT_TRUE(world.cellAt(1, 1).isOrigin);

    // A road whose block touches a track corner and a path removes both pieces whole.
    world.placeTile(2, 2, TrackCorner, 90);
    // This road covers columns 1-2 and rows 1-2, so it overlaps the path at (1, 1) and the
    // corner's origin at (2, 2); both go whole, including the corner's squares out to (4, 4).
    world.placeTile(1, 1, Road, 0);
    for (int32_t row = 0; row < 6; ++row)
        for (int32_t col = 0; col < 6; ++col) {
            const bool road = col >= 1 && col <= 2 && row >= 1 && row <= 2;
            EXPECT_EQ(world.cellAt(col, row).type, road ? Road : Empty) << col << ", " << row;
        }
    EXPECT_TRUE(gridIsConsistent(world));
}

TEST(WorldGrid, ErasingAnySquareOfAPieceFreesTheWholePiece) {
    // Erasing at each of the corner's nine squares, from (1, 1) to (3, 3), must clear all nine and
    // leave the separate path at (0, 0) as the only covered square.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            World world(5, 5);
            world.placeTile(1, 1, TrackCorner, 180);
            world.placeTile(0, 0, Path, 0);
            world.placeTile(1 + j, 1 + i, Empty, 45);
            EXPECT_EQ(world.cellAt(0, 0).type, Path);
            int covered = 0;
            for (const Cell& cell : world.grid()) covered += cell.type != Empty;
            EXPECT_EQ(covered, 1) << "erased at square " << j << ", " << i;
        }
}

// setCellRaw skips the mask refresh, so the road's mask stays 0 although a path now stands east of
// it at (2, 0); erasing a free square changes no cell yet still recomputes masks, which gives
// East.
TEST(WorldGrid, ErasingAFreeSquareChangesNoCellButRefreshesMasks) {
    World world(4, 4);
    world.placeTile(0, 0, Road, 0);
    world.setCellRaw(2, 0, Path, 0);  // a raw write leaves the road's mask stale
    ASSERT_EQ(world.cellAt(0, 0).mask, 0);
    world.placeTile(3, 3, Empty, 0);
    EXPECT_EQ(world.cellAt(0, 0).mask, East);
    EXPECT_EQ(world.cellAt(2, 0).type, Path);
}

// Placing a corner again on its own origin replaces it whole, so all nine squares take the new
// rotation of 180.
TEST(WorldGrid, PlacingTheSameKindOnItsOriginGivesAFreshPiece) {
    World world(4, 4);
    world.placeTile(1, 1, TrackCorner, 90);
    world.placeTile(1, 1, TrackCorner, 180);
    for (int32_t row = 1; row < 4; ++row)
        for (int32_t col = 1; col < 4; ++col) EXPECT_EQ(world.cellAt(col, row).rotation, 180.0f);
    EXPECT_TRUE(gridIsConsistent(world));
}

// Masks: a small picture of the grid, one character per square, and the expected mask of the
// road piece whose origin is at (col, row). 'R' marks squares of 2 x 2 roads placed at their
// top-left 'R', 'p' a path, 't' a track.
struct MaskCase {
    const char* name;
    // One string per grid row, each as long as the first.
    std::vector<std::string> rows;
    // Column and row of the road origin whose mask is checked.
    int32_t col, row;
    uint8_t mask;
};

// Rows come from the number of strings and columns from the first string, so the picture must be
// non-empty and rectangular; paths and tracks are placed before any road.
World worldFromPicture(const std::vector<std::string>& picture) {
    World world(static_cast<int32_t>(picture.size()), static_cast<int32_t>(picture[0].size()));
    for (int32_t row = 0; row < world.rows(); ++row)
        for (int32_t col = 0; col < world.cols(); ++col) {
            const char c = picture[row][col];
            if (c == 'p') world.placeTile(col, row, Path, 0);
            if (c == 't') world.placeTile(col, row, Track, 0);
        }
    // Roads last, each from the top-left 'R' of an unclaimed 2 x 2 block.
    std::vector<std::string> claimed = picture;
    for (int32_t row = 0; row < world.rows(); ++row)
        for (int32_t col = 0; col < world.cols(); ++col)
            if (claimed[row][col] == 'R') {
                // A road starts at the first 'R' met while scanning rows downward, then its 2 x 2
                // block is marked '.' in the copy so its other three 'R's start no more roads;
                // every 'R' must therefore belong to a full 2 x 2 block inside the picture.
                world.placeTile(col, row, Road, 0);
                for (int i = 0; i < 2; ++i)
                    for (int j = 0; j < 2; ++j) claimed[row + i][col + j] = '.';
            }
    return world;
}

TEST(WorldGrid, RoadConnectionMasks) {
    // Roads join paths and roads beside any side of their 2 x 2 block, through either square on
    // that side, but not tracks or diagonal neighbours, and a grid edge never gives a direction.
    const MaskCase cases[] = {
        {"alone", {"....", ".RR.", ".RR.", "...."}, 1, 1, 0},
        {"top row never North", {"RR..", "RR..", "...."}, 0, 0, 0},
        {"path above one column", {".p..", ".RR.", ".RR."}, 1, 1, North},
        {"path below either column", {"RR.", "RR.", ".p."}, 0, 0, South},
        {"road to the east", {"RRRR", "RRRR"}, 0, 0, East},
        {"road to the west", {"RRRR", "RRRR"}, 2, 0, West},
        {"paths on every side", {".p..", "pRRp", ".RR.", "..p."}, 1, 1, North | East | South | West},
        {"track does not join", {"tRR", ".RR"}, 1, 0, 0},
        {"diagonal road does not join", {"RR..", "RR..", "..RR", "..RR"}, 0, 0, 0},
        {"path beside the lower square", {"RR.", "RRp"}, 0, 0, East},
        {"last column never East", {"..RR", "..RR"}, 2, 0, 0},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        const World world = worldFromPicture(c.rows);
        EXPECT_EQ(world.cellAt(c.col, c.row).mask, c.mask);
        // The stored mask, which placing keeps current, must agree with a fresh computation.
        EXPECT_EQ(world.computeConnectionMask(c.col, c.row), c.mask);
    }
}

TEST(WorldGrid, OnlyRoadOriginsCarryAMask) {
    // Here the only road origin is (1, 0): paths at (0, 0), (3, 0) and along row 2 give West, East
    // and South; the tracks beside its lower squares add nothing, and the top row gives no North.
    const World world = worldFromPicture({"pRRp", "tRRt", "pppp"});
    for (int32_t row = 0; row < world.rows(); ++row)
        for (int32_t col = 0; col < world.cols(); ++col) {
            const Cell cell = world.cellAt(col, row);
            const bool roadOrigin = cell.type == Road && cell.isOrigin;
            if (roadOrigin) continue;
            // Every other cell, including the road's three non-origin squares, must hold mask 0.
            EXPECT_EQ(cell.mask, 0) << col << ", " << row;
            EXPECT_EQ(world.computeConnectionMask(col, row), 0) << col << ", " << row;
        }
    EXPECT_EQ(world.cellAt(1, 0).mask, East | South | West);
}

// Cells of this unnamed kind, written raw and then joined by refreshConnections, connect to each
// other side by side, while the raw road above (1, 1) adds no North to its mask.
TEST(WorldGrid, UnknownKindsJoinTheirOwnValueAsOneSquarePieces) {
    World world(3, 3);
    const auto seven = static_cast<TileType>(7);
    world.setCellRaw(1, 1, seven, 0);
    world.setCellRaw(2, 1, seven, 0);
    world.setCellRaw(1, 0, Road, 0);
    world.refreshConnections();
    EXPECT_EQ(world.cellAt(1, 1).mask, East);
    EXPECT_EQ(world.cellAt(2, 1).mask, West);
}

// A raw write into the road's square changes only kind and rotation, so (1, 1) keeps the road's
// offsets of -1, -1 and stays a non-origin; on a free square the offsets stay 0, 0 and isOrigin
// stays true.
TEST(WorldGrid, SetCellRawWritesKindAndRotationOnly) {
    World world(4, 4);
    world.placeTile(0, 0, Road, 0);
    world.setCellRaw(1, 1, Track, 90);
    Cell expected{Track, 0, 90.0f, false, -1, -1};
    EXPECT_EQ(world.cellAt(1, 1), expected);
    world.setCellRaw(3, 3, Path, 45);
    expected = Cell{Path, 0, 45.0f, true, 0, 0};
    EXPECT_EQ(world.cellAt(3, 3), expected);
    const std::vector<Cell> before = world.grid();
    // Raw writes off the grid change nothing.
    world.setCellRaw(4, 0, Path, 0);
    world.setCellRaw(-1, 0, Path, 0);
    EXPECT_EQ(world.grid(), before);
}

// clear empties cells, buildings and network but keeps the grid's size; beforehand the single path
// at (7, 7) gives one network node.
TEST(WorldGrid, ClearEmptiesGridBuildingsAndNetwork) {
    World world(8, 8);
    world.placeTile(0, 0, TrackCorner, 90);
    world.placeTile(4, 4, Road, 0);
    world.placeTile(7, 7, Path, 0);
    ASSERT_TRUE(world.placeBuilding(BuildingType::House, 0, 3));
    ASSERT_EQ(world.pathNetwork().nodes.size(), 1u);
    world.clear();
    for (const Cell& cell : world.grid()) EXPECT_EQ(cell, Cell{});
    EXPECT_TRUE(world.buildings().empty());
    EXPECT_TRUE(world.pathNetwork().nodes.empty());
    EXPECT_EQ(world.rows(), 8);
}

// Placing ground tiles neither checks nor removes buildings: the road lands and the shop stays.
TEST(WorldGrid, GroundIgnoresBuildings) {
    World world(6, 6);
    ASSERT_TRUE(world.placeBuilding(BuildingType::PizzaShop, 0, 0));
    world.placeTile(1, 1, Road, 0);
    EXPECT_EQ(world.cellAt(1, 1).type, Road);
    EXPECT_EQ(world.buildings().size(), 1u);
}

// Four thousand random edits, about a quarter of them clearPieceAt, with the grid checked after
// each. Columns span -1 to 15 and rows -1 to 12 (random() % 17 - 1 and random() % 14 - 1), so each
// edge of the 12 x 15 grid is overstepped by one square; rotations are 0, 90, 180 or 270.
TEST(WorldGrid, InvariantsHoldThroughRandomEditing) {
    std::mt19937 random(20261215);
    World world(12, 15);
    const TileType choices[] = {Empty, Path, Road, Track, TrackCorner};
    for (int step = 0; step < 4000; ++step) {
        const TileType kind = choices[random() % 5];
        const auto col = static_cast<int32_t>(random() % 17) - 1;
        const auto row = static_cast<int32_t>(random() % 14) - 1;
        const float rotation = static_cast<float>(90 * (random() % 4));
        if (random() % 4 == 0)
            world.clearPieceAt(col, row);
        else
            world.placeTile(col, row, kind, rotation);
        ASSERT_TRUE(gridIsConsistent(world)) << "after step " << step;
    }
    // Every stored mask is what the neighbours say.
    for (int32_t row = 0; row < world.rows(); ++row)
        for (int32_t col = 0; col < world.cols(); ++col)
            if (world.cellAt(col, row).isOrigin) {
                EXPECT_EQ(world.cellAt(col, row).mask, world.computeConnectionMask(col, row));
            }
}

// A path at (1, 1), a road at (4, 4), a track corner turned 90 degrees at (6, 0) and a house at (0, 6).
World smallTown() {
    World world(10, 10);
    world.placeTile(1, 1, Path, 0.0f);
    world.placeTile(4, 4, Road, 0.0f);
    world.placeTile(6, 0, TrackCorner, 90.0f);
    // The result is not checked; later cases treat the house as covering columns 0-2 and rows 6-8.
    world.placeBuilding(BuildingType::House, 0, 6);
    return world;
}

// Each case starts from a fresh smallTown. Rewriting identical content, rejected pieces, erasing
// free squares, copies and refreshes that find nothing to do must leave the revision alone.
// Placing, turning, erasing, building, removing, clearing, swapping and pasting new content must
// move it.
TEST(WorldRevision, MovesExactlyWhenATileOrABuildingChanges) {
    struct Case {
        const char* name;
        std::function<void(World&)> act;
        bool changes;
    };
    // The -0 case expects a change even though -0.0f == 0.0f compares equal as floats; erasing a
    // block over the corner's squares without its origin expects none.
    const Case cases[] = {
        {"paint a free square", [](World& w) { w.placeTile(0, 0, Path, 0.0f); }, true},
        {"paint the path again", [](World& w) { w.placeTile(1, 1, Path, 0.0f); }, false},
        {"the same road on its origin", [](World& w) { w.placeTile(4, 4, Road, 0.0f); }, false},
        {"the same road turned", [](World& w) { w.placeTile(4, 4, Road, 90.0f); }, true},
        {"a road on another square of the road", [](World& w) { w.placeTile(5, 5, Road, 0.0f); }, true},
        {"the same corner on its origin", [](World& w) { w.placeTile(6, 0, TrackCorner, 90.0f); }, false},
        {"a rotation of -0 is written as another", [](World& w) { w.placeTile(1, 1, Path, -0.0f); }, true},
        {"a piece that does not fit", [](World& w) { w.placeTile(9, 9, Road, 0.0f); }, false},
        {"erase a free square", [](World& w) { w.placeTile(0, 0, Empty, 0.0f); }, false},
        {"erase the corner from its last square", [](World& w) { w.placeTile(8, 2, Empty, 0.0f); }, true},
        {"clear a piece from a free square", [](World& w) { w.clearPieceAt(3, 3); }, false},
        {"raw write of what the cell holds", [](World& w) { w.setCellRaw(1, 1, Path, 0.0f); }, false},
        {"raw write of another kind", [](World& w) { w.setCellRaw(1, 1, Track, 0.0f); }, true},
        {"a building that fits", [](World& w) { w.placeBuilding(BuildingType::PizzaShop, 6, 6); }, true},
        {"a building over the house", [](World& w) { w.placeBuilding(BuildingType::RedHouse, 1, 7); }, false},
        {"remove where no building stands", [](World& w) { w.removeBuildingAt(9, 0); }, false},
        {"remove the house", [](World& w) { w.removeBuildingAt(2, 8); }, true},
        {"clear", [](World& w) { w.clear(); }, true},
        {"masks that are up to date", [](World& w) { w.refreshConnections(); }, false},
        {"pieces already whole", [](World& w) { w.assemblePieces(); }, false},
        {"take another town", [](World& w) { World other(10, 10); w.swapTown(other); }, true},
        {"copy a block", [](World& w) { (void)w.copyBlock(0, 0, 10, 10); }, false},
        {"paste a block of what stands there", [](World& w) { w.pasteBlock(w.copyBlock(0, 0, 10, 10), 0, 0); }, false},
        {"paste a block elsewhere", [](World& w) { w.pasteBlock(w.copyBlock(0, 0, 3, 3), 3, 7); }, true},
        {"erase a block of free squares", [](World& w) { w.eraseBlock(2, 2, 2, 2); }, false},
        {"erase a block over the corner's squares but not its origin", [](World& w) { w.eraseBlock(7, 0, 3, 3); }, false},
        {"erase a block holding the path", [](World& w) { w.eraseBlock(0, 0, 2, 2); }, true},
        {"erase a block holding the house's top-left square", [](World& w) { w.eraseBlock(0, 6, 1, 1); }, true},
        {"remove buildings over free squares", [](World& w) { w.removeBuildingsOver(4, 0, 2, 3); }, false},
        {"remove buildings over the house's last square", [](World& w) { w.removeBuildingsOver(2, 8, 5, 5); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world = smallTown();
        const uint64_t before = world.revision();
        c.act(world);
        EXPECT_EQ(world.revision() != before, c.changes);
    }
    // A clear that finds nothing to remove leaves the revision as it was.
    World empty(10, 10);
    const uint64_t emptyRevision = empty.revision();
    empty.clear();
    EXPECT_EQ(empty.revision(), emptyRevision) << "clearing an empty town changes nothing";
}

// Each copy must equal a town of the expected size built by hand. The block from (1, 0), 6 wide
// and 5 high, holds the origins of the road at (4, 4) and the corner at (6, 0). It grows to 8
// columns and 6 rows to reach the road's row 5 and the corner's column 8, and every piece shifts
// left by one. Squares of pieces whose origin lies outside stay empty, and any part off the grid
// is clipped.
TEST(WorldBlocks, ACopyHoldsWholeWhatStartsInTheBlockAndNothingElse) {
    const World town = smallTown();
    struct Case {
        const char* name;
        int32_t col, row, width, height;
        int32_t rows, cols;                  // of the copy
        std::function<void(World&)> byHand;  // on a town of that size
    };
    const Case cases[] = {
        {"the road and the corner reach past the block", 1, 0, 6, 5, 6, 8,
         [](World& w) {
             w.placeTile(0, 1, Path, 0.0f);
             w.placeTile(3, 4, Road, 0.0f);
             w.placeTile(5, 0, TrackCorner, 90.0f);
         }},
        {"the corner's squares without its origin", 7, 0, 2, 3, 3, 2, [](World&) {}},
        {"the house's top-left square", 0, 6, 1, 1, 3, 3, [](World& w) { w.placeBuilding(BuildingType::House, 0, 0); }},
        {"the house's other squares", 1, 6, 2, 3, 3, 2, [](World&) {}},
        {"partly off the grid", -3, -2, 5, 4, 2, 2, [](World& w) { w.placeTile(1, 1, Path, 0.0f); }},
        {"off the grid", 10, 0, 4, 4, 0, 0, [](World&) {}},
        {"no squares", 2, 2, 0, 3, 0, 0, [](World&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const World block = town.copyBlock(c.col, c.row, c.width, c.height);
        World expected(c.rows, c.cols);
        c.byHand(expected);
        EXPECT_EQ(block.rows(), c.rows);
        EXPECT_EQ(block.cols(), c.cols);
        EXPECT_EQ(block.grid(), expected.grid());
        EXPECT_EQ(block.buildings(), expected.buildings());
        EXPECT_TRUE(gridIsConsistent(block));
    }
}

// The whole town pasted at (2, 1) moves the path to (3, 2) and the road to (6, 5). The corner
// would need columns 8 to 10 of a 10-column grid, and the house at (2, 7) would overlap the shop
// at (3, 7), so both are skipped rather than clipped.
TEST(WorldBlocks, APasteSkipsWhatDoesNotFitAndErasingTakesOnlyWhatStartsInTheBlock) {
    World town = smallTown();
    const World block = town.copyBlock(0, 0, 10, 10);
    World pasted(10, 10);
    pasted.placeBuilding(BuildingType::PizzaShop, 3, 7);
    World byHand = pasted;
    pasted.pasteBlock(block, 2, 1);
    // The corner would reach past the right edge and the house stand on the pizza shop's squares.
    byHand.placeTile(3, 2, Path, 0.0f);
    byHand.placeTile(6, 5, Road, 0.0f);
    EXPECT_EQ(pasted.grid(), byHand.grid());
    EXPECT_EQ(pasted.buildings(), byHand.buildings());

    // Columns 4-9 and rows 0-5 hold the origins of the road and the corner but not of the path or
    // the house, so only those two pieces go, each erased whole.
    town.eraseBlock(4, 0, 6, 6);
    World erased = smallTown();
    erased.placeTile(4, 4, Empty, 0.0f);
    erased.placeTile(6, 0, Empty, 0.0f);
    EXPECT_EQ(town.grid(), erased.grid());
    EXPECT_EQ(town.buildings(), erased.buildings());
    EXPECT_TRUE(gridIsConsistent(town));
}

TEST(WorldRevision, NeverComesBackToAnEarlierValue) {
    // Whatever a World is assigned, its revision goes on from where it was, so that something drawn
    // at an earlier revision can never pass for the new contents.
    World world = smallTown();
    const World fresh(10, 10);
    const uint64_t before = world.revision();
    // Assignment copies contents but must raise the revision above both the old value and the
    // source's.
    world = fresh;
    EXPECT_GT(world.revision(), before);
    EXPECT_GT(world.revision(), fresh.revision());
    const uint64_t assigned = world.revision();
    world = smallTown();
    EXPECT_GT(world.revision(), assigned);
}

// swapTown exchanges grid, buildings and network both ways, checked against copies taken
// beforehand.
TEST(WorldTown, SwappingTakesTheOtherTownWholeWithItsNetwork) {
    World world = smallTown();
    World other(10, 10);
    other.placeTile(2, 2, Road, 0.0f);
    other.placeTile(4, 2, Road, 0.0f);
    other.placeBuilding(BuildingType::RedHouse, 5, 5);
    const World before = world;
    const World otherBefore = other;
    world.swapTown(other);
    EXPECT_EQ(world.grid(), otherBefore.grid());
    EXPECT_EQ(world.buildings(), otherBefore.buildings());
    EXPECT_EQ(other.grid(), before.grid());
    EXPECT_EQ(other.buildings(), before.buildings());
    EXPECT_EQ(world.pathNetwork().nodes, otherBefore.pathNetwork().nodes);
    EXPECT_EQ(other.pathNetwork().nodes, before.pathNetwork().nodes);
    // Where buildings stand comes along too: the old house's squares are free, the red house's taken.
    EXPECT_TRUE(world.placeBuilding(BuildingType::House, 0, 6));
    EXPECT_FALSE(world.placeBuilding(BuildingType::House, 6, 6));
    EXPECT_TRUE(gridIsConsistent(world));
}
}  // namespace

namespace {
// The network a World of the same squares builds from nothing.
PathNetwork freshNetworkOf(const World& world) {
    // Only Path squares are placed again, each with rotation 0, so the network is expected to
    // depend on path squares alone.
    World fresh(world.rows(), world.cols());
    for (int32_t row = 0; row < world.rows(); ++row)
        for (int32_t col = 0; col < world.cols(); ++col)
            if (world.cellAt(col, row).type == Path) fresh.placeTile(col, row, Path, 0.0f);
    return fresh.pathNetwork();
}

// networkBuilds counts rebuilds of the path network. Each case states what an operation may cost,
// then requires the network to equal one built from nothing. Edits that touch no path square cost
// none, swapping brings the other town's network along, and a whole line placed or erased with
// placeTiles costs one.
TEST(WorldNetwork, EveryOperationLeavesItCurrentRebuiltAtMostOnce) {
    struct Case {
        const char* name;
        std::function<void(World&)> act;
        int builds;  // rebuilds the operation makes
    };
    // All ten squares of one row, for placing or erasing a line in one call.
    const auto line = [](int32_t row) {
        std::vector<GridPoint> squares;
        for (int32_t col = 0; col < 10; ++col) squares.push_back({col, row});
        return squares;
    };
    const Case cases[] = {
        {"a path placed", [](World& w) { w.placeTile(3, 3, Path, 0.0f); }, 1},
        {"a path on a path", [](World& w) { w.placeTile(1, 1, Path, 0.0f); }, 0},
        {"a road over the path", [](World& w) { w.placeTile(0, 0, Road, 0.0f); }, 1},
        {"a road where no path was", [](World& w) { w.placeTile(7, 7, Road, 0.0f); }, 0},
        {"the path erased", [](World& w) { w.placeTile(1, 1, Empty, 0.0f); }, 1},
        {"the path cleared", [](World& w) { w.clearPieceAt(1, 1); }, 1},
        {"a line of path in one go", [&](World& w) { w.placeTiles(line(5), Path, 0.0f); }, 1},
        {"a line erased in one go", [&](World& w) { w.placeTiles(line(1), Empty, 0.0f); }, 1},
        {"a raw path", [](World& w) { w.setCellRaw(8, 8, Path, 0.0f); }, 1},
        {"a building", [](World& w) { w.placeBuilding(BuildingType::PizzaShop, 6, 6); }, 0},
        {"clear", [](World& w) { w.clear(); }, 1},
        {"another town swapped in",
         [](World& w) {
             World other(10, 10);
             other.placeTile(2, 8, Path, 0.0f);
             w.swapTown(other);
         },
         0},
        {"a change undone and redone",
         [](World& w) {
             // The undone and redone change costs three: one for the recorded placement, one for
             // the undo and one for the redo.
             w.beginChange();
             w.placeTiles({{2, 2}, {3, 2}, {4, 2}}, Path, 0.0f);
             const TownChange change = w.endChange();
             w.undoChange(change);
             w.redoChange(change);
         },
         3},
        {"a block copied", [](World& w) { (void)w.copyBlock(0, 0, 10, 10); }, 0},
        {"a block with the path pasted", [](World& w) { w.pasteBlock(w.copyBlock(0, 0, 3, 3), 5, 7); }, 1},
        {"a block without paths pasted", [](World& w) { w.pasteBlock(w.copyBlock(4, 4, 1, 1), 7, 7); }, 0},
        {"a block erased", [](World& w) { w.eraseBlock(0, 0, 10, 10); }, 1},
        {"buildings removed over a block", [](World& w) { w.removeBuildingsOver(0, 0, 10, 10); }, 0},
        {"a batch of many edits",
         [](World& w) {
             // The batch lives until the lambda returns, so its eleven edits must cost a single
             // rebuild in total.
             World::Batch batch(w);
             for (int32_t col = 0; col < 10; ++col) w.placeTile(col, 9, Path, 0.0f);
             w.placeTile(1, 1, Empty, 0.0f);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world = smallTown();
        const uint64_t before = world.networkBuilds();
        c.act(world);
        EXPECT_EQ(world.networkBuilds() - before, static_cast<uint64_t>(c.builds));
        const PathNetwork fresh = freshNetworkOf(world);
        EXPECT_EQ(world.pathNetwork().nodes, fresh.nodes);
        // The per-square lookup must match as well as the node list.
        EXPECT_EQ(world.pathNetwork().nodeAtCell, fresh.nodeAtCell);
    }
}
}  // namespace
