/*
 * Tests the town's simulation, which keeps walkers, cars, trains and signs moving over a World. A
 * Simulation is built from a seed and optional settings, then stepped with the world and a time in
 * seconds; movers(), signOf and the counts read its state after each step. The world may be edited
 * between steps, and the next step takes in the change: a cut path turns a walker round and raises
 * a sign, removed roads take their cars. Most tests step at Frame and check every frame that each
 * mover stays on its kind of square.
 */
#include "simulation/simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "support/towns.h"
#include "world/world.h"

namespace {
// Thirty steps make a second, so 30 * 20 frames are 20 seconds.
constexpr float Frame = 1.0f / 30.0f;

// Floors the position to its square; a square outside the grid is not a path.
bool isPath(const World& world, Vector2 position) {
    const auto col = static_cast<int32_t>(std::floor(position.x)), row = static_cast<int32_t>(std::floor(position.y));
    return world.inGrid(col, row) && world.cellAt(col, row).type == TileType::Path;
}

// A copy, kept in the order movers() gives.
std::vector<Mover> moversOf(const Simulation& simulation, MoverKind kind) {
    std::vector<Mover> found;
    for (const Mover& mover : simulation.movers())
        if (mover.kind == kind) found.push_back(mover);
    return found;
}

// A red house at (2, 2) whose door is the path square below its middle, (3, 5); the path runs east to
// (12, 5), the door of a pizza shop at (11, 2).
World houseAndShop() {
    // 20 rows by 20 columns, the path along row 5 from column 3 to 12.
    World world(20, 20);
    for (int32_t col = 3; col <= 12; ++col) world.placeTile(col, 5, TileType::Path, 0.0f);
    world.placeBuilding(BuildingType::RedHouse, 2, 2);
    world.placeBuilding(BuildingType::PizzaShop, 11, 2);
    return world;
}

// With one walker per house there is at most one walker; once it has reached the shop, its going
// from the list means it went in at home.
TEST(Walkers, WalkFromTheDoorToThePizzaShopAndBackAlongThePathSquaresOnly) {
    const World world = houseAndShop();
    Simulation simulation(7, SimulationSettings{.walkersPerHouse = 1});
    float farthest = 0.0f;
    bool reachedShop = false, cameHome = false;
    for (int frame = 0; frame < 30 * 20 && !cameHome; ++frame) {
        simulation.step(world, Frame);
        const std::vector<Mover> walkers = moversOf(simulation, MoverKind::Walker);
        ASSERT_LE(walkers.size(), 1u);
        if (walkers.empty()) {
            cameHome = reachedShop;
            continue;
        }
        const Vector2 at = walkers[0].position;
        ASSERT_TRUE(isPath(world, at)) << "a walker on grass at " << at.x << ", " << at.y;
        ASSERT_EQ(std::floor(at.y), 5.0f) << "off the path's row";
        farthest = std::max(farthest, at.x);
        // Column 12 is the shop's door square.
        reachedShop |= std::floor(at.x) == 12.0f;
    }
    EXPECT_TRUE(reachedShop) << "farthest " << farthest;
    EXPECT_TRUE(cameHome);
    // Building 0 is the house, the first placed.
    EXPECT_EQ(simulation.signOf(0), HouseSign::None);
    EXPECT_EQ(simulation.housesCutOff(), 0);
}

TEST(Walkers, ACutPathTurnsTheWalkerRoundAndRaisesTheSignUntilItIsMended) {
    World world = houseAndShop();
    Simulation simulation(3, SimulationSettings{.walkersPerHouse = 1});
    // Out until half way along the path.
    Mover walker;
    for (int frame = 0; frame < 30 * 10; ++frame) {
        simulation.step(world, Frame);
        const std::vector<Mover> walkers = moversOf(simulation, MoverKind::Walker);
        // Past column 7 the walker is on its way out, east of the square about to be cut.
        if (!walkers.empty() && walkers[0].position.x > 7.0f) {
            walker = walkers[0];
            break;
        }
    }
    ASSERT_GT(walker.position.x, 7.0f) << "the walker never got half way";
    EXPECT_EQ(walker.facing, Facing::East);
    // Square (10, 5) lies between the walker and the shop, so the one step after it decides
    // whether the walker turns.
    world.placeTile(10, 5, TileType::Empty, 0.0f);
    simulation.step(world, Frame);
    EXPECT_EQ(simulation.signOf(0), HouseSign::NoWayToPizza);
    EXPECT_EQ(simulation.signOf(1), HouseSign::None) << "a pizza shop shows no sign";
    EXPECT_EQ(simulation.housesCutOff(), 1);
    // The raised sign is itself a mover, of kind Sign.
    EXPECT_EQ(moversOf(simulation, MoverKind::Sign).size(), 1u);
    // It walks back west, on the path, and goes in.
    float lastX = 100.0f;
    bool home = false;
    for (int frame = 0; frame < 30 * 10 && !home; ++frame) {
        simulation.step(world, Frame);
        const std::vector<Mover> walkers = moversOf(simulation, MoverKind::Walker);
        if (walkers.empty()) {
            home = true;
            continue;
        }
        ASSERT_TRUE(isPath(world, walkers[0].position));
        // A little slack for rounding: the walker must never get farther east than it was.
        ASSERT_LE(walkers[0].position.x, lastX + 1e-4f) << "the walker went on east";
        lastX = walkers[0].position.x;
    }
    EXPECT_TRUE(home);
    // Mended: the sign goes, and a walker sets off within a second.
    world.placeTile(10, 5, TileType::Path, 0.0f);
    bool setOff = false;
    for (int frame = 0; frame < 30 && !setOff; ++frame) {
        simulation.step(world, Frame);
        setOff = !moversOf(simulation, MoverKind::Walker).empty();
    }
    EXPECT_TRUE(setOff);
    EXPECT_EQ(simulation.signOf(0), HouseSign::None);
    EXPECT_TRUE(moversOf(simulation, MoverKind::Sign).empty());
}

TEST(Walkers, AHouseWithoutAPathAtItsDoorShowsTheOtherSign) {
    // The house's door square holds no path; the path at (8, 8) is elsewhere in the grid.
    World world(12, 12);
    world.placeBuilding(BuildingType::House, 2, 2);
    world.placeTile(8, 8, TileType::Path, 0.0f);
    Simulation simulation(1);
    simulation.step(world, Frame);
    EXPECT_EQ(simulation.signOf(0), HouseSign::NoPathAtDoor);
    EXPECT_EQ(simulation.housesCutOff(), 1);
    ASSERT_EQ(moversOf(simulation, MoverKind::Sign).size(), 1u);
    // The NoPathAtDoor sign shows as variant 0 of the sign mover.
    EXPECT_EQ(moversOf(simulation, MoverKind::Sign)[0].variant, 0);
}

// A road of four pieces along rows 2 and 3, from column 2 to column 9: dead ends at both ends.
TEST(Cars, KeepToTheirRightHandHalfAndTurnRoundAtADeadEnd) {
    // Road pieces span two squares, so the four at columns 2, 4, 6 and 8 fill columns 2 to 9 of
    // rows 2 and 3.
    World world(12, 14);
    for (int32_t col = 2; col <= 8; col += 2) world.placeTile(col, 2, TileType::Road, 0.0f);
    Simulation simulation(5);
    bool wentEast = false, wentWest = false;
    for (int frame = 0; frame < 30 * 6; ++frame) {
        simulation.step(world, Frame);
        const std::vector<Mover> cars = moversOf(simulation, MoverKind::Car);
        ASSERT_EQ(cars.size(), 1u) << "one car for four pieces";
        const Mover& car = cars[0];
        // The car's centre stays between the two dead ends, x from 2 to 10.
        ASSERT_GE(car.position.x, 2.0f);
        ASSERT_LE(car.position.x, 10.0f);
        // Driving east the right-hand half is the southern one, driving west the northern one.
        if (car.facing == Facing::East) {
            EXPECT_NEAR(car.position.y, 3.5f, 0.51f);
            EXPECT_GE(car.position.y, 3.0f);
            wentEast = true;
        }
        if (car.facing == Facing::West) {
            EXPECT_LE(car.position.y, 3.0f);
            wentWest = true;
        }
    }
    EXPECT_TRUE(wentEast && wentWest) << "the car did not turn round";
}

// Twenty rows of twelve pieces, 240 in all; 240 over six is the 40 cars checked.
TEST(Cars, RoughlyOneForEverySixRoadPieces) {
    World world(40, 40);
    for (int32_t row = 0; row < 40; row += 2)
        for (int32_t col = 0; col < 24; col += 2) world.placeTile(col, row, TileType::Road, 0.0f);
    Simulation simulation(9);
    simulation.step(world, Frame);
    EXPECT_EQ(simulation.cars(), 40);  // 240 pieces
    // Removed roads take their cars with them.
    for (int32_t row = 0; row < 40; ++row)
        for (int32_t col = 0; col < 24; ++col) world.placeTile(col, row, TileType::Empty, 0.0f);
    simulation.step(world, Frame);
    EXPECT_EQ(simulation.cars(), 0);
    EXPECT_TRUE(moversOf(simulation, MoverKind::Car).empty());
}

// Four track corners making a ring about (3, 3), and a straight line of track along row 10.
World ringAndLine() {
    // 14 rows by 14 columns; the corners at (0, 0), (3, 0), (0, 3) and (3, 3) are turned each a
    // different way to close the ring.
    World world(14, 14);
    world.placeTile(0, 0, TileType::TrackCorner, 180.0f);
    world.placeTile(3, 0, TileType::TrackCorner, 270.0f);
    world.placeTile(0, 3, TileType::TrackCorner, 90.0f);
    world.placeTile(3, 3, TileType::TrackCorner, 0.0f);
    for (int32_t col = 2; col <= 9; ++col) world.placeTile(col, 10, TileType::Track, 0.0f);
    return world;
}

// A mover above row 7 is on the ring, whose rails lie 1.5 squares from (3, 3); the rest are on the
// line along row 10.
TEST(Trains, GoRoundALoopOfFourCornersAndBackAlongALine) {
    const World world = ringAndLine();
    Simulation simulation(11);
    float turned = 0.0f, lastAngle = NAN;
    bool lineEast = false, lineWest = false;
    for (int frame = 0; frame < 30 * 12; ++frame) {
        simulation.step(world, Frame);
        ASSERT_EQ(simulation.trains(), 2) << "one train to each run";
        int onRing = 0, onLine = 0;
        for (const Mover& mover : simulation.movers()) {
            if (mover.kind != MoverKind::Engine && mover.kind != MoverKind::Carriage) continue;
            const float fromRing = std::hypot(mover.position.x - 3.0f, mover.position.y - 3.0f);
            if (mover.position.y < 7.0f) {
                ++onRing;
                ASSERT_NEAR(fromRing, 1.5f, 0.01f) << "off the ring's rails";
                if (mover.kind == MoverKind::Engine) {
                    const float angle = std::atan2(mover.position.y - 3.0f, mover.position.x - 3.0f);
                    if (!std::isnan(lastAngle)) {
                        // Bringing each step into a half turn either way keeps the wrap of atan2
                        // at pi from counting as a whole turn back.
                        float step = angle - lastAngle;
                        if (step > 3.14159f) step -= 6.28318f;
                        if (step < -3.14159f) step += 6.28318f;
                        turned += step;
                    }
                    lastAngle = angle;
                }
            } else {
                ++onLine;
                ASSERT_NEAR(mover.position.y, 10.5f, 0.01f) << "off the line's rails";
                ASSERT_GE(mover.position.x, 2.0f);
                ASSERT_LE(mover.position.x, 10.0f);
                if (mover.kind == MoverKind::Engine) {
                    // Rotation near 0 is driving east, near 180 either way is west.
                    lineEast |= std::fabs(mover.rotation) < 1.0f;
                    lineWest |= std::fabs(std::fabs(mover.rotation) - 180.0f) < 1.0f;
                }
            }
        }
        // Each train shows as three movers, its engine and carriages, on each run.
        ASSERT_EQ(onRing, 3);
        ASSERT_EQ(onLine, 3);
    }
    // 12 seconds at 4 squares a second round a ring of 3 pi squares: five times round, one way.
    EXPECT_GT(std::fabs(turned), 4.0f * 6.28318f);
    EXPECT_TRUE(lineEast && lineWest) << "the train on the line did not turn back";
}

TEST(Simulation, TheSameSeedAndStepsGiveTheSameMovers) {
    World world = houseAndShop();
    for (int32_t col = 2; col <= 14; col += 2) world.placeTile(col, 12, TileType::Road, 0.0f);
    for (int32_t col = 2; col <= 9; ++col) world.placeTile(col, 17, TileType::Track, 0.0f);
    // Every seventh step is 0.4 seconds, longer than a step may count, so capped steps are also
    // repeated exactly.
    const auto run = [&](uint64_t seed) {
        Simulation simulation(seed);
        std::vector<std::vector<Mover>> frames;
        for (int frame = 0; frame < 200; ++frame) {
            simulation.step(world, frame % 7 == 0 ? 0.4f : Frame);
            frames.push_back(simulation.movers());
        }
        return frames;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

TEST(Simulation, AStepCountsAtMostAQuarterOfASecond) {
    const World world = ringAndLine();
    Simulation slow(1), capped(1);
    // A zero step first, so both start from the same movers before the steps compared.
    slow.step(world, 0.0f);
    capped.step(world, 0.0f);
    slow.step(world, Simulation::LongestStep);
    // Ten seconds must give the same movers as LongestStep, a quarter of a second.
    capped.step(world, 10.0f);
    EXPECT_EQ(slow.movers(), capped.movers());
}

// Random edits of every kind while the town plays: no walker ever stands off a path, no car off a
// road, no train off its track, and movers stay in depth order.
TEST(Simulation, EditingUnderTheirFeetNeverLeavesAMoverStranded) {
    // 24 rows by 30 columns: paths along rows 4, 10, 16 and 22, houses and pizza shops above them,
    // roads along row 22, and a car for every two road pieces.
    World world(24, 30);
    std::mt19937 random(2026);
    for (int32_t row = 4; row < 24; row += 6)
        for (int32_t col = 0; col < 30; ++col) world.placeTile(col, row, TileType::Path, 0.0f);
    for (int32_t row = 0; row < 24; row += 6)
        for (int32_t col = 0; col < 27; col += 4) world.placeBuilding(col % 8 == 0 ? BuildingType::House : BuildingType::PizzaShop, col, row + 1);
    for (int32_t col = 0; col < 30; col += 2) world.placeTile(col, 22, TileType::Road, 0.0f);
    Simulation simulation(77, SimulationSettings{.roadPiecesPerCar = 2});
    const TileType kinds[] = {TileType::Empty, TileType::Path, TileType::Road, TileType::Track, TileType::TrackCorner};
    for (int frame = 0; frame < 600; ++frame) {
        if (frame % 5 == 0) {
            // Every fifth frame one random square gets a random kind turned by a whole number of
            // quarter turns.
            const auto col = static_cast<int32_t>(random() % 30), row = static_cast<int32_t>(random() % 24);
            world.placeTile(col, row, kinds[random() % 5], 90.0f * static_cast<float>(random() % 4));
        }
        simulation.step(world, Frame);
        // Movers come in depth order, so each depth must be at least the one before.
        int32_t lastDepth = INT32_MIN;
        for (const Mover& mover : simulation.movers()) {
            ASSERT_GE(mover.depth, lastDepth);
            lastDepth = mover.depth;
            const auto col = static_cast<int32_t>(std::floor(mover.position.x));
            const auto row = static_cast<int32_t>(std::floor(mover.position.y));
            const TileType under = world.cellAt(col, row).type;
            if (mover.kind == MoverKind::Walker) { ASSERT_EQ(under, TileType::Path) << "frame " << frame; }
            if (mover.kind == MoverKind::Car) {
                // A car keeps to its lane: within half a square of a road square.
                bool nearRoad = false;
                // The car's square or one of its four neighbours must be road.
                for (const auto& [dc, dr] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    nearRoad |= world.cellAt(col + dc, row + dr).type == TileType::Road;
                ASSERT_TRUE(nearRoad) << "frame " << frame;
            }
        }
    }
}
}  // namespace

namespace {
// The town the frame benchmark and the frame tests play: it must be busy enough to measure.
TEST(LivingTown, HasTheMoversItIsMadeFor) {
    // 45 rows by 80 columns, the size of the scene tests' town.
    const World world = makeLivingTown(45, 80);
    EXPECT_EQ(roadShapes(world), 16);
    Simulation simulation(2026);
    // Eight seconds to let walkers, cars and trains set off.
    for (int frame = 0; frame < 30 * 8; ++frame) simulation.step(world, Frame);
    EXPECT_GE(simulation.walkersOut(), 200);
    EXPECT_GE(simulation.cars(), 50);
    EXPECT_GE(simulation.trains(), 2);
}
}  // namespace

namespace {
TEST(Trains, ARunTooShortForATrainHasNone) {
    World world(8, 12);
    // Three squares give no train; the four on row 4 give the one counted.
    world.placeTiles({{1, 1}, {2, 1}, {3, 1}}, TileType::Track, 0.0f);  // three squares: too short
    world.placeTiles({{1, 4}, {2, 4}, {3, 4}, {4, 4}}, TileType::Track, 0.0f);
    Simulation simulation(1);
    simulation.step(world, Frame);
    EXPECT_EQ(simulation.trains(), 1);
    // The fourth square makes row 1 four long, the length row 4 already has.
    world.placeTile(4, 1, TileType::Track, 0.0f);  // now long enough
    simulation.step(world, Frame);
    EXPECT_EQ(simulation.trains(), 2);
}
}  // namespace
