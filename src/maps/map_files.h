#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/texture_map.h"

class World;

// Writing a town as a Tiled map with the files it brings. writeTiledMap, which decodes and encodes
// pictures, is in map_files_raylib.cpp; the rest is logic, in map_files.cpp.

// Tiled's two map formats: JSON (.tmj) and XML (.tmx).
enum class MapFormat { Tmj, Tmx };

// Where Left Control with T puts the map of the default town, relative to the editor's working folder;
// a town of another file has its map beside it.
constexpr char TownMapPath[] = "saves/town.tmj";

// Writes the town as a Tiled map at mapPath in the format given (town_map.h), with the files it brings
// beside it: the background picture as it is in the pictures' folder, the ground's tileset picture
// and the buildings' pictures, made from the pictures read with read from the pictures' folder. No
// graphics context is needed. The map and its files are written as one (replaceFiles): all of them,
// or, on any failure, none, and every file that was there stays as it was. With showPathNetwork, the
// paths layer is shown. False on failure, with problem (when given) saying why in a few words.
bool writeTiledMap(const World& world, PictureReader read, const std::string& pictureFolder,
                   const std::string& mapPath, MapFormat format, bool showPathNetwork, std::string* problem);

// The width and height a PNG file's header gives; none when the bytes are no PNG.
struct PngSize {
    int width = 0;
    int height = 0;
    bool operator==(const PngSize&) const = default;
};
std::optional<PngSize> pngSize(std::string_view bytes);

// Why the files at these paths could not be written, as far as can be told from what is there: the
// first of them in whose place is something other than a file, whose folder is a file or cannot be
// written, or "writing them failed".
std::string mapWriteProblem(const std::vector<std::string>& paths);
