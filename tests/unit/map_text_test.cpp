#include "maps/map_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_folder.h"

namespace {
// A map of 3 x 2 cells with one of everything the texts hold: properties of each type, both kinds of
// tileset, an image, a tile and two object layers, a tile object, a hidden rectangle, a point and a
// polyline, and names that need escaping.
TiledMap smallMap() {
    TiledMap map;
    map.width = 3;
    map.height = 2;
    map.nextLayerId = 5;
    map.nextObjectId = 5;
    map.properties = {{"program", MapPropertyType::String, "Brindlewick"}, {"count", MapPropertyType::Int, "-3"}};

    MapTileset ground;
    ground.firstGid = 1;
    ground.name = "ground";
    ground.tileWidth = 16;
    ground.tileHeight = 16;
    ground.tileCount = 2;
    ground.columns = 2;
    ground.image = "small-ground.png";
    ground.imageWidth = 32;
    ground.imageHeight = 16;
    ground.tiles = {{0, "Path", "", 0, 0}, {1, "Track Corner", "", 0, 0}};
    MapTileset buildings;
    buildings.firstGid = 3;
    buildings.name = "buildings";
    buildings.tileWidth = 48;
    buildings.tileHeight = 64;
    buildings.tileCount = 1;
    buildings.tiles = {{0, "House", "small-house.png", 48, 64}};
    map.tilesets = {ground, buildings};

    MapLayer background;
    background.id = 1;
    background.name = "background";
    background.kind = MapLayerKind::Image;
    background.image = "small-background.png";
    background.imageWidth = 48;
    background.imageHeight = 32;
    MapLayer tiles;
    tiles.id = 2;
    tiles.name = "ground";
    tiles.data = {1, 0, 2, 0, 1, 1};
    MapLayer objects;
    objects.id = 3;
    objects.name = "buildings";
    objects.kind = MapLayerKind::Objects;
    MapObject house;
    house.id = 1;
    house.type = "House";
    house.gid = 3;
    house.x = 0;
    house.y = 48;
    house.width = 48;
    house.height = 64;
    house.properties = {{"column", MapPropertyType::Int, "0"}, {"row", MapPropertyType::Int, "1"}};
    MapObject hidden;
    hidden.id = 2;
    hidden.type = "Fish & \"Chips\" <'shop'>";
    hidden.width = 16;
    hidden.height = 16;
    hidden.visible = false;
    objects.objects = {house, hidden};
    MapLayer paths;
    paths.id = 4;
    paths.name = "paths";
    paths.kind = MapLayerKind::Objects;
    paths.visible = false;
    paths.colour = "#fdf900";
    MapObject node;
    node.id = 3;
    node.type = "Path Node";
    node.x = 8;
    node.y = 8;
    node.point = true;
    MapObject run;
    run.id = 4;
    run.type = "Path Run";
    run.x = 8;
    run.y = 8;
    run.polyline = {{0, 0}, {32, 0}};
    run.properties = {{"from", MapPropertyType::Object, "3"}, {"note", MapPropertyType::String, "tab\there \\ \"q\""}};
    paths.objects = {node, run};
    map.layers = {background, tiles, objects, paths};
    return map;
}

std::string golden(const std::string& name) { return readBytes(std::string(BRINDLEWICK_GOLDEN_DIR) + "/" + name); }

// The golden files are maps Tiled 1.8 opens and draws (checked with Tiled itself when they were made:
// tmxrasterizer, and tiled --export-map json of each giving the same map).
TEST(MapText, WritesTheGoldenMapsByteForByte) {
    EXPECT_EQ(tiledMapJson(smallMap()), golden("small_map.tmj"));
    EXPECT_EQ(tiledMapXml(smallMap()), golden("small_map.tmx"));
}

TEST(MapText, TheTileLayerHasARowOfTheMapToALine) {
    TiledMap map = smallMap();
    map.width = 2;
    map.height = 3;
    const std::string json = tiledMapJson(map);
    EXPECT_NE(json.find("\"data\": [1,0,\n        2,0,\n        1,1]"), std::string::npos);
    const std::string xml = tiledMapXml(map);
    EXPECT_NE(xml.find("<data encoding=\"csv\">\n1,0,\n2,0,\n1,1\n</data>"), std::string::npos);
}
}  // namespace
