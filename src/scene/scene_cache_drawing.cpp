#include "scene/scene_cache.h"

#include <utility>
#include <vector>

#include "buildings/building_texture_catalog.h"
#include "rlgl.h"
#include "scene/scene_drawing.h"
#include "simulation/mover_drawing.h"
#include "simulation/mover_picture.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
// Depths are kept only while there are movers to draw over the picture: they cost a second pass.
SceneKey keyOf(const SceneSource& scene, bool depthUsable) {
    return {scene.view.offset, scene.view.zoom, scene.showPathNetwork, scene.background.id,
            depthUsable && scene.movers != nullptr};
}
}  // namespace

void SceneCache::load(int width, int height) {
    if (width <= 0 || height <= 0) return;
    cached = CachedScene{};
    // With depths where the renderer has depth textures, else as a plain render texture.
    target = loadRenderTextureWithDepth(width, height);
    if (target.id == 0) target = LoadRenderTexture(width, height);
    if (target.id == 0) return;
    SetTextureFilter(target.texture, TEXTURE_FILTER_POINT);
    storedTopRowFirst = flipLikeTheWindow(target);
    // Moves copy into a second picture stored the same way; without one, the scene is drawn whole.
    spare = loadRenderTextureWithDepth(width, height);
    if (spare.id == 0 && target.depth.id == 0) spare = LoadRenderTexture(width, height);
    if (spare.id != 0) {
        SetTextureFilter(spare.texture, TEXTURE_FILTER_POINT);
        if (flipLikeTheWindow(spare) != storedTopRowFirst) {
            UnloadRenderTexture(spare);
            spare = RenderTexture2D{};
        }
    }
    depth.load();
    // The movers are drawn over the spare picture, a copy of the picture, depths and all.
    depthUsable = depth.available() && target.depth.id != 0 && spare.id != 0 && spare.depth.id != 0;
    if (!depthUsable) depth.unload();
    spareCopiesPicture = false;
    spareMoverBoxes.clear();
}

void SceneCache::unload() {
    batches.unload();
    depth.unload();
    depthUsable = false;
    seeThroughOf = {};
    if (target.id != 0) UnloadRenderTexture(target);
    if (spare.id != 0) UnloadRenderTexture(spare);
    target = RenderTexture2D{};
    spare = RenderTexture2D{};
    cached = CachedScene{};
    spareCopiesPicture = false;
    spareMoverBoxes.clear();
}

void SceneCache::update(const SceneSource& scene) {
    plan = ScenePlan{ScenePlan::Kind::Nothing, 0, 0, {}};
    moversOverSpare = false;
    if (!available()) return;
    const SceneKey key = keyOf(scene, depthUsable);
    const PixelBox screen{0, 0, target.texture.width, target.texture.height};
    sizes = sizesOf(scene);
    pictures = batches.picturesFor(scene);
    plan = planSceneRedraw(cached, key, scene.world, scene.view, sizes, screen, spare.id != 0);
    // The picture holds no movers: they are drawn over it as it is presented.
    SceneSource withoutMovers = scene;
    withoutMovers.movers = nullptr;
    draw(plan, withoutMovers, key.depths);
    // The spare follows the picture while it takes the movers: the boxes drawn again are copied over;
    // after a move (the two pictures changed places) or a whole redraw, all of it is, at the present.
    if (!key.depths || plan.kind == ScenePlan::Kind::Whole || plan.kind == ScenePlan::Kind::Move)
        spareCopiesPicture = false;
    else if (spareCopiesPicture)
        copyBoxes(target, spare, plan.boxes, true);
    if (plan.kind == ScenePlan::Kind::Whole || scene.world.revision() != cached.revision)
        cached.town.record(scene.world, scene.showPathNetwork);
    cached.valid = true;
    cached.key = key;
    cached.revision = scene.world.revision();
    // The movers over the picture's copy, each only where nothing nearer stands (a building in front
    // of it, or the path overlay, which is over everything), here rather than at the present: the
    // present then draws into no texture but the one it is drawn onto.
    moversOverSpare = scene.movers && scene.moverPictures && !scene.movers->empty() && key.depths;
    if (moversOverSpare) drawMoversOverCopy(scene, *scene.movers);
}

void SceneCache::draw(const ScenePlan& toDraw, const SceneSource& scene, bool withDepths) {
    if (toDraw.kind == ScenePlan::Kind::Nothing) return;
    if (toDraw.kind == ScenePlan::Kind::Move) move(toDraw.dx, toDraw.dy, withDepths);
    ScenePictures withDepth = pictures;
    if (withDepths) withDepth.depth = &depth;
    BeginTextureMode(target);
    if (toDraw.kind == ScenePlan::Kind::Whole)
        drawSceneWithin(scene, {0, 0, target.texture.width, target.texture.height}, withDepth);
    else
        for (const PixelBox& box : toDraw.boxes) drawSceneWithin(scene, box, withDepth);
    EndTextureMode();
}

