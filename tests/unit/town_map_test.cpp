/*
 * Checks buildTownMap, which turns a World into a Tiled map: a background image layer, a ground
 * tile layer, and object layers for buildings and paths. It also checks mapFileNames, which names
 * the map's companion pictures. mapOf runs collectGroundTiles and passes the result to
 * buildTownMap, along with the pictures, names derived from maps/harbour.tmj and a 1280 by 720
 * background. A small hand-built town is checked against worked pixel numbers. Generated towns are
 * checked against buildingDepthOrder, buildTownWays and the world's path network. The building
 * pictures are blank; only their sizes matter.
 */
#include "maps/town_map.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>

#include "buildings/building_picture.h"
#include "simulation/town_ways.h"
#include "support/towns.h"
#include "world/world.h"

namespace {
// The buildings' pictures at the sizes of the editor's; their pixels do not matter here.
MapPictures buildingPictures() {
    // pictures.tiles is left unset, so ground squares fall back to their kind's colour, as the
    // first test relies on.
    MapPictures pictures;
    const auto picture = [](int width, int height) {
        // The width is widened to size_t before multiplying, so the byte count of width times
        // height times four RGBA bytes is not computed in int.
        return RgbaPixels{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 4, 255)};
    };
    pictures.buildings[static_cast<int32_t>(BuildingType::RedHouse)] = picture(48, 58);
    pictures.buildings[static_cast<int32_t>(BuildingType::House)] = picture(48, 64);
    pictures.buildings[static_cast<int32_t>(BuildingType::PizzaShop)] = picture(48, 48);
    return pictures;
}

TiledMap mapOf(const World& world, const MapPictures& pictures, bool showPaths = false) {
    const GroundTiles ground = collectGroundTiles(world, pictures.tiles);
    const MapFileNames files = mapFileNames("maps/harbour.tmj");
    // 1280 and 720 become the background layer's image size; showPaths defaults to false, leaving
    // the paths layer hidden.
    return buildTownMap({world, ground, pictures, files, 1280, 720, showPaths});
}

const MapLayer& layerNamed(const TiledMap& map, const std::string& name) {
    for (const MapLayer& layer : map.layers)
        if (layer.name == name) return layer;
    // Throwing rather than returning a bad reference turns a missing layer into a clear test
    // failure.
    throw std::runtime_error("no layer " + name);
}

// Property values are held as text, so numbers and object ids are given as decimal strings.
MapProperty intProperty(const char* name, int value) { return {name, MapPropertyType::Int, std::to_string(value)}; }
MapProperty objectProperty(const char* name, int id) { return {name, MapPropertyType::Object, std::to_string(id)}; }

// A house with a path at its door, a pizza shop with one at its side, a red house with none, placed so
// that the list's order is not the drawing's, and buildings of kinds the editor does not draw.
World smallTown() {
    // From this world the map comes out 30 squares wide and 20 high.
    World world(20, 30);
    // An L of seven squares: row 8 from column 6 to 9, then column 9 down to row 11. That gives
    // nodes at (6,8), the corner (9,8) and (9,11), and two runs of four squares each.
    for (const GridPoint square : {GridPoint{6, 8}, {7, 8}, {8, 8}, {9, 8}, {9, 9}, {9, 10}, {9, 11}})
        world.placeTile(square.col, square.row, TileType::Path, 0);
    world.placeBuilding(BuildingType::House, 5, 5);
    world.placeBuilding(BuildingType::PizzaShop, 10, 10);
    // The red house is placed last yet drawn first, so object order must follow the drawing, not
    // the list.
    world.placeBuilding(BuildingType::RedHouse, 10, 4);
    // A kind given only by number, and BuildingType::None, have no entry in buildingPictures and
    // must not become objects.
    world.placeBuilding(static_cast<BuildingType>(7), 20, 15);
    world.placeBuilding(BuildingType::None, 25, 2);
    return world;
}

