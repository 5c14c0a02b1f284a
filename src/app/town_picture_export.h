#pragma once

#include <string>

#include "raylib.h"

struct EditorState;
struct FrameInput;
class World;
class TileTextureCatalog;
class BuildingTextureCatalog;
class SceneBatches;

// Both functions draw and write files; they are in town_picture_export_raylib.cpp.

// Where Left Control with E puts the picture of the default town, relative to the editor's working
// folder (TownFiles::picture, unsaved_town.h); a town of another file has its picture beside it.
constexpr char TownPicturePath[] = "saves/town.png";

// An opaque RGB picture (PIXELFORMAT_UNCOMPRESSED_R8G8B8) as the bytes of a PNG file, encoded by libpng
// for speed: rows unfiltered and zlib's level 2, which on a town's picture of tiles makes a file
// smaller than raylib's own encoder does, several times sooner. Empty when it could not be encoded.
std::string pngBytes(const Image& picture);

// The whole town at zoom 1, as drawTownPicture draws it (through the batches, when given), encoded as
// a PNG file the size of the background; empty when it could not be encoded.
std::string townPictureBytes(const World& world, const Texture2D& background, const TileTextureCatalog& tiles,
                             const BuildingTextureCatalog& buildings, bool showPathNetwork,
                             SceneBatches* batches = nullptr);

// Writes the whole town at zoom 1, as drawTownPicture draws it, to path as a PNG file the size of the
// background. The file is replaced only once the new one is whole on disk (replaceFile): a failure
// leaves an earlier file there as it was. True when the picture was written.
bool saveTownPicture(const std::string& path, const World& world, const Texture2D& background,
                     const TileTextureCatalog& tiles, const BuildingTextureCatalog& buildings, bool showPathNetwork);

// Left Control with E saves the picture of the town to path, with the path network as shown, and says
// so in the status message. The town, the view and the tools stay as they are.
void handleTownPictureKey(EditorState& state, const World& world, const Texture2D& background,
                          const TileTextureCatalog& tiles, const BuildingTextureCatalog& buildings,
                          const FrameInput& input, const std::string& path);
