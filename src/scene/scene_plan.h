#pragma once

#include <cstdint>
#include <vector>

#include "raylib.h"
#include "scene/drawn_town.h"
#include "scene/whole_pixel_move.h"
#include "simulation/mover.h"
#include "view/view.h"

class BuildingTextureCatalog;
class TileTextureCatalog;
class World;

// What the cached scene is drawn under, besides the town. When any of it changes, every pixel may
// change, unless a pan moves the picture exactly (see canMovePicture).
struct SceneKey {
    Vector2 offset{0.0f, 0.0f};
    float zoom = 1.0f;
    bool showPathNetwork = false;
    unsigned backgroundId = 0;
    bool depths = false;  // the picture keeps depths beside its colours, for movers drawn over it

    bool operator==(const SceneKey& other) const {
        return offset.x == other.offset.x && offset.y == other.offset.y && zoom == other.zoom &&
               showPathNetwork == other.showPathNetwork && backgroundId == other.backgroundId &&
               depths == other.depths;
    }
};

// What a cached picture of the scene shows.
struct CachedScene {
    bool valid = false;  // false: nothing usable was drawn
    SceneKey key;
    uint64_t revision = 0;  // the World's revision when it was drawn
    DrawnTown town;
};

// How to bring a cached picture up to date with the scene: draw nothing, draw some boxes again, move
// the picture by whole pixels and draw some boxes again, or draw the whole scene. Boxes are clipped to
// the screen and joined; each is drawn with everything that reaches into it, in the scene's order.
struct ScenePlan {
    enum class Kind { Nothing, Boxes, Move, Whole };
    Kind kind = Kind::Whole;
    int dx = 0;  // Move: the pixels the picture moves right and down
    int dy = 0;
    std::vector<PixelBox> boxes;
};

// The sizes of the pictures the scene is drawn from.
ScenePictureSizes scenePictureSizes(const Texture2D& background, const TileTextureCatalog& tiles,
                                    const BuildingTextureCatalog& buildings);

// Past this many boxes, or this share of the screen, one pass over the whole scene costs less.
constexpr std::size_t MostRedrawBoxes = 32;
constexpr double LargestRedrawShare = 0.5;

// The plan for the cached picture to show the world under the key and view. pictures describes what
// the scene is drawn from; canMove says whether the cache can move its picture at all.
ScenePlan planSceneRedraw(const CachedScene& cached, const SceneKey& key, const World& world, const View& view,
                          const ScenePictureSizes& pictures, const PixelBox& screen, bool canMove);

// Whether the picture drawn under `from`, moved by whole pixels, is exactly the scene under `to`: the
// same zoom, overlay, background and depths, a move smaller than the screen, both views on whole pixels
// (movesByWholePixels) and every piece of the world turned by whole quarters.
bool canMovePicture(const SceneKey& from, const SceneKey& to, const World& world, const View& view,
                    const ScenePictureSizes& pictures, const PixelBox& screen);

// The value in the depth buffer of a place in the drawing order (a depth in sixteenths of a square down
// the grid, as Mover::depth and buildingDepth give it): farther down is nearer, and a mover is half a
// step nearer than a building of the same depth, as it is drawn after it. Between 0 and 1 (the ground,
// under everything), for a grid of the rows given.
float depthBufferValue(int32_t depth, bool mover, int32_t gridRows);

// The boxes, clipped to the screen and joined, where a building's see-through pixels (its shadow) lie
// over a mover behind it: the scene is drawn again there piece by piece after the movers, as depths
// cannot lay a shadow over a mover.
std::vector<PixelBox> seeThroughOverMovers(const World& world, const std::vector<Mover>& movers, const View& view,
                                           const ScenePictureSizes& pictures, const PixelBox& screen);

// Boxes on the screen that together hold every pixel the movers' pictures can colour: the cells of a
// grid of MoverCoverCell pixels that some mover reaches into, a row of cells side by side as one box
// and rows of the same boxes one under the other as one, so that few boxes cover them.
constexpr int32_t MoverCoverCell = 32;
std::vector<PixelBox> moverCover(const std::vector<Mover>& movers, const View& view, const PixelBox& screen);

// Clips every box to the screen, drops empty ones and joins boxes that overlap or touch where the
// box around them adds little area, until none do. Each box costs one pass of clipped drawing:
// fewer passes, but not many more pixels.
std::vector<PixelBox> joinBoxes(std::vector<PixelBox> boxes, const PixelBox& screen);