TEST(TownMap, TheMapsLayersTilesetsAndProperties) {
    const World world = smallTown();
    const TiledMap map = mapOf(world, buildingPictures());
    EXPECT_EQ(map.width, 30);
    EXPECT_EQ(map.height, 20);
    EXPECT_EQ(map.tileWidth, 16);
    EXPECT_EQ(map.tileHeight, 16);
    ASSERT_EQ(map.properties.size(), 2u);
    EXPECT_EQ(map.properties[0], (MapProperty{"program", MapPropertyType::String, "Brindlewick"}));
    EXPECT_EQ(map.properties[1].name, "version");
    // The version is checked only for its three dotted numbers, not for a value.
    EXPECT_TRUE(std::regex_match(map.properties[1].value, std::regex("[0-9]+\\.[0-9]+\\.[0-9]+")));

    ASSERT_EQ(map.layers.size(), 4u);
    const std::vector<std::pair<std::string, MapLayerKind>> layers{{"background", MapLayerKind::Image},
                                                                   {"ground", MapLayerKind::Tiles},
                                                                   {"buildings", MapLayerKind::Objects},
                                                                   {"paths", MapLayerKind::Objects}};
    std::set<int> ids;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(map.layers[i].name, layers[i].first);
        EXPECT_EQ(map.layers[i].kind, layers[i].second);
        // Every layer is visible except paths, which shows only when showPaths is passed.
        EXPECT_EQ(map.layers[i].visible, map.layers[i].name != "paths") << map.layers[i].name;
        ids.insert(map.layers[i].id);
    }
    EXPECT_EQ(ids.size(), 4u);
    // Layer ids are distinct, and nextLayerId lies past the largest of them.
    EXPECT_GT(map.nextLayerId, *ids.rbegin());
    // Companion names come from the map's stem, harbour.
    EXPECT_EQ(map.layers[0].image, "harbour-background.png");
    EXPECT_EQ(map.layers[0].imageWidth, 1280);
    EXPECT_EQ(map.layers[0].imageHeight, 720);
    EXPECT_TRUE(layerNamed(mapOf(world, buildingPictures(), true), "paths").visible) << "shown when asked";

    // Without the tiles' pictures every path square is its kind's colour: one cell, gid 1.
    ASSERT_EQ(map.tilesets.size(), 2u);
    const MapTileset& ground = map.tilesets[0];
    EXPECT_EQ(ground.name, "ground");
    EXPECT_EQ(ground.firstGid, 1u);
    EXPECT_EQ(ground.tileCount, 1);
    EXPECT_EQ(ground.image, "harbour-ground.png");
    EXPECT_EQ(ground.imageWidth, 16);
    ASSERT_EQ(ground.tiles.size(), 1u);
    EXPECT_EQ(ground.tiles[0].type, "Path");
    const std::vector<uint32_t>& data = layerNamed(map, "ground").data;
    // 30 columns by 20 rows give 600 cells, indexed row times 30 plus column. data[8 * 30 + 6] is
    // the path square at column 6, row 8; 0 marks an empty square.
    ASSERT_EQ(data.size(), 600u);
    EXPECT_EQ(data[8 * 30 + 6], 1u);
    EXPECT_EQ(data[11 * 30 + 9], 1u);
    EXPECT_EQ(data[0], 0u);

    const MapTileset& buildings = map.tilesets[1];
    EXPECT_EQ(buildings.name, "buildings");
    // Gids continue after the ground tileset's single tile, so the first building tile is gid 2.
    EXPECT_EQ(buildings.firstGid, 2u);
    EXPECT_EQ(buildings.columns, 0) << "a collection of images";
    EXPECT_EQ(buildings.tileWidth, 48);
    // The tileset's cell is 48 by 64, the size of the tallest picture, the house's.
    EXPECT_EQ(buildings.tileHeight, 64);
    ASSERT_EQ(buildings.tiles.size(), 3u);
    const std::vector<std::tuple<std::string, std::string, int>> tiles{{"Red House", "harbour-red-house.png", 58},
                                                                       {"House", "harbour-house.png", 64},
                                                                       {"Pizza Shop", "harbour-pizza-shop.png", 48}};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        // Tile ids run 0, 1, 2, and each tile keeps its own picture height: 58, 64 or 48.
        EXPECT_EQ(buildings.tiles[i].id, static_cast<int>(i));
        EXPECT_EQ(buildings.tiles[i].type, std::get<0>(tiles[i]));
        EXPECT_EQ(buildings.tiles[i].image, std::get<1>(tiles[i]));
        EXPECT_EQ(buildings.tiles[i].imageWidth, 48);
        EXPECT_EQ(buildings.tiles[i].imageHeight, std::get<2>(tiles[i]));
    }
}

