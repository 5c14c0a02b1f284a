/*
 * Builds the TiledMap record of a town from its world, its collected ground cells and its read
 * pictures, and names the picture files written beside the map. buildTownMap hands out gids: the
 * ground tileset first, then a collection tileset of building pictures. It then adds four layers
 * with fixed ids 1 to 4: the background image, the ground tiles, the building objects and the path
 * objects. Object ids come from one counter shared by the building and path layers, so the order
 * of those two calls fixes every object id and nextObjectId.
 */
#include "maps/town_map.h"

#include <filesystem>

#include "buildings/building_picture.h"
#include "buildings/building_texture_catalog.h"
#include "simulation/town_ways.h"
#include "view/view.h"
#include "world/world.h"

namespace {
// ASCII only, whatever the locale.
bool isPlain(char c) {
    // Compared by character ranges, not by a classification function, so the locale has no effect.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '.';
}

// Keeps the length, each other byte becoming '_': "Old Town" gives "Old_Town", and a two-byte
// UTF-8 letter gives "__".
std::string safeName(const std::string& name) {
    std::string safe;
    for (const char c : name) safe += isPlain(c) ? c : '_';
    return safe;
}

// "Red House" as a file name: "red-house".
std::string fileWord(const char* kindName) {
    // Only ASCII capitals are lowered and spaces turned into hyphens; every other character is
    // kept.
    std::string word;
    for (const char* c = kindName; *c != '\0'; ++c)
        word += *c == ' ' ? '-' : (*c >= 'A' && *c <= 'Z') ? static_cast<char>(*c - 'A' + 'a') : *c;
    return word;
}

MapProperty intProperty(const char* name, int64_t value) {
    return {name, MapPropertyType::Int, std::to_string(value)};
}

MapLayer namedLayer(int id, const char* name, MapLayerKind kind) {
    MapLayer layer;
    layer.id = id;
    layer.name = name;
    layer.kind = kind;
    return layer;
}

MapObject typedObject(int id, const char* type, int x, int y) {
    MapObject object;
    object.id = id;
    object.type = type;
    object.x = x;
    object.y = y;
    return object;
}

// The pixel at the centre of a square: with TileSize 16, square 3 gives 3*16+8 = 56.
int squareMiddle(int32_t square) { return square * TileSize + TileSize / 2; }

MapLayer groundLayer(const TownMapSource& source, uint32_t firstGid) {
    MapLayer layer = namedLayer(2, "ground", MapLayerKind::Tiles);
    layer.data.reserve(source.ground.squares.size());
    // Cell 0 means no piece and stays gid 0; cell n is the nth tile of the ground tileset, so with
    // firstGid 1 cell 4 becomes gid 4.
    for (const uint32_t cell : source.ground.squares) layer.data.push_back(cell == 0 ? 0 : firstGid + cell - 1);
    return layer;
}

MapLayer buildingsLayer(const TownMapSource& source, const std::unordered_map<int32_t, uint32_t>& gids, int& nextId) {
    MapLayer layer = namedLayer(3, "buildings", MapLayerKind::Objects);
    const std::vector<Building>& buildings = source.world.buildings();
    // Indexed like buildings. A building with no doorway that has a door keeps null; one listed in
    // both lists keeps its shop doorway, which is set last.
    std::vector<const Doorway*> doors(buildings.size(), nullptr);
    const TownWays ways = buildTownWays(source.world);
    for (const std::vector<Doorway>* list : {&ways.homes, &ways.shops})
        for (const Doorway& doorway : *list)
            if (doorway.hasDoor) doors[doorway.building] = &doorway;

    // Objects follow the depth order, and the layer is drawn in "index" order, so they overlap as
    // the buildings do.
    for (const std::size_t index : buildingDepthOrder(buildings)) {
        const Building& building = buildings[index];
        const auto picture = source.pictures.buildings.find(static_cast<int32_t>(building.type));
        // A building whose kind has no picture entry gets no object at all.
        if (picture == source.pictures.buildings.end()) continue;
        MapObject object = typedObject(nextId++, buildingTypeName(building.type), 0, 0);
        const auto gid = gids.find(static_cast<int32_t>(building.type));
        // Only kinds with pixels have a gid. The others get an invisible rectangle over the
        // building's footprint in pixels.
        if (gid != gids.end()) {
            // Tiled places a tile object by its bottom-left corner.
            const int width = picture->second.width, height = picture->second.height;
            const Rectangle place = buildingPictureRect(building, static_cast<float>(width), static_cast<float>(height), View{});
            object.gid = gid->second;
            object.x = static_cast<int>(place.x);
            // The bottom edge, as a tile object's y: a top of 40 and a height of 48 give 88.
            object.y = static_cast<int>(place.y) + height;
            object.width = width;
            object.height = height;
        } else {
            object.x = building.x * TileSize;
            object.y = building.y * TileSize;
            object.width = building.width * TileSize;
            object.height = building.height * TileSize;
            object.visible = false;
        }
        // In squares, not pixels.
        object.properties = {intProperty("column", building.x), intProperty("row", building.y)};
        if (const Doorway* door = doors[index]) {
            object.properties.push_back(intProperty("doorColumn", door->door.col));
            object.properties.push_back(intProperty("doorRow", door->door.row));
        }
        layer.objects.push_back(std::move(object));
    }
    return layer;
}

MapLayer pathsLayer(const TownMapSource& source, int& nextId) {
    MapLayer layer = namedLayer(4, "paths", MapLayerKind::Objects);
    layer.visible = source.showPaths;
    layer.colour = PathsLayerColour;
    const std::vector<PathNode>& nodes = source.world.pathNetwork().nodes;
    // Nodes take consecutive ids in node order, so node i has id firstNodeId + i; the runs' from
    // and to depend on this.
    const int firstNodeId = nextId;
    for (const PathNode& node : nodes) {
        MapObject object = typedObject(nextId++, "Path Node", squareMiddle(node.col), squareMiddle(node.row));
        object.point = true;
        object.properties = {intProperty("column", node.col), intProperty("row", node.row)};
        layer.objects.push_back(std::move(object));
    }
    // Each run once, from its end with the smaller node index, as the overlay draws it.
    for (std::size_t from = 0; from < nodes.size(); ++from) {
        for (const PathEdge& edge : nodes[from].edges) {
            // Skips edges pointing back or to the node itself, already written from their lower
            // end, and targets outside the node list.
            if (edge.target < 0 || static_cast<std::size_t>(edge.target) <= from ||
                static_cast<std::size_t>(edge.target) >= nodes.size())
                continue;
            const PathNode& start = nodes[from];
            const PathNode& end = nodes[static_cast<std::size_t>(edge.target)];
            MapObject object = typedObject(nextId++, "Path Run", squareMiddle(start.col), squareMiddle(start.row));
            // Relative to the start's centre: from square (2,5) to (6,5), the second point is
            // (4*TileSize, 0).
            object.polyline = {{0, 0}, {(end.col - start.col) * TileSize, (end.row - start.row) * TileSize}};
            object.properties = {{"from", MapPropertyType::Object, std::to_string(firstNodeId + static_cast<int>(from))},
                                 {"to", MapPropertyType::Object, std::to_string(firstNodeId + edge.target)},
                                 intProperty("squares", edge.length)};
            layer.objects.push_back(std::move(object));
        }
    }
    return layer;
}
}  // namespace

