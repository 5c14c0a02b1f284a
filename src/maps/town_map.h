#pragma once

#include <string>
#include <unordered_map>

#include "maps/ground_tiles.h"
#include "maps/map_pictures.h"
#include "maps/tiled_map.h"

class World;

// A town as a Tiled map: orthogonal, the grid's size in cells of 16 x 16 pixels, at zoom 1, drawn by
// Tiled as Brindlewick draws it, bottom layer first:
//   background  an image layer: the background picture
//   ground      a tile layer: each square's cell of the ground tileset (collectGroundTiles)
//   buildings   an object layer: a tile object per building of a kind with a picture, listed in the
//               order they are drawn (draworder "index"), of class "Red House", "House" or
//               "Pizza Shop", with the properties "column" and "row" of its top-left square and, where
//               it has a door, "doorColumn" and "doorRow" of its door square (buildTownWays)
//   paths       an object layer: the path network, a point object of class "Path Node" at the middle
//               of each node's square ("column", "row"), and a polyline of class "Path Run" from
//               node to node for each run ("from" and "to": the node objects; "squares": its length,
//               both ends counted); hidden unless asked for
// and the map's properties "program" (Brindlewick) and "version".

// The files a map brings, beside it, named after the map: "harbour.tmj" brings
// "harbour-background.png", "harbour-ground.png" and a picture for each building kind
// ("harbour-red-house.png", "harbour-house.png", "harbour-pizza-shop.png"). In those names, any
// character of the map's name but letters, digits, '-', '_' and '.' is written as '_', so that no
// reader takes one of them for part of a URL or a path.
struct MapFileNames {
    std::string background;
    std::string ground;
    std::unordered_map<int32_t, std::string> buildings;  // by kind
};
MapFileNames mapFileNames(const std::string& mapPath);

// What a town's map is made of.
struct TownMapSource {
    const World& world;
    const GroundTiles& ground;
    const MapPictures& pictures;   // the buildings' pictures: their sizes and whether there is one
    const MapFileNames& files;
    int backgroundWidth = 0;       // 0 when not known
    int backgroundHeight = 0;
    bool showPaths = false;
};

// The town's map. A building whose kind's picture could not be read is a hidden rectangle over its
// squares (Brindlewick draws nothing for it); buildings of no kind Brindlewick draws are left out.
TiledMap buildTownMap(const TownMapSource& source);

// The colour in which Tiled draws the paths layer's shapes when it is shown: the overlay's yellow.
constexpr const char* PathsLayerColour = "#fdf900";
