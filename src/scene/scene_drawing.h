#pragma once

#include <vector>

#include "raylib.h"
#include "simulation/mover.h"

class BuildingTextureCatalog;
class SceneDepth;
struct MoverPictures;
class DotStamp;
class PictureBatch;
class TileTextureCatalog;
class World;
struct PixelBox;
struct View;

// Drawing the scene: the background, the ground, the buildings and the path overlay, bottom layer first.

// Everything the scene is drawn from, borrowed for one drawing. Movers, when given, are drawn with the
// buildings, each in its place in the drawing order (Mover::depth).
struct SceneSource {
    const World& world;
    const View& view;
    const Texture2D& background;
    const TileTextureCatalog& tiles;
    const BuildingTextureCatalog& buildings;
    bool showPathNetwork = false;
    const std::vector<Mover>* movers = nullptr;
    const MoverPictures* moverPictures = nullptr;
};

// The background picture, moving and scaling with the view.
void drawBackground(const Texture2D& background, const View& view);

// The town under the view, bottom layer first: cleared, the background, the ground, the buildings (and
// the movers, when the source has them) in depth order and, when shown, the path network.
void drawScene(const SceneSource& scene);
void drawScene(const World& world, const View& view, const Texture2D& background, const TileTextureCatalog& tiles,
               const BuildingTextureCatalog& buildings, bool showPathNetwork);

// Batches of the catalogs' pictures, each drawing its layer in one draw call, and the overlay's dot
// as a picture; any may be missing. With the depth, drawing within a box also writes the depths of the
// buildings and the overlay there (SceneDepth).
struct ScenePictures {
    const PictureBatch* ground = nullptr;
    const PictureBatch* buildings = nullptr;
    const DotStamp* dots = nullptr;
    const SceneDepth* depth = nullptr;
};

// drawScene within a box of pixels of the target being drawn: the pixels inside come out exactly as
// drawScene makes them, those outside stay as they were. Only what reaches into the box is drawn,
// so a small box costs little however full the town. Each batch is begun for its layer and ended
// after it; a picture the batch does not hold is drawn on its own between.
void drawSceneWithin(const SceneSource& scene, const PixelBox& box, const ScenePictures& pictures);

// Mesa stores a window's own buffer top row first and rasterizes into it with its y axis flipped. A
// render texture set up the same way samples and rounds exactly as drawing on the screen does, so
// what is drawn into it matches the window to the pixel. Elsewhere the request is refused harmlessly
// and the texture stays stored bottom row first. True when the texture is stored top row first.
bool flipLikeTheWindow(const RenderTexture2D& target);

// The box, in the texture's own pixels, of its pixels that are neither opaque nor transparent; empty
// when it has none.
PixelBox seeThroughPixels(const Texture2D& texture);