// By hand: each building where its picture is drawn (Tiled places a tile object by its bottom-left
// corner), in the order they are drawn, with its squares and its door; and the path network's nodes
// and runs at the middles of their squares.
TEST(TownMap, BuildingsAndPathsAsObjects) {
    const TiledMap map = mapOf(smallTown(), buildingPictures());
    const std::vector<MapObject>& buildings = layerNamed(map, "buildings").objects;
    ASSERT_EQ(buildings.size(), 3u) << "buildings of no kind the editor draws are left out";
    struct Expected {
        const char* type;
        uint32_t gid;
        int x, y, width, height;
        std::vector<MapProperty> properties;
    };
    // Objects are anchored bottom-left. The red house's 58-pixel picture starts 10 pixels above
    // row 4's top, 64, so y = 64 - 10 + 58 = 112, the bottom of its three squares; x is 10 times
    // 16, 160. Each gid is 2 plus the tile id. The house's door is (6, 8) and the pizza shop's (9,
    // 11), both path ends beside them.
    const Expected expected[] = {
        {"Red House", 2, 160, 4 * 16 - 10 + 58, 48, 58, {intProperty("column", 10), intProperty("row", 4)}},
        {"House", 3, 80, 5 * 16 - 16 + 64, 48, 64,
         {intProperty("column", 5), intProperty("row", 5), intProperty("doorColumn", 6), intProperty("doorRow", 8)}},
        {"Pizza Shop", 4, 160, 10 * 16 + 48, 48, 48,
         {intProperty("column", 10), intProperty("row", 10), intProperty("doorColumn", 9), intProperty("doorRow", 11)}},
    };
    for (std::size_t i = 0; i < buildings.size(); ++i) {
        SCOPED_TRACE(expected[i].type);
        const MapObject& object = buildings[i];
        // Object ids start at 1 in drawing order; the path objects carry on from 4.
        EXPECT_EQ(object.id, static_cast<int>(i) + 1);
        EXPECT_EQ(object.type, expected[i].type);
        EXPECT_EQ(object.gid, expected[i].gid);
        EXPECT_EQ(object.x, expected[i].x);
        EXPECT_EQ(object.y, expected[i].y);
        EXPECT_EQ(object.width, expected[i].width);
        EXPECT_EQ(object.height, expected[i].height);
        EXPECT_TRUE(object.visible);
        EXPECT_EQ(object.properties, expected[i].properties);
    }

    const std::vector<MapObject>& paths = layerNamed(map, "paths").objects;
    ASSERT_EQ(paths.size(), 5u);
    const GridPoint nodes[] = {{6, 8}, {9, 8}, {9, 11}};
    for (int i = 0; i < 3; ++i) {
        const MapObject& node = paths[static_cast<std::size_t>(i)];
        EXPECT_EQ(node.id, 4 + i);
        EXPECT_EQ(node.type, "Path Node");
        EXPECT_TRUE(node.point);
        // A node sits at its square's middle: (6, 8) is drawn at (104, 136).
        EXPECT_EQ(node.x, nodes[i].col * 16 + 8);
        EXPECT_EQ(node.y, nodes[i].row * 16 + 8);
        EXPECT_EQ(node.properties,
                  (std::vector<MapProperty>{intProperty("column", nodes[i].col), intProperty("row", nodes[i].row)}));
    }
    const MapObject& east = paths[3];
    EXPECT_EQ(east.id, 7);
    EXPECT_EQ(east.type, "Path Run");
    EXPECT_EQ(east.x, 6 * 16 + 8);
    EXPECT_EQ(east.y, 8 * 16 + 8);
    // A run's polyline is relative to its start: three squares east is 48 pixels, while squares
    // counts both ends, giving 4.
    EXPECT_EQ(east.polyline, (std::vector<MapPoint>{{0, 0}, {48, 0}}));
    EXPECT_EQ(east.properties, (std::vector<MapProperty>{objectProperty("from", 4), objectProperty("to", 5),
                                                         intProperty("squares", 4)}));
    const MapObject& south = paths[4];
    EXPECT_EQ(south.x, 9 * 16 + 8);
    EXPECT_EQ(south.polyline, (std::vector<MapPoint>{{0, 0}, {0, 48}}));
    EXPECT_EQ(south.properties, (std::vector<MapProperty>{objectProperty("from", 5), objectProperty("to", 6),
                                                          intProperty("squares", 4)}));
    // Ids 1 to 8 are taken by three buildings, three nodes and two runs, so the next free id is 9.
    EXPECT_EQ(map.nextObjectId, 8 + 1);
}

