// libFuzzer target for the world file reader. Every input must leave the World either read exactly
// as a plain reading of the text reads it, with the grid's invariants whole, or, when the reading
// fails, exactly as it was. What was read must then save and read back to the same town.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "persistence/world_file.h"
#include "support/grid_invariants.h"
#include "support/reference_world_reader.h"
#include "world/world.h"

namespace {

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "world file fuzzer: %s\n", what);
    std::abort();
}

// Small enough that the numbers a fuzzer makes land inside it often.
World busyWorld() {
    World world(6, 8);
    world.placeTile(0, 0, TileType::Road, 90);
    world.placeTile(3, 2, TileType::TrackCorner, 180);
    world.placeTile(7, 5, TileType::Path, 0);
    world.placeBuilding(BuildingType::RedHouse, 0, 3);
    return world;
}

bool sameCellsButRotation(const World& a, const World& b) {
    if (a.grid().size() != b.grid().size()) return false;
    for (std::size_t i = 0; i < a.grid().size(); ++i) {
        Cell left = a.grid()[i], right = b.grid()[i];
        left.rotation = right.rotation = 0;
        if (!(left == right)) return false;
    }
    return true;
}

bool sameNetwork(const PathNetwork& a, const PathNetwork& b) {
    return a.nodes == b.nodes && a.nodeAtCell == b.nodeAtCell && a.cols == b.cols;
}

void checkBuildings(const World& world) {
    const auto& list = world.buildings();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Building& b = list[i];
        require(b == makeBuilding(b.type, b.x, b.y), "a building record that makeBuilding would not make");
        require(b.x >= 0 && b.y >= 0 && int64_t{b.x} + b.width <= world.cols() && int64_t{b.y} + b.height <= world.rows(),
                "a building outside the grid");
        if (b.type == BuildingType::None) continue;
        for (std::size_t j = 0; j < i; ++j) {
            const Building& e = list[j];
            if (e.type == BuildingType::None) continue;
            require(!(b.x < e.x + e.width && e.x < b.x + b.width && b.y < e.y + e.height && e.y < b.y + b.height),
                    "two buildings share a square");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const World before = busyWorld();

    World world = before;
    const bool loaded = loadWorldFromText(world, text);
    World reference = before;
    require(loaded == reference::load(reference, text), "the reader and the plain reading disagree on success");
    if (!loaded) {
        require(world.grid() == before.grid() && world.buildings() == before.buildings() &&
                    sameNetwork(world.pathNetwork(), before.pathNetwork()),
                "a failed read changed the World");
        return 0;
    }
    require(world.grid() == reference.grid(), "the reader and the plain reading give different grids");
    require(world.buildings() == reference.buildings(), "the reader and the plain reading give different buildings");
    require(sameNetwork(world.pathNetwork(), reference.pathNetwork()), "the path network is not that of the town read");
    require(gridInvariantBreak(world).empty(), gridInvariantBreak(world).c_str());
    for (int32_t row = 0; row < world.rows(); ++row)
        for (int32_t col = 0; col < world.cols(); ++col)
            if (world.cellAt(col, row).isOrigin)
                require(world.cellAt(col, row).mask == world.computeConnectionMask(col, row),
                        "a stale connection mask");
    checkBuildings(world);

    // Saved and read back, the town stays the same; rotations may round to six digits once.
    const std::string saved = worldFileText(world);
    World again(world.rows(), world.cols());
    require(loadWorldFromText(again, saved), "a saved town does not read back");
    require(sameCellsButRotation(again, world), "a saved town reads back with other pieces");
    require(worldFileText(again) == saved, "saving a town read back gives another text");
    std::vector<Building> written;
    for (const Building& b : world.buildings())
        if (b.type != BuildingType::None) written.push_back(b);
    require(again.buildings() == written, "a saved town reads back with other buildings");
    return 0;
}