void SceneCache::move(int dx, int dy, bool withDepths) {
    // A copy at a whole-pixel offset, sampled texel for pixel and replacing what is there, as present
    // does, depths and all when the picture keeps them.
    BeginTextureMode(spare);
    if (withDepths) {
        const PixelBox whole{0, 0, target.texture.width, target.texture.height};
        depth.drawWithDepth(target, storedTopRowFirst, {static_cast<float>(dx), static_cast<float>(dy)}, {whole});
        EndTextureMode();
        std::swap(target, spare);
        return;
    }
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    const float width = static_cast<float>(target.texture.width);
    const float height = static_cast<float>(target.texture.height);
    DrawTextureRec(target.texture, {0.0f, 0.0f, width, storedTopRowFirst ? height : -height},
                   {static_cast<float>(dx), static_cast<float>(dy)}, WHITE);
    EndBlendMode();
    EndTextureMode();
    std::swap(target, spare);
}

void SceneCache::presentWithin(const SceneSource& scene, const PixelBox& box, const RenderTexture2D& into) const {
    const std::vector<Mover> none;
    const std::vector<Mover>& movers = scene.movers && scene.moverPictures ? *scene.movers : none;
    const bool byDepth = !movers.empty() && depthUsable && cached.key.depths && into.depth.id != 0;
    // The picture's colours, and its depths for the movers to go behind what stands in front of them.
    copyBoxes(target, into, {box}, byDepth);
    if (!byDepth) {
        // As present does without depths: every mover's box drawn again piece by piece.
        std::vector<PixelBox> boxes;
        for (const Mover& mover : movers) boxes.push_back(moverPixels(mover, scene.view));
        BeginTextureMode(into);
        for (const PixelBox& over : joinBoxes(std::move(boxes), box)) drawSceneWithin(scene, over, pictures);
        EndTextureMode();
        return;
    }
    BeginTextureMode(into);
    BeginScissorMode(box.left, box.top, box.right - box.left, box.bottom - box.top);
    depth.beginMoverPass();
    for (const Mover& mover : movers)
        if (moverPixels(mover, scene.view).overlaps(box))
            drawMover(mover, scene.view, *scene.moverPictures,
                      SceneDepth::depthTint(depthBufferValue(mover.depth, true, scene.world.rows())));
    depth.endMoverPass();
    EndScissorMode();
    for (const PixelBox& over : seeThroughOverMovers(scene.world, movers, scene.view, sizes, box))
        drawSceneWithin(scene, over, pictures);
    EndTextureMode();
}

ScenePictureSizes SceneCache::sizesOf(const SceneSource& scene) {
    ScenePictureSizes found = scenePictureSizes(scene.background, scene.tiles, scene.buildings);
    for (const BuildingType type : {BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop}) {
        const auto kind = static_cast<std::size_t>(type);
        const Texture2D texture = scene.buildings.getTexture(type);
        if (seeThroughOf[kind] != texture.id) {
            seeThrough[kind] = seeThroughPixels(texture);
            seeThroughOf[kind] = texture.id;
        }
        found.buildingsSeeThrough[kind] = seeThrough[kind];
    }
    return found;
}

void SceneCache::drawMoversOverCopy(const SceneSource& scene, const std::vector<Mover>& movers) {
    const PixelBox screen{0, 0, target.texture.width, target.texture.height};
    if (spareCopiesPicture) {
        copyBoxes(target, spare, spareMoverBoxes, false);
    } else {
        copyBoxes(target, spare, {screen}, true);
        spareCopiesPicture = true;
    }
    spareMoverBoxes = moverCover(movers, scene.view, screen);
    BeginTextureMode(spare);
    depth.beginMoverPass();
    for (const Mover& mover : movers)
        drawMover(mover, scene.view, *scene.moverPictures,
                  SceneDepth::depthTint(depthBufferValue(mover.depth, true, scene.world.rows())));
    depth.endMoverPass();
    EndTextureMode();
}

void SceneCache::present(const SceneSource& scene) const {
    const std::vector<Mover> none;
    const std::vector<Mover>& movers = scene.movers && scene.moverPictures ? *scene.movers : none;
    const PixelBox screen{0, 0, target.texture.width, target.texture.height};
    const auto presentColours = [&](const RenderTexture2D& picture) {
        // Replace instead of blend: the cache's alpha is whatever blending into it left, while its colours
        // are exactly what drawing on the screen would have made.
        rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
        BeginBlendMode(BLEND_CUSTOM);
        const float width = static_cast<float>(picture.texture.width);
        const float height = static_cast<float>(picture.texture.height);
        // A render texture is otherwise stored bottom row first.
        DrawTextureRec(picture.texture, {0.0f, 0.0f, width, storedTopRowFirst ? height : -height}, {0.0f, 0.0f}, WHITE);
        EndBlendMode();
    };
    if (!movers.empty() && moversOverSpare) {
        presentColours(spare);
        // Where a building's shadow lies over a mover behind it, the pieces are drawn again there.
        for (const PixelBox& box : seeThroughOverMovers(scene.world, movers, scene.view, sizes, screen))
            drawSceneWithin(scene, box, pictures);
        return;
    }
    presentColours(target);
    // Without depths, every mover's box is drawn again piece by piece, movers in their places.
    if (movers.empty()) return;
    std::vector<PixelBox> boxes;
    for (const Mover& mover : movers) boxes.push_back(moverPixels(mover, scene.view));
    for (const PixelBox& box : joinBoxes(std::move(boxes), screen)) drawSceneWithin(scene, box, pictures);
}