TEST(TownMap, ABuildingWithoutAPictureIsAHiddenRectangleOverItsSquares) {
    MapPictures pictures = buildingPictures();
    // An empty picture takes the house out of the tileset, leaving two tiles.
    pictures.buildings[static_cast<int32_t>(BuildingType::House)] = RgbaPixels{};
    const TiledMap map = mapOf(smallTown(), pictures);
    const MapTileset& buildings = map.tilesets.back();
    ASSERT_EQ(buildings.tiles.size(), 2u);
    EXPECT_EQ(buildings.tiles[1].type, "Pizza Shop");
    const MapObject& house = layerNamed(map, "buildings").objects[1];
    EXPECT_EQ(house.type, "House");
    EXPECT_EQ(house.gid, 0u);
    EXPECT_FALSE(house.visible);
    // Without a tile the object is a rectangle from the top-left of its squares: column 5 and row
    // 5 give (80, 80), and three squares make 48 by 48.
    EXPECT_EQ(std::vector<int>({house.x, house.y, house.width, house.height}), std::vector<int>({80, 80, 48, 48}));
    // Gid 3 is firstGid 2 plus the pizza shop's tile id 1, so tile ids leave no gap.
    EXPECT_EQ(layerNamed(map, "buildings").objects[2].gid, 3u) << "the pizza shop's tile follows the red house's";

    // An empty town has no ground tileset; the buildings' tileset then starts at gid 1.
    const TiledMap empty = mapOf(World(10, 10), buildingPictures());
    ASSERT_EQ(empty.tilesets.size(), 1u);
    EXPECT_EQ(empty.tilesets[0].firstGid, 1u);
    EXPECT_TRUE(layerNamed(empty, "buildings").objects.empty());
    EXPECT_TRUE(layerNamed(empty, "paths").objects.empty());
    EXPECT_EQ(empty.nextObjectId, 1);
}

