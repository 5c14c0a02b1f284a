#pragma once

#include <cstdint>
#include <vector>

#include "raylib.h"
#include "network/path_network_drawing.h"
#include "scene/drawn_town.h"
#include "scene/scene_drawing.h"
#include "view/picture_batch.h"
#include "view/view.h"

// What the cached scene was drawn under, besides the town. When any of it changes, every pixel may
// change, and the whole scene is drawn again.
struct SceneKey {
    Vector2 offset{0.0f, 0.0f};
    float zoom = 1.0f;
    bool showPathNetwork = false;
    unsigned backgroundId = 0;

    bool operator==(const SceneKey& other) const {
        return offset.x == other.offset.x && offset.y == other.offset.y && zoom == other.zoom &&
               showPathNetwork == other.showPathNetwork && backgroundId == other.backgroundId;
    }
};

// How much of the cached scene the last update drew again.
struct SceneRedraw {
    bool whole = false;   // every pixel
    bool moved = false;   // the picture was moved by whole pixels, and what came into view drawn
    int boxes = 0;        // clipped passes, when not the whole scene
    int64_t pixels = 0;   // pixels drawn again in all
};

// The scene under the cursor's preview, the toy box and the heads-up display (the background, the
// ground, the buildings and the path overlay) kept in one window-sized texture, which costs one
// texture draw a frame however full the town. When the town changes, only the boxes of pixels that
// the change touched are drawn again, clipped, with only the pieces that reach into them; a new view
// draws the whole scene, with only the pieces that can be seen, except that a pan by whole pixels
// moves the picture and draws only what came into view wherever that is exact (see
// movesByWholePixels). What reaches the screen is the same to the pixel as drawing the scene directly.
class SceneCache {
public:
    // Needs the window's graphics context. Without a render texture the cache stays unavailable and
    // the caller draws the scene directly.
    void load(int width, int height);
    void unload();
    bool available() const { return target.id != 0; }

    // Brings the cached scene up to date with the source. The pictures of the catalogs must not
    // change while the cache is loaded.
    void update(const SceneSource& scene);
    // Copies the cached scene onto the screen, replacing what is there.
    void present() const;

    const SceneRedraw& lastRedraw() const { return redrawn; }

private:
    void redrawWhole(const SceneSource& scene);
    // Redraws the boxes where the town changed, and the boxes given, or the whole scene when they
    // cover much of it.
    void redrawChanges(const SceneSource& scene, bool townChanged);
    // Whether the picture drawn under the last key, moved by whole pixels, is the scene under this one.
    bool canMoveTo(const SceneKey& key, const SceneSource& scene);
    void move(int dx, int dy);
    // The batches of the catalogs' pictures, made again when they are other textures.
    ScenePictures picturesFor(const SceneSource& scene);

    RenderTexture2D target{};
    RenderTexture2D spare{};  // what a move copies the picture into; then the two change places
    bool storedTopRowFirst = false;
    bool valid = false;
    SceneKey drawnKey{};
    uint64_t drawnRevision = 0;
    DrawnTown drawn;
    PictureBatch groundPictures;
    PictureBatch buildingPictures;
    DotStamp dotStamp;
    std::vector<Texture2D> pictureList;  // working storage of picturesFor
    std::vector<PixelBox> changed;  // boxes to draw again, gathered by update
    // Whether moves are exact under the last zoom and overlay asked about.
    struct MoveAnswer {
        float zoom = 0.0f;
        bool overlayShown = false;
        unsigned backgroundId = 0;
        bool exact = false;
    };
    MoveAnswer moveAnswer;
    SceneRedraw redrawn;
};
