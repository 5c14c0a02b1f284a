#include "scene/scene_cache.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "rlgl.h"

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
    const float width = static_cast<float>(target.texture.width);
    const float height = static_cast<float>(target.texture.height);
    // A render texture is otherwise stored bottom row first.
    DrawTextureRec(target.texture, {0.0f, 0.0f, width, storedTopRowFirst ? height : -height}, {0.0f, 0.0f}, WHITE);
    EndBlendMode();
}
