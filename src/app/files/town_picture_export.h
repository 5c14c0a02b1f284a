#pragma once

#include <string>

#include "raylib.h"

class World;
class TileTextureCatalog;
class BuildingTextureCatalog;
class SceneBatches;

// Drawing and writing the town's picture; in town_picture_export_raylib.cpp.

// Where Left Control with E puts the picture of the default town, relative to the editor's working
// folder (TownFiles::picture, town_files.h); a town of another file has its picture beside it.
constexpr char TownPicturePath[] = "saves/town.png";

// The pictures a town's picture is drawn with, and the batches it is drawn through when given (an
// export of several towns in one run keeps them from one town to the next).
struct TownPictures {
    const Texture2D& background;
    const TileTextureCatalog& tiles;
    const BuildingTextureCatalog& buildings;
    SceneBatches* batches = nullptr;
};

// An opaque RGB picture (PIXELFORMAT_UNCOMPRESSED_R8G8B8) as the bytes of a PNG file, encoded by libpng
// for speed: rows unfiltered and zlib's level 2, which on a town's picture of tiles makes a file
// smaller than raylib's own encoder does, several times sooner. Empty when it could not be encoded.
std::string pngBytes(const Image& picture);

// The whole town at zoom 1, as drawTownPicture draws it (with the path network when asked), encoded as
// a PNG file the size of the background; empty when it could not be encoded.
std::string townPictureBytes(const World& world, const TownPictures& pictures, bool showPathNetwork);

// Writes that picture to path. The file is replaced only once the new one is whole on disk
// (replaceFile): a failure leaves an earlier file there as it was. True when the picture was written.
bool saveTownPicture(const std::string& path, const World& world, const TownPictures& pictures, bool showPathNetwork);
