#include "scene/scene_cache.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "rlgl.h"
#include "buildings/building_texture_catalog.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
// Mesa stores a window's own buffer top row first and rasterizes into it with its y axis flipped.
// A render texture set up the same way samples and rounds exactly as drawing on the screen does, so
// the cached scene matches direct drawing to the pixel. Elsewhere the request is refused harmlessly.
bool flipLikeTheWindow(unsigned framebuffer) {
    while (glGetError() != GL_NO_ERROR) {
    }
    rlEnableFramebuffer(framebuffer);
    glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
    const bool flipped = glGetError() == GL_NO_ERROR;
    rlDisableFramebuffer();
    return flipped;
}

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
    storedTopRowFirst = flipLikeTheWindow(target.id);
}

void SceneCache::unload() {
    groundPictures.unload();
    buildingPictures.unload();
    if (target.id != 0) UnloadRenderTexture(target);
    target = RenderTexture2D{};
    valid = false;
    drawn.forget();
}

void SceneCache::update(const SceneSource& scene) {
    redrawn = SceneRedraw{};
    if (!available()) return;
    const SceneKey key = keyOf(scene);
    if (!valid || !(key == drawnKey)) {
        redrawWhole(scene);
    } else if (scene.world.revision() != drawnRevision) {
        redrawChanges(scene);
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
    redrawn = {true, 1, screen.area()};
}

void SceneCache::redrawChanges(const SceneSource& scene) {
    changed.clear();
    drawn.catchUp(scene.world, scene.view, scene.buildings, scene.showPathNetwork, changed);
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