// Over whole towns: every building the editor draws is there once, in the drawing order, with the door
// the town's ways give it; every node is one point; every run of the network is one polyline from
// the middle of one node's square to the other's, naming the two points.
TEST(TownMap, WholeTownsAgreeWithTheirBuildingsAndPathNetwork) {
    // Three generated towns of the same size: a living one, a dense seeded one and the sample.
    const std::pair<const char*, World> towns[] = {
        {"the living town", makeLivingTown(45, 80)},
        {"the full town", makeFullTown(45, 80, FullTown{.seed = 14, .buildings = 100})},
        {"the sample town", makeSampleTown(45, 80)},
    };
    for (const auto& [name, world] : towns) {
        SCOPED_TRACE(name);
        const TiledMap map = mapOf(world, buildingPictures());

        const std::vector<MapObject>& objects = layerNamed(map, "buildings").objects;
        const std::vector<std::size_t> order = buildingDepthOrder(world.buildings());
        const TownWays ways = buildTownWays(world);
        std::map<std::size_t, GridPoint> doors;
        // Doors come from both homes and shops, keyed by building index, and only where hasDoor is
        // set.
        for (const auto* list : {&ways.homes, &ways.shops})
            for (const Doorway& doorway : *list)
                if (doorway.hasDoor) doors[doorway.building] = doorway.door;
        ASSERT_EQ(objects.size(), order.size());
        // More than ten buildings, so the comparison is not vacuous.
        ASSERT_GT(objects.size(), 10u);
        std::size_t withDoors = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            const Building& building = world.buildings()[order[i]];
            std::vector<MapProperty> properties{intProperty("column", building.x), intProperty("row", building.y)};
            if (doors.contains(order[i])) {
                properties.push_back(intProperty("doorColumn", doors[order[i]].col));
                properties.push_back(intProperty("doorRow", doors[order[i]].row));
                ++withDoors;
            }
            EXPECT_EQ(objects[i].type, buildingTypeName(building.type));
            EXPECT_EQ(objects[i].properties, properties);
            EXPECT_EQ(objects[i].x, building.x * 16);
            // y is the bottom of the squares, row plus height times 16.
            EXPECT_EQ(objects[i].y, building.y * 16 + building.height * 16) << "every kind's picture ends at its bottom";
        }
        if (std::string(name) == "the living town") {
            // Over a hundred doors in the living town make sure the door properties are really
            // exercised.
            EXPECT_GT(withDoors, 100u);
        }

        const std::vector<PathNode>& nodes = world.pathNetwork().nodes;
        std::map<int, const MapObject*> points;
        std::set<std::pair<int, int>> runs;
        std::size_t runEnds = 0;
        // Each run appears in the edge lists of both its ends, so twice the run count must equal
        // this sum.
        for (const PathNode& node : nodes) runEnds += node.edges.size();
        for (const MapObject& object : layerNamed(map, "paths").objects) {
            if (object.type == "Path Node") {
                EXPECT_TRUE(object.point);
                points[object.id] = &object;
                continue;
            }
            ASSERT_EQ(object.type, "Path Run");
            ASSERT_EQ(object.polyline.size(), 2u);
            ASSERT_EQ(object.properties.size(), 3u);
            // points fills as node objects are met, so a run listed before its nodes gets a null
            // pointer from operator[] and fails the next assertion.
            const MapObject* from = points[std::stoi(object.properties[0].value)];
            const MapObject* to = points[std::stoi(object.properties[1].value)];
            ASSERT_TRUE(from && to) << "a run names the points at its ends";
            EXPECT_EQ(object.x, from->x);
            EXPECT_EQ(object.y, from->y);
            EXPECT_EQ(object.x + object.polyline[1].x, to->x);
            EXPECT_EQ(object.y + object.polyline[1].y, to->y);
            EXPECT_TRUE(object.x == to->x || object.y == to->y) << "a run is straight";
            // squares is the straight distance in squares plus one for the far end: 48 pixels
            // gives 48 / 16 + 1 = 4.
            EXPECT_EQ(std::stoi(object.properties[2].value),
                      (std::abs(to->x - from->x) + std::abs(to->y - from->y)) / 16 + 1);
            // Each pair appears once, and never again in the opposite direction.
            EXPECT_TRUE(runs.insert({from->id, to->id}).second && !runs.contains({to->id, from->id}))
                << "each run once";
        }
        ASSERT_EQ(points.size(), nodes.size());
        ASSERT_GT(nodes.size(), 10u);
        std::size_t index = 0;
        // std::map iterates by ascending id, so the node points must be numbered in the order of
        // pathNetwork().nodes.
        for (const auto& [id, point] : points) {
            EXPECT_EQ(point->x, nodes[index].col * 16 + 8);
            EXPECT_EQ(point->y, nodes[index].row * 16 + 8);
            ++index;
        }
        EXPECT_EQ(runs.size() * 2, runEnds);
    }
}

// The stem is the file name without its last extension, whatever its case. Each character outside
// the kept set becomes an underscore, as do the bytes \xc3 and \xa4 one for one, and an empty path
// gives map.
TEST(TownMap, CompanionFilesAreNamedAfterTheMapInPlainCharacters) {
    struct Case {
        const char* map;
        const char* stem;
    };
    const Case cases[] = {
        {"saves/town.tmj", "town"},
        {"harbour.TMX", "harbour"},
        {"/tmp/maps/old.town.tmj", "old.town"},
        {"my town.tmj", "my_town"},
        {"a#b%c?&.tmx", "a_b_c__"},
        {"h\xc3\xa4" "fen.tmj", "h__fen"},
        {"", "map"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        const MapFileNames names = mapFileNames(c.map);
        const std::string stem = c.stem;
        EXPECT_EQ(names.background, stem + "-background.png");
        EXPECT_EQ(names.ground, stem + "-ground.png");
        EXPECT_EQ(names.buildings.at(static_cast<int32_t>(BuildingType::RedHouse)), stem + "-red-house.png");
        EXPECT_EQ(names.buildings.at(static_cast<int32_t>(BuildingType::House)), stem + "-house.png");
        EXPECT_EQ(names.buildings.at(static_cast<int32_t>(BuildingType::PizzaShop)), stem + "-pizza-shop.png");
    }
}
}  // namespace
