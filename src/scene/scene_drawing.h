#pragma once

#include "raylib.h"

class World;
struct View;
class TileTextureCatalog;
class BuildingTextureCatalog;

// The background picture, moving and scaling with the view.
void drawBackground(const Texture2D& background, const View& view);

// The town under the view, bottom layer first: cleared, the background, the ground, the buildings in
// depth order and, when shown, the path network.
void drawScene(const World& world, const View& view, const Texture2D& background, const TileTextureCatalog& tiles,
               const BuildingTextureCatalog& buildings, bool showPathNetwork);
