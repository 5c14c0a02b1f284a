#pragma once

#include <string>

#include "raylib.h"

struct EditorState;
struct FrameInput;
class World;
class TileTextureCatalog;
class BuildingTextureCatalog;

// Both functions draw and write files; they are in town_picture_export_raylib.cpp.

// Where Left Control with E puts the picture of the default town, relative to the editor's working
// folder (TownFiles::picture, unsaved_town.h); a town of another file has its picture beside it.
constexpr char TownPicturePath[] = "saves/town.png";

// The whole town at zoom 1, as drawTownPicture draws it, encoded as a PNG file the size of the
// background; empty when it could not be encoded.
std::string townPictureBytes(const World& world, const Texture2D& background, const TileTextureCatalog& tiles,
                             const BuildingTextureCatalog& buildings, bool showPathNetwork);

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
