// The towns the map tests export, and a comparison of a map as written with the same map as Tiled
// read it (Tiled's own JSON export of it).
//
//   map_test_towns write FOLDER        writes each town as FOLDER/NAME.json and prints the names
//   map_test_towns compare MAP THEIRS  whether the map MAP (.tmj) and THEIRS, Tiled's JSON export of a
//                                      map, hold the same layers, cells, objects, tilesets and
//                                      properties; each difference on the error stream
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "persistence/world_file.h"
#include "support/towns.h"
#include "world/world.h"

namespace {
constexpr int32_t Rows = 45, Cols = 80;

// Every piece kind at every quarter turn, on a path so that the turns show against something.
World piecesTown() {
    World world(Rows, Cols);
    for (int32_t col = 1; col < 40; ++col) world.placeTile(col, 1, TileType::Path, 0);
    for (int turn = 0; turn < 4; ++turn) {
        const float rotation = 90.0f * static_cast<float>(turn);
        world.placeTile(2 + 3 * turn, 4, TileType::Track, rotation);
        world.placeTile(2 + 4 * turn, 7, TileType::TrackCorner, rotation);
        world.placeTile(2 + 4 * turn, 12, TileType::Road, rotation);
    }
    return world;
}

// Buildings touching one another, so that each picture reaches over the one behind it, placed front
// first so that the list's order is not the drawing's, over ground that shows through their shadows.
World depthTown() {
    World world(Rows, Cols);
    for (int32_t row = 0; row < 30; ++row)
        for (int32_t col = 0; col < 24; col += 2) world.placeTile(col, row, row % 6 < 3 ? TileType::Road : TileType::Path, 0);
    const BuildingType kinds[] = {BuildingType::House, BuildingType::RedHouse, BuildingType::PizzaShop};
    for (int32_t row = 27; row >= 0; row -= 3)
        for (int32_t col = 0; col < 24; col += 3)
            world.placeBuilding(kinds[static_cast<std::size_t>(row / 3 + col / 3) % 3], col + (row / 3) % 2, row);
    return world;
}

struct Town {
    const char* name;
    World world;
};

int writeTowns(const std::string& folder) {
    std::filesystem::create_directories(folder);
    const Town towns[] = {
        {"empty", World(Rows, Cols)},
        {"pieces", piecesTown()},
        {"roads", makeFullTown(Rows, Cols, FullTown{.kinds = {TileType::Road, TileType::Road, TileType::Path}, .buildings = 0})},
        {"depth", depthTown()},
        {"sample", makeSampleTown(Rows, Cols)},
        // The picture benchmark's full town.
        {"full", makeFullTown(Rows, Cols, FullTown{.seed = 14, .buildings = Rows * Cols / 36})},
        {"living", makeLivingTown(Rows, Cols)},
        {"streets", makeStreetTown(Rows, Cols)},
        {"random", makeRandomTown(Rows, Cols, RandomTown{.seed = 5, .pieces = 900, .buildings = 60})},
    };
    for (const Town& town : towns) {
        if (!saveWorld(town.world, folder + "/" + town.name + ".json")) {
            std::fprintf(stderr, "cannot write %s/%s.json\n", folder.c_str(), town.name);
            return 1;
        }
        std::printf("%s\n", town.name);
    }
    return 0;
}

// ---- Comparing two maps ------------------------------------------------------------------------

using simdjson::dom::element;

class Comparison {
public:
    int differences = 0;

    void differ(const std::string& where, const std::string& what) {
        if (++differences <= 20) std::fprintf(stderr, "%s: %s\n", where.c_str(), what.c_str());
    }

    // A member as text, whatever its JSON type; "" when it is missing. Numbers are compared as numbers:
    // 16 and 16.0 are one.
    static std::string member(element item, const char* name) {
        element value;
        if (item[name].get(value) != simdjson::SUCCESS) return {};
        double number = 0;
        if (value.get(number) == simdjson::SUCCESS) {
            char text[32];
            std::snprintf(text, sizeof text, "%.6g", number);
            return text;
        }
        std::string_view text;
        if (value.get(text) == simdjson::SUCCESS) return std::string(text);
        bool flag = false;
        if (value.get(flag) == simdjson::SUCCESS) return flag ? "true" : "false";
        return simdjson::minify(value);
    }

