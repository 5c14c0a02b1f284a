#pragma once

#include "raylib.h"

class World;
class TileTextureCatalog;
class BuildingTextureCatalog;
class SceneBatches;

// The whole town as one picture the size of the background: drawn by drawScene at zoom 1 without pan,
// so that it equals what the window shows at that view, pixel for pixel, whatever the view on screen
// is. With batches, each layer is drawn through them in one draw call (drawSceneWithin), the same
// pixels for far fewer draw calls: what a run of several pictures keeps. Opaque RGB
// (PIXELFORMAT_UNCOMPRESSED_R8G8B8), top row first. Needs the window's graphics context and draws
// nothing on the screen. An empty image (no data) when the picture cannot be drawn; the caller
// unloads it.
Image drawTownPicture(const World& world, const Texture2D& background, const TileTextureCatalog& tiles,
                      const BuildingTextureCatalog& buildings, bool showPathNetwork, SceneBatches* batches = nullptr);
