#pragma once

#include <array>

#include "raylib.h"
#include "network/path_network_drawing.h"
#include "scene/scene_batches.h"
#include "scene/scene_depth.h"
#include "scene/scene_drawing.h"
#include "scene/scene_plan.h"
#include "view/picture_batch.h"

// The scene under the cursor's preview, the toy box and the heads-up display (the background, the
// ground, the buildings and the path overlay) kept in one window-sized texture, which costs one
// texture draw a frame however full the town. Each update plans what to draw again
// (planSceneRedraw: nothing, the boxes a change touched, a move of the picture by whole pixels with
// what came into view, or the whole scene) and draws that plan. While there are movers, the picture
// keeps the depth of every pixel beside its colour (SceneDepth), and a second picture, its copy,
// takes the movers each frame in one draw call with the renderer's depth test, each behind what
// stands in front of it; the copy is brought back to the picture only where the last frame's movers
// were. What reaches the screen is the same to the pixel as drawing the scene directly, movers and
// all. All of it draws: it is in scene_cache_drawing.cpp.
class SceneCache {
public:
    // Needs the window's graphics context. Without a render texture the cache stays unavailable and
    // the caller draws the scene directly.
    void load(int width, int height);
    void unload();
    bool available() const { return target.id != 0; }

    // Brings the cached scene up to date with the source, and the picture's copy with its movers over
    // it. The pictures of the catalogs must not change while the cache is loaded.
    void update(const SceneSource& scene);
    // Puts the cached scene on the screen, replacing what is there, with the source's movers in their
    // places; the source is the last update's. The picture itself never holds a mover. It draws only
    // onto what is being drawn (no texture mode of its own), which may be a texture.
    void present(const SceneSource& scene) const;
    // What present puts on the screen, drawn within a box of pixels into a render texture of the
    // cache's size, stored as the cache's pictures are (loadRenderTextureWithDepth, then
    // flipLikeTheWindow); its pixels outside the box stay as they were. Each box is drawn afresh from
    // the picture, so that a frame can be made a box at a time: how a moving picture is drawn.
    void presentWithin(const SceneSource& scene, const PixelBox& box, const RenderTexture2D& into) const;

    // What the last update drew.
    const ScenePlan& lastPlan() const { return plan; }
    // Whether movers are drawn over a copy of the cached picture by its depths; without, each mover's
    // box is drawn again piece by piece.
    bool drawsMoversByDepth() const { return depthUsable; }

private:
    void draw(const ScenePlan& toDraw, const SceneSource& scene, bool withDepths);
    void move(int dx, int dy, bool withDepths);
    ScenePictureSizes sizesOf(const SceneSource& scene);

    // Draws the movers into the spare picture, made the picture's copy with the movers over it.
    void drawMoversOverCopy(const SceneSource& scene, const std::vector<Mover>& movers);

    RenderTexture2D target{};
    // What a move copies the picture into, after which the two change places; while movers are
    // drawn by depths, the picture's copy with the movers of the last update over it.
    RenderTexture2D spare{};
    // Whether the spare is the picture, colours and depths, but where the boxes of the last movers lie;
    // each update keeps it so.
    bool spareCopiesPicture = false;
    std::vector<PixelBox> spareMoverBoxes;
    bool moversOverSpare = false;  // the last update drew its movers over the spare
    bool storedTopRowFirst = false;
    CachedScene cached;
    ScenePlan plan;
    SceneBatches batches;
    SceneDepth depth;
    bool depthUsable = false;  // both pictures have depths and the shaders built
    // The see-through pixels of the building pictures, found once for the textures they were found in.
    std::array<unsigned, 4> seeThroughOf{};
    std::array<PixelBox, 4> seeThrough{};
    ScenePictureSizes sizes;
    ScenePictures pictures;  // as of the last update, for the boxes drawn again over movers
};
