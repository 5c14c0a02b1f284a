#pragma once

#include <string>

#include "raylib.h"

class World;
class TileTextureCatalog;
class BuildingTextureCatalog;

// Drawing and writing the town's picture; in town_picture_export_raylib.cpp.

// Where Left Control with E puts the picture of the default town, relative to the editor's working
// folder (TownFiles::picture, town_files.h); a town of another file has its picture beside it.
constexpr char TownPicturePath[] = "saves/town.png";

// The pictures a town's picture is drawn with.
struct TownPictures {
    const Texture2D& background;
    const TileTextureCatalog& tiles;
    const BuildingTextureCatalog& buildings;
};

// The whole town at zoom 1, as drawTownPicture draws it (with the path network when asked), encoded as
// a PNG file the size of the background; empty when it could not be encoded.
std::string townPictureBytes(const World& world, const TownPictures& pictures, bool showPathNetwork);

// Writes that picture to path. The file is replaced only once the new one is whole on disk
// (replaceFile): a failure leaves an earlier file there as it was. True when the picture was written.
bool saveTownPicture(const std::string& path, const World& world, const TownPictures& pictures, bool showPathNetwork);
