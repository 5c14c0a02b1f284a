#include "support/towns.h"

#include <algorithm>
#include <array>
#include <random>
#include <utility>

namespace {
// Whether every square of a piece of the kind from (col, row) lies in the grid and is free.
bool freeFor(const World& world, int32_t col, int32_t row, TileType kind) {
    if (!world.pieceFits(col, row, kind)) return false;
    const int n = tileFootprint(kind);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (world.cellAt(col + j, row + i).type != TileType::Empty) return false;
    return true;
}

void placeBuildings(World& world, std::mt19937& random, int count, const std::vector<BuildingType>& kinds) {
    if (world.rows() <= 0 || world.cols() <= 0 || kinds.empty()) return;
    // A crowded town may have no room left: give up after many misses.
    for (int placed = 0, tries = 0; placed < count && tries < 50 * count + 100; ++tries)
        placed += world.placeBuilding(kinds[random() % kinds.size()], static_cast<int32_t>(random() % world.cols()),
                                      static_cast<int32_t>(random() % world.rows()));
}
}  // namespace

World makeFullTown(int32_t rows, int32_t cols, const FullTown& recipe) {
    World world(rows, cols);
    {
        // One rebuild of the path network, when the town is whole.
        World::Batch batch(world);
        std::mt19937 random(recipe.seed);
        const int32_t blocksPerRow = cols / 4;
        if (recipe.everyRoadShape && blocksPerRow > 0 && (16 + blocksPerRow - 1) / blocksPerRow * 4 <= rows) {
            for (int mask = 0; mask < 16; ++mask) {
                const int32_t left = 4 * (mask % blocksPerRow), top = 4 * (mask / blocksPerRow);
                const auto side = [&](uint8_t bit) { return (mask & bit) ? TileType::Path : TileType::Track; };
                for (int k = 1; k <= 2; ++k) {
                    world.placeTile(left + k, top, side(North), 0.0f);
                    world.placeTile(left + k, top + 3, side(South), 0.0f);
                    world.placeTile(left, top + k, side(West), 0.0f);
                    world.placeTile(left + 3, top + k, side(East), 0.0f);
                }
                for (const auto& [dx, dy] : {std::pair{0, 0}, {3, 0}, {0, 3}, {3, 3}})
                    world.placeTile(left + dx, top + dy, TileType::Track, 0.0f);
                world.placeTile(left + 1, top + 1, TileType::Road, 0.0f);
            }
        }
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t col = 0; col < cols; ++col) {
                if (world.cellAt(col, row).type != TileType::Empty) continue;
                // A few tries for a piece that fits, so that large pieces are not crowded out by small ones.
                TileType kind = TileType::Path;
                for (int attempt = 0; attempt < 8 && !recipe.kinds.empty(); ++attempt) {
                    const TileType drawn = recipe.kinds[random() % recipe.kinds.size()];
                    if (!freeFor(world, col, row, drawn)) continue;
                    kind = drawn;
                    break;
                }
                world.placeTile(col, row, kind, 90.0f * static_cast<float>(random() % 4));
            }
        placeBuildings(world, random, recipe.buildings,
                       {BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop});
    }
    return world;
}

namespace {
constexpr int32_t LivingTownTop = 5, LivingTownYard = 4, LivingTownBottom = 5;
int32_t livingTownBands(int32_t rows) {
    return std::max((rows - LivingTownTop - 1 - LivingTownYard - LivingTownBottom) / 6, 0);
}
}  // namespace

int32_t livingTownYardRow(int32_t rows) { return LivingTownTop + 6 * livingTownBands(rows) + 1; }

