#pragma once

#include <string>

#include "maps/tiled_map.h"

// The texts of a Tiled map's two file formats, as Tiled 1.8 writes them: JSON (.tmj) and XML (.tmx).
// Tile layers are plain arrays of gids (CSV in the XML); tilesets are embedded; every file name is
// written as given, relative to the map's folder.
std::string tiledMapJson(const TiledMap& map);
std::string tiledMapXml(const TiledMap& map);
