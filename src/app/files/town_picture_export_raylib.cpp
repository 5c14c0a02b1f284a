#include "app/files/town_picture_export.h"

#include <string_view>

#include "persistence/safe_file.h"
#include "scene/town_picture_drawing.h"

std::string townPictureBytes(const World& world, const TownPictures& pictures, bool showPathNetwork) {
    const Image picture =
        drawTownPicture(world, pictures.background, pictures.tiles, pictures.buildings, showPathNetwork);
    int size = 0;
    unsigned char* const png = ExportImageToMemory(picture, ".png", &size);
    UnloadImage(picture);
    std::string bytes;
    if (png != nullptr && size > 0) bytes.assign(reinterpret_cast<const char*>(png), static_cast<std::size_t>(size));
    MemFree(png);
    return bytes;
}

bool saveTownPicture(const std::string& path, const World& world, const TownPictures& pictures, bool showPathNetwork) {
    // Encoded in memory and handed over whole, so that the file on disk is only ever a finished picture.
    const std::string png = townPictureBytes(world, pictures, showPathNetwork);
    return !png.empty() && replaceFile(path, png);
}