World makeLivingTown(int32_t rows, int32_t cols, unsigned seed) {
    World world(rows, cols);
    {
        World::Batch batch(world);
        const auto line = [&](int32_t row, TileType kind) {
            if (row + tileFootprint(kind) > rows) return;
            for (int32_t col = 0; col + tileFootprint(kind) <= cols; col += tileFootprint(kind))
                world.placeTile(col, row, kind, 0.0f);
        };
        // Below the road shapes (rows 0 to 3) and a line of track (row 4), bands of six rows: a path
        // street, a road, then houses whose doors open onto the next band's street. At the bottom a
        // yard of four rows that is filled like a full town (the benchmarks paint and erase there),
        // a road, a second line of track and another road.
        const int32_t bands = livingTownBands(rows);
        line(4, TileType::Track);
        int32_t street = LivingTownTop;
        for (int32_t band = 0; band < bands; ++band, street += 6) {
            line(street, TileType::Path);
            line(street + 1, TileType::Road);
            for (int32_t col = 0; col + 3 <= cols; col += 3) {
                const int32_t place = col / 3;
                const BuildingType kind = place % 13 == 6   ? BuildingType::PizzaShop
                                          : place % 2 == 0 ? BuildingType::House
                                                           : BuildingType::RedHouse;
                world.placeBuilding(kind, col, street + 3);
            }
        }
        line(street, TileType::Path);
        line(street + 1 + LivingTownYard, TileType::Road);
        line(street + 1 + LivingTownYard + 2, TileType::Track);
        line(street + 1 + LivingTownYard + 3, TileType::Road);
    }
    // The road shapes along the top, and everything left covered as in a full town, but for the grass
    // under the buildings.
    std::vector<bool> built(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), false);
    for (const Building& building : world.buildings())
        for (int32_t i = 0; i < building.height; ++i)
            for (int32_t j = 0; j < building.width; ++j)
                built[static_cast<std::size_t>(building.y + i) * static_cast<std::size_t>(cols) + building.x + j] = true;
    const auto free = [&](int32_t col, int32_t row) {
        return world.inGrid(col, row) && world.cellAt(col, row).type == TileType::Empty &&
               !built[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) + col];
    };
    World full = makeFullTown(rows, cols, FullTown{.seed = seed, .buildings = 0});
    {
        World::Batch batch(world);
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t col = 0; col < cols; ++col) {
                const Cell cell = full.cellAt(col, row);
                if (!cell.isOrigin || cell.type == TileType::Empty) continue;
                // A piece of the full town goes where all of its squares are still free.
                const int n = tileFootprint(cell.type);
                bool fits = world.pieceFits(col, row, cell.type);
                for (int i = 0; fits && i < n; ++i)
                    for (int j = 0; fits && j < n; ++j) fits = free(col + j, row + i);
                if (fits) world.placeTile(col, row, cell.type, cell.rotation);
            }
        // Any square still free (where a piece of the full town overlapped a placed one) becomes path.
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t col = 0; col < cols; ++col)
                if (free(col, row)) world.placeTile(col, row, TileType::Path, 0.0f);
    }
    return world;
}

World makeRandomTown(int32_t rows, int32_t cols, const RandomTown& recipe) {
    World world(rows, cols);
    {
        // One rebuild of the path network, when the town is whole.
        World::Batch batch(world);
        std::mt19937 random(recipe.seed);
        if (rows > 0 && cols > 0 && !recipe.kinds.empty() && !recipe.rotations.empty())
            for (int i = 0; i < recipe.pieces; ++i)
                world.placeTile(static_cast<int32_t>(random() % cols), static_cast<int32_t>(random() % rows),
                                recipe.kinds[random() % recipe.kinds.size()],
                                recipe.rotations[random() % recipe.rotations.size()]);
        // Every building is tried once where it lands, as a user clicking about would.
        if (rows > 0 && cols > 0 && !recipe.buildingKinds.empty())
            for (int i = 0; i < recipe.buildings; ++i)
                world.placeBuilding(recipe.buildingKinds[random() % recipe.buildingKinds.size()],
                                    static_cast<int32_t>(random() % cols), static_cast<int32_t>(random() % rows));
    }
    return world;
}

World makeStreetTown(int32_t rows, int32_t cols, unsigned seed) {
    World world(rows, cols);
    {
        // One rebuild of the path network, when the town is whole.
        World::Batch batch(world);
        std::mt19937 random(seed);
        for (int32_t row = 0; row < rows; ++row)
            for (int32_t col = 0; col < cols; ++col)
                if (row % 6 == 0 || col % 6 == 0) world.placeTile(col, row, TileType::Path, 0);
        const std::array<TileType, 8> fill{TileType::Road, TileType::Road,  TileType::Road,        TileType::Track,
                                           TileType::Path, TileType::Empty, TileType::TrackCorner, TileType{7}};
        std::uniform_int_distribution<int> pick(0, static_cast<int>(fill.size()) - 1);
        std::uniform_int_distribution<int32_t> inside(1, 5);
        for (int32_t blockRow = 0; blockRow < rows; blockRow += 6) {
            for (int32_t blockCol = 0; blockCol < cols; blockCol += 6) {
                for (int piece = 0; piece < 5; ++piece) {
                    const TileType kind = fill[pick(random)];
                    const int32_t col = blockCol + inside(random);
                    const int32_t row = blockRow + inside(random);
                    const int n = tileFootprint(kind);
                    // Keep the streets whole: a piece stays inside its block.
                    if (col % 6 + n > 6 || row % 6 + n > 6 || world.cellAt(col, row).type != TileType::Empty) continue;
                    world.placeTile(col, row, kind, 90.0f * static_cast<float>(piece % 4));
                }
            }
        }
    }
    return world;
}