    void same(element mine, element theirs, const std::string& where, const std::vector<const char*>& names,
              const std::vector<std::pair<const char*, const char*>>& defaults = {}) {
        for (const char* name : names) {
            std::string a = member(mine, name), b = member(theirs, name);
            for (const auto& [key, fallback] : defaults) {
                if (a.empty() && std::string(key) == name) a = fallback;
                if (b.empty() && std::string(key) == name) b = fallback;
            }
            if (a != b) differ(where + "." + name, "\"" + a + "\" against \"" + b + "\"");
        }
    }

    // Properties as sorted name, type, value lines: Tiled writes them by name.
    static std::vector<std::string> properties(element item) {
        std::vector<std::string> lines;
        simdjson::dom::array list;
        if (item["properties"].get(list) != simdjson::SUCCESS) return lines;
        for (element property : list)
            lines.push_back(member(property, "name") + " " + member(property, "type") + " " + member(property, "value"));
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    void sameProperties(element mine, element theirs, const std::string& where) {
        if (properties(mine) != properties(theirs)) differ(where, "the properties differ");
    }

    template <typename Each>
    void sameList(element mine, element theirs, const char* name, const std::string& where, Each each) {
        simdjson::dom::array a, b;
        const bool hasA = mine[name].get(a) == simdjson::SUCCESS, hasB = theirs[name].get(b) == simdjson::SUCCESS;
        if (!hasA || !hasB || a.size() != b.size()) {
            differ(where + "." + name, "the lists differ in length");
            return;
        }
        auto i = a.begin();
        auto j = b.begin();
        for (std::size_t n = 0; i != a.end(); ++i, ++j, ++n) each(*i, *j, where + "." + name + "[" + std::to_string(n) + "]");
    }
};

int compareMaps(const std::string& minePath, const std::string& theirsPath) {
    simdjson::dom::parser mineParser, theirsParser;
    element mine, theirs;
    if (mineParser.load(minePath).get(mine) != simdjson::SUCCESS ||
        theirsParser.load(theirsPath).get(theirs) != simdjson::SUCCESS) {
        std::fprintf(stderr, "cannot read %s or %s as JSON\n", minePath.c_str(), theirsPath.c_str());
        return 1;
    }
    Comparison c;
    c.same(mine, theirs, "map", {"type", "orientation", "renderorder", "infinite", "width", "height", "tilewidth",
                                 "tileheight", "nextlayerid", "nextobjectid"});
    c.sameProperties(mine, theirs, "map");
    c.sameList(mine, theirs, "tilesets", "map", [&](element a, element b, const std::string& where) {
        c.same(a, b, where, {"firstgid", "name", "tilewidth", "tileheight", "tilecount", "columns", "image",
                             "imagewidth", "imageheight"});
        c.sameList(a, b, "tiles", where, [&](element x, element y, const std::string& at) {
            c.same(x, y, at, {"id", "type", "image", "imagewidth", "imageheight"});
        });
    });
    c.sameList(mine, theirs, "layers", "map", [&](element a, element b, const std::string& where) {
        c.same(a, b, where, {"id", "name", "type", "visible", "image", "draworder", "color", "data"},
               {{"draworder", "topdown"}});
        c.sameProperties(a, b, where);
        if (Comparison::member(a, "type") != "objectgroup") return;
        c.sameList(a, b, "objects", where, [&](element x, element y, const std::string& at) {
            c.same(x, y, at, {"id", "type", "gid", "x", "y", "width", "height", "point", "polyline", "visible"},
                   {{"point", "false"}});
            c.sameProperties(x, y, at);
        });
    });
    if (c.differences > 0) std::fprintf(stderr, "%d differences\n", c.differences);
    return c.differences == 0 ? 0 : 1;
}
}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 2 && arguments[0] == "write") return writeTowns(arguments[1]);
    if (arguments.size() == 3 && arguments[0] == "compare") return compareMaps(arguments[1], arguments[2]);
    std::fprintf(stderr, "usage: map_test_towns write FOLDER | compare MAP.tmj THEIRS.json\n");
    return 2;
}