// "Old Town.tmx" gives "Old_Town-background.png", "Old_Town-ground.png" and, for a "Red House"
// kind, "Old_Town-red-house.png"; a stem with no characters falls back to "map".
MapFileNames mapFileNames(const std::string& mapPath) {
    std::string stem = safeName(std::filesystem::path(mapPath).stem().string());
    if (stem.empty()) stem = "map";
    MapFileNames names{stem + "-background.png", stem + "-ground.png", {}};
    for (const BuildingPictureFile& picture : buildingPictureFiles)
        names.buildings[static_cast<int32_t>(picture.type)] = stem + "-" + fileWord(buildingTypeName(picture.type)) + ".png";
    return names;
}

TiledMap buildTownMap(const TownMapSource& source) {
    const World& world = source.world;
    TiledMap map;
    map.width = world.cols();
    map.height = world.rows();
    map.tileWidth = TileSize;
    map.tileHeight = TileSize;
    map.properties = {{"program", MapPropertyType::String, "Brindlewick"},
                      {"version", MapPropertyType::String, BRINDLEWICK_VERSION}};

    // The ground's cells, then the buildings' pictures, each tileset's gids after the last's.
    uint32_t nextGid = 1;
    const uint32_t groundGid = nextGid;
    if (source.ground.count > 0) {
        // Whole rows of cells, the last one filled out with transparent cells: a reader that counts
        // the tileset's cells from its picture finds as many as it says.
        const int columns = groundTilesetColumns(source.ground);
        // Ceiling division: 10 pieces in 4 columns make 3 rows, so tileCount is 12 and the image
        // is 4x3 cells.
        const int rows = (source.ground.count + columns - 1) / columns;
        MapTileset ground;
        ground.firstGid = groundGid;
        ground.name = "ground";
        ground.tileWidth = TileSize;
        ground.tileHeight = TileSize;
        ground.tileCount = columns * rows;
        ground.columns = columns;
        ground.image = source.files.ground;
        ground.imageWidth = columns * TileSize;
        ground.imageHeight = rows * TileSize;
        for (int i = 0; i < source.ground.count; ++i) {
            MapTile tile;
            tile.id = i;
            tile.type = tileTypeName(source.ground.kinds[static_cast<std::size_t>(i)]);
            ground.tiles.push_back(std::move(tile));
        }
        map.tilesets.push_back(std::move(ground));
        // The buildings' gids start after the padded count, so in that example at 13.
        nextGid += static_cast<uint32_t>(ground.tileCount);
    }
    MapTileset buildings;
    buildings.firstGid = nextGid;
    buildings.name = "buildings";
    std::unordered_map<int32_t, uint32_t> buildingGids;
    for (const BuildingPictureFile& file : buildingPictureFiles) {
        const int32_t kind = static_cast<int32_t>(file.type);
        const auto picture = source.pictures.buildings.find(kind);
        // Kinds without pixels get no tile and no gid, which makes their buildings invisible
        // rectangles.
        if (picture == source.pictures.buildings.end() || !picture->second.hasPixels()) continue;
        MapTile tile;
        // Tile ids run 0, 1, 2 in list order, and each gid is firstGid plus the id.
        tile.id = buildings.tileCount++;
        tile.type = buildingTypeName(file.type);
        tile.image = source.files.buildings.at(kind);
        tile.imageWidth = picture->second.width;
        tile.imageHeight = picture->second.height;
        buildingGids[kind] = nextGid + static_cast<uint32_t>(tile.id);
        buildings.tiles.push_back(std::move(tile));
        // The tileset's cell size is the largest picture's width and height.
        buildings.tileWidth = std::max(buildings.tileWidth, picture->second.width);
        buildings.tileHeight = std::max(buildings.tileHeight, picture->second.height);
    }
    // With no building picture, no empty tileset is added.
    if (buildings.tileCount > 0) map.tilesets.push_back(std::move(buildings));

    // The one object id counter, advanced by the buildings layer and then by the paths layer.
    int nextId = 1;
    MapLayer background = namedLayer(1, "background", MapLayerKind::Image);
    background.image = source.files.background;
    background.imageWidth = source.backgroundWidth;
    background.imageHeight = source.backgroundHeight;
    map.layers.push_back(std::move(background));
    map.layers.push_back(groundLayer(source, groundGid));
    map.layers.push_back(buildingsLayer(source, buildingGids, nextId));
    map.layers.push_back(pathsLayer(source, nextId));
    // Layers 1 to 4 are taken.
    map.nextLayerId = 5;
    map.nextObjectId = nextId;
    return map;
}
