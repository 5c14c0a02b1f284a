#include "scene/scene_cache.h"

#include <cmath>
#include <utility>

#include "buildings/building_texture_catalog.h"
#include "rlgl.h"
#include "scene/whole_pixel_move.h"
#include "scene/window_like_texture_drawing.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
SceneKey keyOf(const SceneSource& scene) {
    return {scene.view.offset, scene.view.zoom, scene.showPathNetwork, scene.background.id};
}

// Past this many boxes, or this share of the screen, one pass over the whole scene costs less.
constexpr std::size_t MostBoxes = 32;
constexpr double LargestShare = 0.5;
}  // namespace

void SceneCache::load(int width, int height) {
    if (width <= 0 || height <= 0) return;
    target = LoadRenderTexture(width, height);
    valid = false;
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
    valid = false;
    drawn.forget();
    moveAnswer = MoveAnswer{};
}

void SceneCache::update(const SceneSource& scene) {
    redrawn = SceneRedraw{};
    if (!available()) return;
    const SceneKey key = keyOf(scene);
    const bool townChanged = scene.world.revision() != drawnRevision;
    changed.clear();
    if (valid && key == drawnKey) {
        if (townChanged) redrawChanges(scene, true);
    } else if (valid && canMoveTo(key, scene)) {
        const int dx = static_cast<int>(key.offset.x - drawnKey.offset.x);
        const int dy = static_cast<int>(key.offset.y - drawnKey.offset.y);
        move(dx, dy);
        // What came into view, along the edges the picture moved away from.
        const int width = target.texture.width, height = target.texture.height;
        if (dx > 0) changed.push_back({0, 0, dx, height});
        if (dx < 0) changed.push_back({width + dx, 0, width, height});
        if (dy > 0) changed.push_back({0, 0, width, dy});
        if (dy < 0) changed.push_back({0, height + dy, width, height});
        redrawChanges(scene, townChanged);
        redrawn.moved = !redrawn.whole;
    } else {
        redrawWhole(scene);
    }
    valid = true;
    drawnKey = key;
    drawnRevision = scene.world.revision();
}

void SceneCache::redrawWhole(const SceneSource& scene) {
    const PixelBox screen{0, 0, target.texture.width, target.texture.height};
    const ScenePictures pictures = picturesFor(scene);
    BeginTextureMode(target);
    drawSceneWithin(scene, screen, pictures);
    EndTextureMode();
    drawn.record(scene.world, scene.showPathNetwork);
    redrawn = {true, false, 1, screen.area()};
}

void SceneCache::redrawChanges(const SceneSource& scene, bool townChanged) {
    if (townChanged) drawn.catchUp(scene.world, scene.view, scene.buildings, scene.showPathNetwork, changed);
    const PixelBox screen{0, 0, target.texture.width, target.texture.height};
    int64_t covered = 0;
    for (const PixelBox& box : changed) covered += intersect(box, screen).area();
    if (covered > static_cast<int64_t>(LargestShare * static_cast<double>(screen.area()))) {
        redrawWhole(scene);
        return;
    }
    joinBoxes(changed, screen);
    if (changed.size() > MostBoxes) {
        redrawWhole(scene);
        return;
    }
    if (changed.empty()) return;
    const ScenePictures pictures = picturesFor(scene);
    BeginTextureMode(target);
    for (const PixelBox& box : changed) {
        drawSceneWithin(scene, box, pictures);
        redrawn.pixels += box.area();
    }
    EndTextureMode();
    redrawn.boxes = static_cast<int>(changed.size());
}

bool SceneCache::canMoveTo(const SceneKey& key, const SceneSource& scene) {
    if (spare.id == 0 || key.zoom != drawnKey.zoom || key.showPathNetwork != drawnKey.showPathNetwork ||
        key.backgroundId != drawnKey.backgroundId)
        return false;
    const float dx = key.offset.x - drawnKey.offset.x, dy = key.offset.y - drawnKey.offset.y;
    if (!(std::fabs(dx) < static_cast<float>(target.texture.width)) ||
        !(std::fabs(dy) < static_cast<float>(target.texture.height)))
        return false;
    // Both views must land on whole pixels; the answer for a zoom holds for every whole offset.
    View before = scene.view;
    before.offset = drawnKey.offset;
    if (!(movesByWholePixels(before, ScenePictureSizes{}) && movesByWholePixels(scene.view, ScenePictureSizes{})))
        return false;
    if (moveAnswer.zoom != key.zoom || moveAnswer.overlayShown != key.showPathNetwork ||
        moveAnswer.backgroundId != key.backgroundId) {
        ScenePictureSizes sizes;
        sizes.background = {scene.background.width, scene.background.height, 0, 0};
        for (const TilePictureFile& file : tilePictureFiles) {
            const Texture2D texture = textureOrEmpty(scene.tiles.textures, file.key);
            sizes.ground.push_back({{texture.width, texture.height, 0, 0}, tileFootprint(static_cast<TileType>(file.key >> 4))});
        }
        for (const BuildingType type : {BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop}) {
            const Texture2D texture = scene.buildings.getTexture(type);
            const Building building = makeBuilding(type, 0, 0);
            sizes.buildings.push_back({texture.width, texture.height, building.drawOffsetX, building.drawOffsetY});
        }
        sizes.overlayShown = key.showPathNetwork;
        moveAnswer = {key.zoom, key.showPathNetwork, key.backgroundId, movesByWholePixels(scene.view, sizes)};
    }
    if (!moveAnswer.exact) return false;
    // A piece turned by other than whole quarters (a world file may hold any angle) has corners off
    // the whole pixels.
    for (const Cell& cell : scene.world.grid()) {
        if (!cell.isOrigin || cell.type == TileType::Empty) continue;
        const float rotation = tilePictureFor(cell).rotation;
        if (!std::isfinite(rotation) || std::fmod(rotation, 90.0f) != 0.0f) return false;
    }
    return true;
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
    const auto batchOf = [this](PictureBatch& batch) -> const PictureBatch* {
        if (!batch.holdsExactly(pictureList)) batch.load(pictureList);
        return batch.available() ? &batch : nullptr;
    };
    pictureList.clear();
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
