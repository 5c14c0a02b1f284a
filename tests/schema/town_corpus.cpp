// Writes town files as the editor writes them into a folder, one of each kind of town the tests run
// on: empty, every kind of piece and building, full, living, streets, and random towns with kinds and
// rotations the editor never makes. The schema test validates each against data/town.schema.json.
//
//   town_corpus FOLDER
#include <cstdio>
#include <fstream>
#include <string>

#include "persistence/world_file.h"
#include "support/towns.h"
#include "world/world.h"

namespace {

World everyKind() {
    World town(12, 16);
    int32_t col = 0;
    for (const TileType kind : {TileType::Path, TileType::Road, TileType::Track, TileType::TrackCorner})
        for (const float rotation : {0.0f, 90.0f, 180.0f, 270.0f}) {
            town.placeTile(col % 16, col / 16 * 3, kind, rotation);
            col += tileFootprint(kind);
        }
    for (const BuildingType kind : {BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop})
        town.placeBuilding(kind, 3 * static_cast<int32_t>(kind), 8);
    return town;
}

// Values only a hand-edited file gives: fractions, large and small rotations, unknown kinds.
World oddValues() {
    World town(3, 4);
    town.placeTile(0, 0, TileType::Path, 12.3456789f);
    town.placeTile(1, 0, TileType::Track, 1e6f);
    town.placeTile(2, 0, static_cast<TileType>(7), -0.0001f);
    town.placeTile(3, 0, static_cast<TileType>(INT32_MIN), -1.17549e-38f);
    town.placeTile(0, 1, TileType::Track, 3.40282e38f);
    town.placeBuilding(BuildingType::None, 0, 0);
    town.placeBuilding(static_cast<BuildingType>(5), 3, 2);
    return town;
}

bool write(const std::string& folder, const std::string& name, const World& town) {
    std::ofstream file(folder + "/" + name, std::ios::binary);
    file << worldFileText(town);
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: town_corpus FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = write(folder, "empty.json", World(45, 80)) && write(folder, "every-kind.json", everyKind()) &&
              write(folder, "odd-values.json", oddValues()) && write(folder, "full.json", makeFullTown(45, 80)) &&
              write(folder, "living.json", makeLivingTown(45, 80)) && write(folder, "streets.json", makeStreetTown(45, 80));
    for (unsigned seed = 1; ok && seed <= 20; ++seed)
        ok = write(folder, "random-" + std::to_string(seed) + ".json",
                   makeRandomTown(5 + static_cast<int32_t>(seed % 30), 5 + static_cast<int32_t>(seed * 7 % 40),
                                  RandomTown{.seed = seed,
                                             .pieces = 200,
                                             .buildings = 30,
                                             .kinds = {TileType::Path, TileType::Road, TileType::Track,
                                                       TileType::TrackCorner, TileType::Empty, static_cast<TileType>(7)},
                                             .rotations = {0, 90, 180, 270, 45.5f, -12.25f},
                                             .buildingKinds = {BuildingType::RedHouse, BuildingType::House,
                                                               BuildingType::PizzaShop, static_cast<BuildingType>(6)}}));
    if (!ok) std::fprintf(stderr, "town_corpus: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
