#include "app/scene_cache.h"

#include "rlgl.h"

void SceneCache::load(int width, int height) {
    if (width <= 0 || height <= 0) return;
    target = LoadRenderTexture(width, height);
    if (target.id != 0) SetTextureFilter(target.texture, TEXTURE_FILTER_POINT);
    valid = false;
}

void SceneCache::unload() {
    if (target.id != 0) UnloadRenderTexture(target);
    target = RenderTexture2D{};
    valid = false;
}

void SceneCache::beginRedraw(const SceneKey& key) {
    BeginTextureMode(target);
    drawnKey = key;
    valid = true;
}

void SceneCache::endRedraw() {
    EndTextureMode();
}

void SceneCache::present() const {
    // Replace instead of blend: the cache's alpha is whatever blending into it left, while its colours
    // are exactly what drawing on the screen would have made.
    rlSetBlendFactors(RL_ONE, RL_ZERO, RL_FUNC_ADD);
    BeginBlendMode(BLEND_CUSTOM);
    // Render textures are stored bottom row first.
    const float width = static_cast<float>(target.texture.width);
    const float height = static_cast<float>(target.texture.height);
    DrawTextureRec(target.texture, {0.0f, 0.0f, width, -height}, {0.0f, 0.0f}, WHITE);
    EndBlendMode();
}
