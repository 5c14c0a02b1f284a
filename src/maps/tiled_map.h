#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A Tiled map as plain records: what the .tmj and .tmx texts say (map_text.h), made for a town by
// buildTownMap (town_map.h). Only what Brindlewick's maps use is here: an orthogonal, finite map,
// embedded tilesets (a grid of cells on one image, or a collection of images), and image, tile and
// object layers. Positions are whole pixels.

// A custom property. An object property holds the id of another object of the map.
enum class MapPropertyType { String, Int, Object };
struct MapProperty {
    std::string name;
    MapPropertyType type = MapPropertyType::String;
    std::string value;
    bool operator==(const MapProperty&) const = default;
};

struct MapPoint {
    int x = 0;
    int y = 0;
    bool operator==(const MapPoint&) const = default;
};

// An object of an object layer: a tile object (gid set: Tiled draws the tile with its bottom-left
// corner at x, y), a point, a polyline (points relative to x, y) or else a rectangle.
struct MapObject {
    int id = 0;
    std::string type;  // the object's class
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    uint32_t gid = 0;
    bool point = false;
    std::vector<MapPoint> polyline;
    bool visible = true;
    std::vector<MapProperty> properties;
};

// A tile of a tileset with a class of its own and, in a collection of images, its image.
struct MapTile {
    int id = 0;
    std::string type;
    std::string image;  // empty in a tileset of one image
    int imageWidth = 0;
    int imageHeight = 0;
};

// A tileset: cells of tileWidth x tileHeight on one image of `columns` cells a row, or, with no image,
// a collection whose tiles each have their own (columns 0).
struct MapTileset {
    uint32_t firstGid = 1;
    std::string name;
    int tileWidth = 0;
    int tileHeight = 0;
    int tileCount = 0;
    int columns = 0;
    std::string image;
    int imageWidth = 0;
    int imageHeight = 0;
    std::vector<MapTile> tiles;
};

enum class MapLayerKind { Image, Tiles, Objects };

struct MapLayer {
    int id = 0;
    std::string name;
    MapLayerKind kind = MapLayerKind::Tiles;
    bool visible = true;
    // An image layer's picture, with its size when known (0 when not).
    std::string image;
    int imageWidth = 0;
    int imageHeight = 0;
    // A tile layer's cells, row by row, the map's size: a gid, 0 for none.
    std::vector<uint32_t> data;
    // An object layer's objects, drawn in this order ("index"), and the colour Tiled draws shapes in
    // ("#rrggbb", empty for Tiled's own).
    std::vector<MapObject> objects;
    std::string colour;
    std::vector<MapProperty> properties;
};

struct TiledMap {
    int width = 0;  // in cells
    int height = 0;
    int tileWidth = 16;
    int tileHeight = 16;
    int nextLayerId = 1;
    int nextObjectId = 1;
    std::vector<MapProperty> properties;
    std::vector<MapTileset> tilesets;
    std::vector<MapLayer> layers;  // bottom first
};
