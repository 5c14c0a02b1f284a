#include "app/files/town_picture_export.h"

#include <string_view>

#include "app/editing/editing_controls.h"
#include "app/shell/frame_input.h"
#include "persistence/safe_file.h"
#include "scene/town_picture_drawing.h"

std::string townPictureBytes(const World& world, const Texture2D& background, const TileTextureCatalog& tiles,
                             const BuildingTextureCatalog& buildings, bool showPathNetwork) {
    const Image picture = drawTownPicture(world, background, tiles, buildings, showPathNetwork);
    int size = 0;
    unsigned char* const png = ExportImageToMemory(picture, ".png", &size);
    UnloadImage(picture);
    std::string bytes;
    if (png != nullptr && size > 0) bytes.assign(reinterpret_cast<const char*>(png), static_cast<std::size_t>(size));
    MemFree(png);
    return bytes;
}

bool saveTownPicture(const std::string& path, const World& world, const Texture2D& background,
                     const TileTextureCatalog& tiles, const BuildingTextureCatalog& buildings, bool showPathNetwork) {
    // Encoded in memory and handed over whole, so that the file on disk is only ever a finished picture.
    const std::string png = townPictureBytes(world, background, tiles, buildings, showPathNetwork);
    return !png.empty() && replaceFile(path, png);
}

void handleTownPictureKey(EditorState& state, const World& world, const Texture2D& background,
                          const TileTextureCatalog& tiles, const BuildingTextureCatalog& buildings,
                          const FrameInput& input, const std::string& path) {
    if (!input.leftControlDown || !input.ePressed) return;
    const bool saved = saveTownPicture(path, world, background, tiles, buildings, state.showDebug);
    showStatus(state, saved ? "Picture saved!" : "Failed to save picture!");
}