namespace {
// Road pieces from (c0, r0) to (c1, r1) inclusive along a row or a column, one per 2 squares.
void roadLine(World& world, int c0, int r0, int c1, int r1) {
    if (r0 == r1)
        for (int c = c0; c <= c1; c += 2) world.placeTile(c, r0, TileType::Road, 0.0f);
    else
        for (int r = r0; r <= r1; r += 2) world.placeTile(c0, r, TileType::Road, 0.0f);
}

// Single-square pieces (paths, straight track) over a row or a column, inclusive.
void squareLine(World& world, TileType type, int c0, int r0, int c1, int r1, float rotation = 0.0f) {
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) world.placeTile(c, r, type, rotation);
}
}  // namespace

World makeSampleTown(int32_t rows, int32_t cols) {
    World world(rows, cols);
    // A ring road with a cross in the middle: turns in all four corners, tees where the middle
    // roads meet the ring, and a dead-end spur leaving the ring on each side.
    roadLine(world, 8, 6, 48, 6);
    roadLine(world, 8, 30, 48, 30);
    roadLine(world, 8, 6, 8, 30);
    roadLine(world, 48, 6, 48, 30);
    roadLine(world, 8, 18, 48, 18);
    roadLine(world, 28, 6, 28, 30);
    roadLine(world, 18, 2, 18, 4);    // north spur: ends facing south
    roadLine(world, 2, 12, 6, 12);    // west spur
    roadLine(world, 38, 32, 38, 36);  // south spur
    roadLine(world, 50, 24, 54, 24);  // east spur, ending against a sidewalk
    squareLine(world, TileType::Path, 56, 21, 56, 28);
    roadLine(world, 18, 32, 18, 34);  // a street that runs into a sidewalk
    squareLine(world, TileType::Path, 12, 36, 25, 36);

    // A row of houses along the middle road, with a sidewalk and garden paths.
    squareLine(world, TileType::Path, 10, 17, 27, 17);
    squareLine(world, TileType::Path, 12, 16, 12, 16);
    squareLine(world, TileType::Path, 17, 16, 17, 16);
    squareLine(world, TileType::Path, 22, 16, 22, 16);
    world.placeBuilding(BuildingType::RedHouse, 11, 13);
    world.placeBuilding(BuildingType::House, 16, 13);
    world.placeBuilding(BuildingType::RedHouse, 21, 13);
    world.placeBuilding(BuildingType::House, 12, 9);
    world.placeBuilding(BuildingType::PizzaShop, 20, 9);

    // A pizza shop on the corner, with its own bit of sidewalk.
    squareLine(world, TileType::Path, 34, 17, 41, 17);
    world.placeBuilding(BuildingType::PizzaShop, 36, 14);
    world.placeBuilding(BuildingType::House, 31, 9);
    world.placeBuilding(BuildingType::RedHouse, 42, 9);

    // A park with a loop of paths, joined to the middle road by one square.
    squareLine(world, TileType::Path, 14, 20, 14, 21);
    squareLine(world, TileType::Path, 12, 22, 25, 22);
    squareLine(world, TileType::Path, 12, 27, 25, 27);
    squareLine(world, TileType::Path, 12, 23, 12, 26);
    squareLine(world, TileType::Path, 25, 23, 25, 26);
    world.placeBuilding(BuildingType::RedHouse, 17, 23);

    // A street of mixed houses.
    world.placeBuilding(BuildingType::House, 31, 21);
    world.placeBuilding(BuildingType::RedHouse, 36, 21);
    world.placeBuilding(BuildingType::House, 41, 21);
    world.placeBuilding(BuildingType::PizzaShop, 32, 26);
    world.placeBuilding(BuildingType::RedHouse, 42, 26);

    // A rail loop: a corner in each of the four turns, straight track between them.
    world.placeTile(58, 16, TileType::TrackCorner, 180.0f);
    world.placeTile(75, 16, TileType::TrackCorner, 270.0f);
    world.placeTile(58, 38, TileType::TrackCorner, 90.0f);
    world.placeTile(75, 38, TileType::TrackCorner, 0.0f);
    squareLine(world, TileType::Track, 61, 17, 74, 17);
    squareLine(world, TileType::Track, 61, 39, 74, 39);
    squareLine(world, TileType::Track, 59, 19, 59, 37, 90.0f);
    squareLine(world, TileType::Track, 76, 19, 76, 37, 90.0f);
    world.placeBuilding(BuildingType::House, 63, 22);
    world.placeBuilding(BuildingType::RedHouse, 68, 22);
    world.placeBuilding(BuildingType::PizzaShop, 65, 31);
    return world;
}

int roadShapes(const World& world) {
    std::array<bool, 16> seen{};
    for (const Cell& cell : world.grid())
        if (cell.type == TileType::Road && cell.isOrigin) seen[cell.mask & 15] = true;
    int shapes = 0;
    for (const bool shape : seen) shapes += shape;
    return shapes;
}
