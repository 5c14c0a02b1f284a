/*
 * Turns picture files into plain RGBA pixel records, and such records back into PNG bytes, through
 * raylib, so that building a map works on pixels alone. readMapPictures fills MapPictures from the
 * tile and building picture lists, keyed as the catalogs key them. encodePng is the reverse step,
 * used when the map's picture files are written.
 */
#include "maps/map_pictures.h"

#include <cstring>

#include "buildings/building_texture_catalog.h"
#include "world/tile_texture_catalog.h"

namespace {
RgbaPixels readPixels(PictureReader read, const std::string& path) {
    Image image = read(path.c_str());
    RgbaPixels pixels;
    if (image.data != nullptr) {
        // As the texture holds it: LoadTextureFromImage gives a picture without alpha an opaque one.
        ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        // The conversion can leave no data or another format. Only four bytes a pixel make
        // width*height*4 the buffer's size (32x48 gives 6144 bytes); otherwise the record stays
        // empty and hasPixels is false.
        if (image.data != nullptr && image.format == PIXELFORMAT_UNCOMPRESSED_R8G8B8A8) {
            pixels.width = image.width;
            pixels.height = image.height;
            pixels.rgba.resize(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4);
            std::memcpy(pixels.rgba.data(), image.data, pixels.rgba.size());
        }
    }
    // Freed whether or not it loaded; the record keeps its own copy of the bytes.
    UnloadImage(image);
    return pixels;
}
}  // namespace

MapPictures readMapPictures(PictureReader read, const std::string& folder) {
    MapPictures pictures;
    for (const TilePictureFile& picture : tilePictureFiles)
        pictures.tiles[picture.key] = readPixels(read, picturePath(folder, picture.path));
    for (const BuildingPictureFile& picture : buildingPictureFiles)
        pictures.buildings[static_cast<int32_t>(picture.type)] = readPixels(read, picturePath(folder, picture.path));
    return pictures;
}

std::string encodePng(const RgbaPixels& pixels) {
    // An empty string is what callers take as a failed encoding.
    if (!pixels.hasPixels()) return {};
    // raylib only reads the image it is given here.
    const Image image{const_cast<uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height, 1,
                      PIXELFORMAT_UNCOMPRESSED_R8G8B8A8};
    int size = 0;
    unsigned char* const png = ExportImageToMemory(image, ".png", &size);
    std::string bytes;
    if (png != nullptr && size > 0) bytes.assign(reinterpret_cast<const char*>(png), static_cast<std::size_t>(size));
    MemFree(png);
    return bytes;
}
