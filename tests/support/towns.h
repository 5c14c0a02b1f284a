#pragma once

#include <cstdint>
#include <vector>

#include "world/world.h"

// The towns that tests and benchmarks are run on, made in one place so that every one of them means
// the same by "a full town" or "a random town". Each is made from its seed alone.

// Every square covered by a piece: kinds drawn from `kinds` (repeat a kind to make it likelier) in
// quarter turns, with a few draws for one that fits there before Path is taken. With
// `everyRoadShape`, a road of each of the sixteen masks comes first, along the top, each in a 4 x 4
// block with path where its mask joins and track where it does not. Then `buildings` buildings of
// the three kinds at random places where they fit (fewer if the town has no room for them).
struct FullTown {
    unsigned seed = 2026;
    std::vector<TileType> kinds{TileType::Path, TileType::Path, TileType::Road,
                                TileType::Road, TileType::Track, TileType::TrackCorner};
    bool everyRoadShape = true;
    int buildings = 100;
};
World makeFullTown(int32_t rows, int32_t cols, const FullTown& recipe = {});

// Pieces laid over one another at random places, kinds and rotations (a later piece replacing what it
// overlaps), then buildings at random places, each kept where it fits. Kinds, rotations and building
// kinds may include values the editor never makes, as a hand-edited world file may.
struct RandomTown {
    unsigned seed = 1;
    int pieces = 0;
    int buildings = 0;
    std::vector<TileType> kinds{TileType::Path, TileType::Path, TileType::Road, TileType::Track,
                                TileType::TrackCorner};
    std::vector<float> rotations{0.0f, 90.0f, 180.0f, 270.0f};
    std::vector<BuildingType> buildingKinds{BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop};
};
World makeRandomTown(int32_t rows, int32_t cols, const RandomTown& recipe);

// Streets of path squares along every sixth row and column (about a third of the squares), each
// 5 x 5 block between them holding up to five pieces of road, track, track corner, path, nothing or
// a kind the editor does not know, each kept inside its block.
World makeStreetTown(int32_t rows, int32_t cols, unsigned seed = 2024);

// A full town that comes alive when it plays: every square but those under buildings covered, every
// road shape, and bands of houses with pizza shops on the path street below them, a road along every
// band and two long lines of track; near the bottom, a yard of four rows filled as makeFullTown fills
// everything else left (its row is livingTownYardRow). At 80 x 45 it has over a hundred houses that
// reach a pizza shop, about three hundred road pieces and at least two runs of track.
World makeLivingTown(int32_t rows, int32_t cols, unsigned seed = 2026);
// The first row of the living town's yard.
int32_t livingTownYardRow(int32_t rows);

// The small sample town of tools/town_preview, on a grid of at least 80 x 45: every road shape on a
// ring road with a cross, spurs and dead ends, rows of houses with garden paths and pizza shops, a
// park of paths and a rail loop.
World makeSampleTown(int32_t rows, int32_t cols);

// How many distinct road masks the town's road pieces show.
int roadShapes(const World& world);
