#include "scene/scene_cache.h"

#include <utility>
#include <vector>

#include "buildings/building_texture_catalog.h"
#include "rlgl.h"
#include "scene/scene_drawing.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
SceneKey keyOf(const SceneSource& scene) {
    return {scene.view.offset, scene.view.zoom, scene.showPathNetwork, scene.background.id};
}
}  // namespace

void SceneCache::load(int width, int height) {
    if (width <= 0 || height <= 0) return;
    target = LoadRenderTexture(width, height);
    cached = CachedScene{};
    if (target.id == 0) return;
    SetTextureFilter(target.texture, TEXTURE_FILTER_POINT);
    storedTopRowFirst = flipLikeTheWindow(target);
    // Moves copy into a second picture stored the same way; without one, the scene is drawn whole.
    spare = LoadRenderTexture(width, height);
    if (spare.id == 0) return;
    SetTextureFilter(spare.texture, TEXTURE_FILTER_POINT);
    if (flipLikeTheWindow(spare) != storedTopRowFirst) {
        UnloadRenderTexture(spare);
        spare = RenderTexture2D{};
    }
}

void SceneCache::unload() {
    groundPictures.unload();
    buildingPictures.unload();
    dotStamp.unload();
    if (target.id != 0) UnloadRenderTexture(target);
    if (spare.id != 0) UnloadRenderTexture(spare);
    target = RenderTexture2D{};
    spare = RenderTexture2D{};
    cached = CachedScene{};
}

void SceneCache::update(const SceneSource& scene) {
    plan = ScenePlan{ScenePlan::Kind::Nothing, 0, 0, {}};
    if (!available()) return;
    const SceneKey key = keyOf(scene);
    const PixelBox screen{0, 0, target.texture.width, target.texture.height};
    const ScenePictureSizes sizes = scenePictureSizes(scene.background, scene.tiles, scene.buildings);
    plan = planSceneRedraw(cached, key, scene.world, scene.view, sizes, screen, spare.id != 0);
    draw(plan, scene);
    if (plan.kind == ScenePlan::Kind::Whole || scene.world.revision() != cached.revision)
        cached.town.record(scene.world, scene.showPathNetwork);
    cached.valid = true;
    cached.key = key;
    cached.revision = scene.world.revision();
}

void SceneCache::draw(const ScenePlan& toDraw, const SceneSource& scene) {
    if (toDraw.kind == ScenePlan::Kind::Nothing) return;
    if (toDraw.kind == ScenePlan::Kind::Move) move(toDraw.dx, toDraw.dy);
    const ScenePictures pictures = picturesFor(scene);
    BeginTextureMode(target);
    if (toDraw.kind == ScenePlan::Kind::Whole)
        drawSceneWithin(scene, {0, 0, target.texture.width, target.texture.height}, pictures);
    else
        for (const PixelBox& box : toDraw.boxes) drawSceneWithin(scene, box, pictures);
    EndTextureMode();
}

void SceneCache::move(int dx, int dy) {
    // A copy at a whole-pixel offset, sampled texel for pixel and replacing what is there, as present does.
    BeginTextureMode(spare);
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

ScenePictures SceneCache::picturesFor(const SceneSource& scene) {
    std::vector<Texture2D> pictureList;
    const auto batchOf = [&pictureList](PictureBatch& batch) -> const PictureBatch* {
        if (!batch.holdsExactly(pictureList)) batch.load(pictureList);
        return batch.available() ? &batch : nullptr;
    };
    for (const TilePictureFile& file : tilePictureFiles) {
        const Texture2D texture = textureOrEmpty(scene.tiles.textures, file.key);
        if (texture.id != 0) pictureList.push_back(texture);
    }
    ScenePictures pictures;
    pictures.ground = batchOf(groundPictures);
    pictureList.clear();
    for (const BuildingType type : {BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop}) {
        const Texture2D texture = scene.buildings.getTexture(type);
        if (texture.id != 0) pictureList.push_back(texture);
    }
    pictures.buildings = batchOf(buildingPictures);
    if (scene.showPathNetwork) {
        dotStamp.prepare(scene.view);
        pictures.dots = &dotStamp;
    }
    return pictures;
}

void SceneCache::present() const {
    // Replace instead of blend: the cache's alpha is whatever blending into it left, while its colours
    // are exactly what drawing on the screen would have made.
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    const float width = static_cast<float>(target.texture.width);
    const float height = static_cast<float>(target.texture.height);
    // A render texture is otherwise stored bottom row first.
    DrawTextureRec(target.texture, {0.0f, 0.0f, width, storedTopRowFirst ? height : -height}, {0.0f, 0.0f}, WHITE);
    EndBlendMode();
}
