/*
 * Saves the town as a PNG picture, and does so when Left Control with E is pressed.
 * saveTownPicture draws the picture, encodes it in memory, frees the image, then writes the bytes
 * with one replaceFile call. handleTownPictureKey passes the editor's debug flag as
 * showPathNetwork and reports the outcome in the status line.
 */
#include "app/town_picture_export.h"

#include <string_view>

#include "app/editing_controls.h"
#include "app/frame_input.h"
#include "persistence/safe_file.h"
#include "scene/town_picture_drawing.h"

bool saveTownPicture(const std::string& path, const World& world, const Texture2D& background,
                     const TileTextureCatalog& tiles, const BuildingTextureCatalog& buildings, bool showPathNetwork) {
    const Image picture = drawTownPicture(world, background, tiles, buildings, showPathNetwork);
    int size = 0;
    // Encoded in memory and handed over whole, so that the file on disk is only ever a finished picture.
    unsigned char* const png = ExportImageToMemory(picture, ".png", &size);
    UnloadImage(picture);
    // A failed encoding, with a null buffer or no bytes, counts as failure, and replaceFile is
    // then never called.
    const bool saved =
        png != nullptr && size > 0 && replaceFile(path, std::string_view(reinterpret_cast<const char*>(png), size));
    MemFree(png);
    return saved;
}

void handleTownPictureKey(EditorState& state, const World& world, const Texture2D& background,
                          const TileTextureCatalog& tiles, const BuildingTextureCatalog& buildings,
                          const FrameInput& input, const std::string& path) {
    if (!input.leftControlDown || !input.ePressed) return;
    const bool saved = saveTownPicture(path, world, background, tiles, buildings, state.showDebug);
    showStatus(state, saved ? "Picture saved!" : "Failed to save picture!");
}
