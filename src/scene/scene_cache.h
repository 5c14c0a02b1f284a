#pragma once

#include <cstdint>

#include "view/view.h"
#include "raylib.h"

// What the cached scene was drawn from. The scene is drawn again whenever any of it changes.
struct SceneKey {
    uint64_t worldRevision = 0;  // the World's revision
    Vector2 offset{0.0f, 0.0f};
    float zoom = 1.0f;
    bool showDebug = false;

    bool operator==(const SceneKey& other) const {
        return worldRevision == other.worldRevision && offset.x == other.offset.x && offset.y == other.offset.y &&
               zoom == other.zoom && showDebug == other.showDebug;
    }
};

// The scene under the cursor's preview, the toy box and the heads-up display (the background, the
// ground, the buildings and the path overlay) kept in one window-sized texture. Drawn only when its
// key changes, it costs one texture draw a frame, however full the town: with a software renderer,
// which flushes its batch at every change of texture, a full town drawn piece by piece costs several
// times its background. What reaches the screen is the same to the pixel.
class SceneCache {
public:
    // Needs the window's graphics context. Without a render texture the cache stays unavailable and
    // the caller draws the scene directly.
    void load(int width, int height);
    void unload();
    bool available() const { return target.id != 0; }

    bool isCurrent(const SceneKey& key) const { return valid && key == drawnKey; }
    // Between these two calls the scene is drawn into the cache instead of the screen.
    void beginRedraw(const SceneKey& key);
    void endRedraw();
    // Copies the cached scene onto the screen, replacing what is there.
    void present() const;

private:
    RenderTexture2D target{};
    bool storedTopRowFirst = false;
    SceneKey drawnKey{};
    bool valid = false;
};
