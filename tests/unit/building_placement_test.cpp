/*
 * Tests where the World accepts a building, how it removes one, and that a refused placement
 * leaves its building list untouched. A footprint comes from makeBuilding: 3 x 3 for the three
 * named kinds, and 1 x 1 for None and for unknown kinds. Any kind can be placed. None records
 * never block others, but unknown kinds do. A final randomized run compares the World's answers
 * with a plain walk of its list over thousands of places and removals.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "world/world.h"

namespace {
constexpr BuildingType None = BuildingType::None;
constexpr BuildingType RedHouse = BuildingType::RedHouse;
constexpr BuildingType House = BuildingType::House;
constexpr BuildingType PizzaShop = BuildingType::PizzaShop;
// A kind value outside the named ones, which makeBuilding gives a 1 x 1 footprint.
constexpr BuildingType Kind7 = static_cast<BuildingType>(7);

struct Placement {
    BuildingType type;
    int32_t col;
    int32_t row;
};

struct PlacementCase {
    std::string name;
    std::vector<Placement> standing;  // placed first, each must succeed
    Placement candidate;
    bool accepted;
};

// All on a 20 x 20 grid.
const std::vector<PlacementCase> placementCases = {
    {"bottom-right corner, ending on the last column and row", {}, {RedHouse, 17, 17}, true},
    {"top-left corner", {}, {RedHouse, 0, 0}, true},
    {"one column past the right edge", {}, {RedHouse, 18, 17}, false},
    {"one row past the bottom edge", {}, {RedHouse, 17, 18}, false},
    {"left of the grid", {}, {RedHouse, -1, 0}, false},
    {"above the grid", {}, {RedHouse, 0, -1}, false},
    {"far outside", {}, {House, 100, 100}, false},
    {"column at the largest int", {}, {RedHouse, INT32_MAX, 0}, false},
    {"row at the largest int", {}, {RedHouse, 0, INT32_MAX}, false},
    {"column whose sum with the width wraps in 32 bits", {}, {RedHouse, INT32_MAX - 1, 0}, false},
    {"row whose sum with the height wraps in 32 bits", {}, {PizzaShop, 0, INT32_MAX - 2}, false},
    {"both at the smallest int", {}, {House, INT32_MIN, INT32_MIN}, false},
    {"None, 1 x 1, in the last square", {}, {None, 19, 19}, true},
    {"None just outside", {}, {None, 20, 19}, false},
    {"unknown kind, 1 x 1, in the last square", {}, {Kind7, 19, 19}, true},
    {"unknown kind with a large row", {}, {Kind7, 0, INT32_MAX}, false},

    {"touching on the right", {{House, 5, 5}}, {PizzaShop, 8, 5}, true},
    {"touching on the left", {{House, 5, 5}}, {PizzaShop, 2, 5}, true},
    {"touching above", {{House, 5, 5}}, {PizzaShop, 5, 2}, true},
    {"touching below", {{House, 5, 5}}, {PizzaShop, 5, 8}, true},
    {"touching at the top-left corner", {{House, 5, 5}}, {PizzaShop, 2, 2}, true},
    {"touching at the bottom-right corner", {{House, 5, 5}}, {PizzaShop, 8, 8}, true},
    {"touching at the top-right corner", {{House, 5, 5}}, {PizzaShop, 8, 2}, true},
    {"touching at the bottom-left corner", {{House, 5, 5}}, {PizzaShop, 2, 8}, true},
    {"overlapping one corner square, bottom-right", {{House, 5, 5}}, {PizzaShop, 7, 7}, false},
    {"overlapping one corner square, top-left", {{House, 5, 5}}, {PizzaShop, 3, 3}, false},
    {"overlapping one corner square, top-right", {{House, 5, 5}}, {PizzaShop, 7, 3}, false},
    {"overlapping one corner square, bottom-left", {{House, 5, 5}}, {PizzaShop, 3, 7}, false},
    {"same place", {{House, 5, 5}}, {RedHouse, 5, 5}, false},
    {"overlap with the second of two", {{House, 0, 0}, {House, 10, 10}}, {RedHouse, 11, 9}, false},
    {"between two, touching both", {{House, 0, 0}, {House, 6, 0}}, {RedHouse, 3, 0}, true},

    {"a None record does not block", {{None, 6, 6}}, {House, 5, 5}, true},
    {"an unknown kind blocks its square", {{Kind7, 6, 6}}, {House, 5, 5}, false},
    {"beside an unknown kind", {{Kind7, 6, 6}}, {House, 7, 7}, true},
    {"a None candidate is refused on a building", {{House, 5, 5}}, {None, 6, 6}, false},
    {"a None candidate on another None", {{None, 6, 6}}, {None, 6, 6}, true},
    {"an unknown candidate is refused on a building", {{House, 5, 5}}, {Kind7, 7, 7}, false},
};

TEST(BuildingPlacement, AcceptsOrRefusesAndOnlyAppendsWhenAccepted) {
    for (const PlacementCase& c : placementCases) {
        SCOPED_TRACE(c.name);
        World world(20, 20);
        // ASSERT ends this case if a standing building is refused, because every later expectation
        // assumes it stands.
        for (const Placement& p : c.standing) ASSERT_TRUE(world.placeBuilding(p.type, p.col, p.row));
        const std::vector<Building> before = world.buildings();
        const Building candidate = makeBuilding(c.candidate.type, c.candidate.col, c.candidate.row);

        // canPlaceBuilding is asked first and must leave the list as it was. placeBuilding must
        // then give the same answer and, on success, append exactly the makeBuilding record.
        EXPECT_EQ(world.canPlaceBuilding(candidate), c.accepted);
        EXPECT_EQ(world.buildings(), before);
        EXPECT_EQ(world.placeBuilding(c.candidate.type, c.candidate.col, c.candidate.row), c.accepted);
        std::vector<Building> expected = before;
        if (c.accepted) expected.push_back(candidate);
        EXPECT_EQ(world.buildings(), expected);
    }
}

TEST(BuildingPlacement, EmptyGridRefusesEverything) {
    World world(0, 0);
    // With no squares, even a 1 x 1 None record has nowhere to fit.
    EXPECT_FALSE(world.placeBuilding(None, 0, 0));
    EXPECT_FALSE(world.placeBuilding(House, 0, 0));
    EXPECT_TRUE(world.buildings().empty());
}

TEST(BuildingPlacement, NarrowGridBoundsColumnsAndRowsSeparately) {
    // Swapping rows and cols in the bounds test would accept these.
    World world(3, 10);
    // World takes rows then columns, so this grid has 3 rows and 10 columns. A house at column 7
    // ends on column 9, while a house at row 1 would need rows 1 to 3.
    EXPECT_TRUE(world.placeBuilding(House, 7, 0));
    EXPECT_FALSE(world.placeBuilding(House, 0, 1));
    EXPECT_FALSE(world.placeBuilding(None, 0, 3));
    EXPECT_TRUE(world.placeBuilding(None, 0, 2));
}

TEST(BuildingPlacement, BuildingsStandOnTilesAndLeaveThemAlone) {
    World world(10, 10);
    world.placeTile(0, 0, TileType::Road, 0);
    world.placeTile(2, 0, TileType::Path, 0);
    world.placeTile(0, 2, TileType::Track, 90);
    const std::vector<Cell> ground = world.grid();
    EXPECT_TRUE(world.placeBuilding(RedHouse, 0, 0));
    // Placing a building leaves every cell of the grid as it was, tiles under the red house
    // included.
    EXPECT_EQ(world.grid(), ground);
}

TEST(BuildingRemoval, AnyOfTheNineSquaresRemovesTheBuilding) {
    for (int32_t dr = 0; dr < 3; ++dr) {
        for (int32_t dc = 0; dc < 3; ++dc) {
            SCOPED_TRACE(::testing::Message() << "square +" << dc << ",+" << dr);
            World world(20, 20);
            ASSERT_TRUE(world.placeBuilding(House, 5, 5));
            // The house covers columns and rows 5 to 7, so each of the nine offsets lands inside
            // its footprint.
            EXPECT_TRUE(world.removeBuildingAt(5 + dc, 5 + dr));
            EXPECT_TRUE(world.buildings().empty());
        }
    }
}

TEST(BuildingRemoval, SquaresAroundTheBuildingRemoveNothing) {
    World world(20, 20);
    ASSERT_TRUE(world.placeBuilding(House, 5, 5));
    const std::vector<Building> before = world.buildings();
    // The ring of squares just outside the 3 x 3 footprint, then far and extreme squares.
    std::vector<std::pair<int32_t, int32_t>> squares;
    // Rows and columns 4 and 8 lie one square outside the 5 to 7 footprint on each side, corners
    // included.
    for (int32_t i = 4; i <= 8; ++i) squares.insert(squares.end(), {{i, 4}, {i, 8}, {4, i}, {8, i}});
    // The extreme values check that a far-off square is never taken for one inside the house.
    squares.insert(squares.end(), {{-1, -1}, {INT32_MAX, 5}, {5, INT32_MAX}, {INT32_MIN, INT32_MIN}, {19, 19}});
    for (const auto& [col, row] : squares) {
        EXPECT_FALSE(world.removeBuildingAt(col, row)) << col << "," << row;
        EXPECT_EQ(world.buildings(), before);
    }
}

TEST(BuildingRemoval, RemovingFromTheMiddleKeepsTheOrderOfTheRest) {
    struct Case {
        int32_t col;  // square removed, on row 0
        std::vector<int32_t> leftXs;
    };
    // A at column 0, B at 3, C at 6, D at 9, placed in that order.
    const Case cases[] = {{0, {3, 6, 9}}, {4, {0, 6, 9}}, {8, {0, 3, 9}}, {11, {0, 3, 6}}, {12, {0, 3, 6, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.col);
        World world(20, 20);
        for (const int32_t x : {0, 3, 6, 9}) ASSERT_TRUE(world.placeBuilding(PizzaShop, x, 0));
        // Success is expected exactly when one of the four shops was removed, leaving three.
        EXPECT_EQ(world.removeBuildingAt(c.col, 1), c.leftXs.size() == 3);
        std::vector<int32_t> xs;
        for (const Building& b : world.buildings()) xs.push_back(b.x);
        EXPECT_EQ(xs, c.leftXs);
    }
}

TEST(BuildingRemoval, FirstInListOrderGoesOneAtATime) {
    World world(20, 20);
    // The None record does not block the house, so both cover (6, 6), the None record first.
    ASSERT_TRUE(world.placeBuilding(None, 6, 6));
    ASSERT_TRUE(world.placeBuilding(House, 5, 5));
    ASSERT_TRUE(world.placeBuilding(Kind7, 0, 0));

    // The None record is first in the list and covers (6, 6), so it goes first. Removal finds None
    // records even though placement ignores them.
    EXPECT_TRUE(world.removeBuildingAt(6, 6));
    ASSERT_EQ(world.buildings().size(), 2u);
    EXPECT_EQ(world.buildings()[0].type, House);
    EXPECT_TRUE(world.removeBuildingAt(6, 6));
    ASSERT_EQ(world.buildings().size(), 1u);
    EXPECT_EQ(world.buildings()[0].type, Kind7);
    // Nothing covers (6, 6) any more, so the third removal there fails and the unknown kind stays.
    EXPECT_FALSE(world.removeBuildingAt(6, 6));

    // An unknown kind is removed like any other.
    EXPECT_TRUE(world.removeBuildingAt(0, 0));
    EXPECT_TRUE(world.buildings().empty());
    EXPECT_FALSE(world.removeBuildingAt(0, 0));
}

TEST(BuildingRemoval, FreedSquaresTakeANewBuilding) {
    World world(20, 20);
    ASSERT_TRUE(world.placeBuilding(House, 5, 5));
    // The red house at (6, 6) would share squares 6 to 7 with the house until the house is removed
    // through its corner square (7, 7).
    ASSERT_FALSE(world.placeBuilding(RedHouse, 6, 6));
    ASSERT_TRUE(world.removeBuildingAt(7, 7));
    EXPECT_TRUE(world.placeBuilding(RedHouse, 6, 6));
}

// The placement rule as a plain walk of the list, the way it reads: the World answers from the squares
// its buildings stand on instead, and must give the same answer after any run of places and removals.
bool fitsByWalkingTheList(const World& world, const Building& candidate) {
    // The sums are done in 64 bits, so a column such as INT32_MAX - 1 plus a width of 3 cannot
    // wrap to a negative number and pass.
    if (candidate.x < 0 || candidate.y < 0 || int64_t{candidate.x} + candidate.width > world.cols() ||
        int64_t{candidate.y} + candidate.height > world.rows())
        return false;
    for (const Building& other : world.buildings()) {
        // None records never block, as in the World.
        if (other.type == None) continue;
        // Ranges are half-open on both axes. A house at column 5 spans 5 to 7, so a shop at column
        // 8 does not overlap it: 8 < 5 + 3 is false.
        if (candidate.x < other.x + other.width && other.x < candidate.x + candidate.width &&
            candidate.y < other.y + other.height && other.y < candidate.y + candidate.height)
            return false;
    }
    return true;
}

TEST(BuildingPlacement, AgreesWithAWalkOfTheListThroughRandomPlacingAndRemoving) {
    std::mt19937 random(17);
    const BuildingType kinds[] = {None, RedHouse, House, PizzaShop, Kind7};
    World world(14, 16);
    for (int step = 0; step < 20000; ++step) {
        // Columns run from -1 to 16 on a 16-column grid and rows from -1 to 14 on a 14-row grid,
        // so squares one past each edge come up as well as inside ones.
        const int32_t col = static_cast<int32_t>(random() % 18) - 1;
        const int32_t row = static_cast<int32_t>(random() % 16) - 1;
        // About a third of the steps remove at a random square, often one with no building, so the
        // list both grows and shrinks.
        if (random() % 3 == 0) {
            world.removeBuildingAt(col, row);
            continue;
        }
        const Building candidate = makeBuilding(kinds[random() % 5], col, row);
        const bool expected = fitsByWalkingTheList(world, candidate);
        // The fixed seed makes every run draw the same steps, and the step number in the message
        // locates the first disagreement.
        ASSERT_EQ(world.canPlaceBuilding(candidate), expected) << "step " << step;
        ASSERT_EQ(world.placeBuilding(candidate.type, col, row), expected) << "step " << step;
    }
}
}  // namespace
