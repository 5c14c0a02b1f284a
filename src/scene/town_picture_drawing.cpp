/*
 * Draws the whole town into an off-screen render texture the size of the background, reads it back
 * and returns it as RGB rows top row first. drawTownPicture sets up the target and draws the
 * scene, either through the batches or plainly. It then checks the read-back pixels and passes
 * them to opaqueTopRowFirst. Every failure returns an empty image, after anything loaded so far is
 * unloaded.
 */
#include "scene/town_picture_drawing.h"

#include <cstddef>
#include <cstring>

#include "scene/scene_batches.h"
#include "scene/scene_drawing.h"
#include "view/view.h"

namespace {
// The drawn RGBA pixels as RGB, top row first. Alpha is dropped: blending leaves it below 255 where
// translucent pieces were drawn, while the colours are those the window shows.
Image opaqueTopRowFirst(const Image& drawn, bool storedTopRowFirst) {
    const int width = drawn.width;
    const int height = drawn.height;
    const std::size_t rowPixels = static_cast<std::size_t>(width);
    // A failed allocation gives an empty image rather than a null buffer behind a sized one.
    auto* const pixels = static_cast<unsigned char*>(MemAlloc(static_cast<unsigned>(rowPixels * 3 * height)));
    if (pixels == nullptr) return Image{};
    const auto* const source = static_cast<const unsigned char*>(drawn.data);
    for (int y = 0; y < height; ++y) {
        // Stored bottom row first, output row y comes from row height-1-y: with height 4, row 0
        // reads row 3.
        const int sourceRow = storedTopRowFirst ? y : height - 1 - y;
        const unsigned char* from = source + static_cast<std::size_t>(sourceRow) * rowPixels * 4;
        unsigned char* to = pixels + static_cast<std::size_t>(y) * rowPixels * 3;
        // Each pixel keeps its first three bytes and drops the fourth, alpha.
        for (std::size_t x = 0; x < rowPixels; ++x, from += 4, to += 3) std::memcpy(to, from, 3);
    }
    return Image{pixels, width, height, 1, PIXELFORMAT_UNCOMPRESSED_R8G8B8};
}
}  // namespace

Image drawTownPicture(const World& world, const Texture2D& background, const TileTextureCatalog& tiles,
                      const BuildingTextureCatalog& buildings, bool showPathNetwork, SceneBatches* batches) {
    if (!IsTextureValid(background)) return Image{};
    // The picture's own target, not the window: the background may be larger than any screen.
    const RenderTexture2D target = LoadRenderTexture(background.width, background.height);
    if (!IsRenderTextureValid(target)) {
        // A nonzero id with an invalid target still holds resources, so it is unloaded.
        if (target.id != 0) UnloadRenderTexture(target);
        return Image{};
    }
    // Set before drawing so the drawing rasterizes as the window does; its answer fixes the row
    // order read back below.
    const bool storedTopRowFirst = flipLikeTheWindow(target);
    BeginTextureMode(target);
    const View atRest{};
    const SceneSource scene{world, atRest, background, tiles, buildings, showPathNetwork};
    if (batches)
        drawSceneWithin(scene, {0, 0, background.width, background.height}, batches->picturesFor(scene));
    else
        drawScene(scene);
    EndTextureMode();
    Image drawn = LoadImageFromTexture(target.texture);
    // The target is freed before the check below, so no path leaks it.
    UnloadRenderTexture(target);
    // Only RGBA8 is accepted, since opaqueTopRowFirst steps four bytes per pixel.
    if (drawn.data == nullptr || drawn.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) {
        UnloadImage(drawn);
        return Image{};
    }
    const Image picture = opaqueTopRowFirst(drawn, storedTopRowFirst);
    UnloadImage(drawn);
    return picture;
}
