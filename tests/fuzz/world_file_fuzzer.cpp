// libFuzzer target for the world file reader, two ways round.
//
// The input as text: read strictly and leniently, a read that fails leaves the World exactly as it
// was. Text that is not JSON is refused when read strictly and, read leniently, gives exactly what a
// plain reading by its keys gives. Text that is JSON reads the same both ways, as a plain reading of
// the JSON on another JSON reader (nlohmann's) reads it. Whatever loads keeps the grid's invariants
// and saves and reads back to the same town.
//
// The input as a town: squares and buildings of any kind, rotation and place, written by the writer.
// Read as JSON, the text gives exactly what the key reader gives, and a report of its load into a
// smaller grid drops the same entries on the same lines.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "persistence/world_file.h"
#include "support/grid_invariants.h"
#include "support/reference_json_reader.h"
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

bool sameTown(const World& a, const World& b) {
    return a.grid() == b.grid() && a.buildings() == b.buildings() && sameNetwork(a.pathNetwork(), b.pathNetwork());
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

// What any town that loaded must be: whole, its masks current, and the same once saved and read back.
void checkLoadedTown(const World& world) {
    require(gridInvariantBreak(world).empty(), gridInvariantBreak(world).c_str());
    for (int32_t row = 0; row < world.rows(); ++row)
        for (int32_t col = 0; col < world.cols(); ++col)
            if (world.cellAt(col, row).isOrigin)
                require(world.cellAt(col, row).mask == world.computeConnectionMask(col, row), "a stale connection mask");
    checkBuildings(world);

    // Rotations may round to six digits once.
    const std::string saved = worldFileText(world);
    World again(world.rows(), world.cols());
    require(loadWorldFromText(again, saved, nullptr, TownReading::Strict), "a saved town does not read back");
    require(sameCellsButRotation(again, world), "a saved town reads back with other pieces");
    require(worldFileText(again) == saved, "saving a town read back gives another text");
    std::vector<Building> written;
    for (const Building& b : world.buildings())
        if (b.type != BuildingType::None) written.push_back(b);
    require(again.buildings() == written, "a saved town reads back with other buildings");
}

void readAsText(std::string_view text) {
    static const World before = busyWorld();
    World strict = before, lenient = before;
    WorldFileReport strictReport, lenientReport;
    const bool strictLoaded = loadWorldFromText(strict, text, &strictReport, TownReading::Strict);
    const bool lenientLoaded = loadWorldFromText(lenient, text, &lenientReport, TownReading::Lenient);
    if (!strictLoaded) require(sameTown(strict, before), "a refused strict read changed the World");
    if (!lenientLoaded) require(sameTown(lenient, before), "a failed lenient read changed the World");

    World model = before;
    const referenceJson::Outcome json = referenceJson::load(model, text);
    if (json == referenceJson::Outcome::NotJson) {
        require(!strictLoaded && strictReport.notATown, "text that is no JSON was not refused when read strictly");
        require(strictReport.problemLine > 0 || strictReport.problem == "it is empty", "a JSON error without its line");
        World keys = before;
        require(lenientLoaded == reference::load(keys, text), "the lenient read and the key reading disagree on success");
        if (lenientLoaded) {
            require(sameTown(lenient, keys), "the lenient read and the key reading give different towns");
            require(lenientReport.damagedLine > 0, "a lenient read of broken JSON does not say where it breaks");
        }
    } else {
        require(strictLoaded == lenientLoaded && strictReport.problem == lenientReport.problem,
                "JSON reads differently strictly and leniently");
        require(lenientReport.damagedLine == 0, "JSON told as damaged");
        if (strictLoaded) require(sameTown(strict, lenient), "JSON gives another town strictly than leniently");
        // Past simdjson's bounds (numbers past 64 bits, nesting past 1024): refused without a place.
        const bool pastSimdjson = strictReport.problem == "it holds a number too large to read" ||
                                  strictReport.problem == "it is nested too deeply to read";
        if (!pastSimdjson) {
            require(strictLoaded == (json == referenceJson::Outcome::Read), "the reader and the plain JSON reading disagree");
            require(strictReport.notATown == (json == referenceJson::Outcome::NotATown),
                    "the reader and the plain JSON reading disagree on what is a town");
            if (strictLoaded) require(sameTown(strict, model), "the reader and the plain JSON reading give different towns");
        }
    }
    if (strictLoaded) checkLoadedTown(strict);
    if (lenientLoaded) checkLoadedTown(lenient);
}

// Takes bytes off the front of the input as numbers.
class Recipe {
public:
    explicit Recipe(std::string_view bytes) : bytes_(bytes) {}
    bool empty() const { return bytes_.empty(); }
    uint8_t byte() {
        if (bytes_.empty()) return 0;
        const auto value = static_cast<uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return value;
    }
    uint32_t word() { return byte() | byte() << 8 | byte() << 16 | static_cast<uint32_t>(byte()) << 24; }

private:
    std::string_view bytes_;
};

// A town from the input: squares written raw (the pieces then put together as a load does) and
// buildings placed, of any kind and any finite rotation, some outside the kinds the editor knows.
World townFrom(std::string_view bytes) {
    Recipe recipe(bytes);
    const int32_t rows = 1 + recipe.byte() % 12, cols = 1 + recipe.byte() % 12;
    World town(rows, cols);
    {
        World::Batch batch(town);
        while (!recipe.empty()) {
            const uint8_t what = recipe.byte();
            const int32_t col = recipe.byte() % (cols + 2) - 1, row = recipe.byte() % (rows + 2) - 1;
            if (what % 4 == 3) {
                const int32_t kinds[] = {1, 2, 3, 0, 7, -5};
                town.placeBuilding(static_cast<BuildingType>(kinds[recipe.byte() % 6]), col, row);
                continue;
            }
            const int32_t kinds[] = {1, 2, 3, 4, 1, 2, 0, 9, INT32_MIN, INT32_MAX};
            const float rotations[] = {0, 90, 180, 270, -0.0f, 45.5f, -12.25f, 1e-3f, 3.4e38f, 1.17549435e-38f};
            const auto kind = static_cast<TileType>(kinds[recipe.byte() % 10]);
            float rotation = rotations[recipe.byte() % 10];
            if (what % 8 == 7) {
                // Any float the bits make, but infinities and NaNs, which no reader gives.
                const uint32_t bits = recipe.word();
                std::memcpy(&rotation, &bits, sizeof rotation);
                if (!std::isfinite(rotation)) rotation = 0;
            }
            town.setCellRaw(col, row, kind, rotation);
        }
        town.assemblePieces();
        town.refreshConnections();
    }
    return town;
}

void readAsTown(std::string_view bytes) {
    const World town = townFrom(bytes);
    const std::string text = worldFileText(town);
    World asJson(town.rows(), town.cols()), asKeys(town.rows(), town.cols());
    require(loadWorldFromText(asJson, text, nullptr, TownReading::Strict), "a written town is refused");
    require(reference::load(asKeys, text), "a written town is not read by its keys");
    require(sameTown(asJson, asKeys), "a written town reads otherwise as JSON than by its keys");

    // Into a smaller grid with a report: the same entries dropped on the same lines either way.
    World smallJson((town.rows() + 1) / 2, (town.cols() + 1) / 2), smallKeys = smallJson;
    WorldFileReport jsonReport, keyReport;
    require(loadWorldFromText(smallJson, text, &jsonReport, TownReading::Strict), "a written town is refused by a smaller grid");
    require(loadWorldFromText(smallKeys, text + "]", &keyReport, TownReading::Lenient), "a damaged written town is not read");
    require(sameTown(smallJson, smallKeys), "a smaller grid reads a written town otherwise as JSON");
    require(jsonReport.dropped.size() == keyReport.dropped.size(), "the reports drop different entries");
    for (std::size_t i = 0; i < jsonReport.dropped.size(); ++i)
        require(jsonReport.dropped[i].line == keyReport.dropped[i].line && jsonReport.dropped[i].what == keyReport.dropped[i].what &&
                    jsonReport.dropped[i].why == keyReport.dropped[i].why,
                "the reports name a dropped entry otherwise");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readAsText(bytes);
    readAsTown(bytes);
    return 0;
}
