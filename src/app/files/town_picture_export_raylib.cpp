/*
 * Draws a town's picture, encodes it as PNG bytes in memory with libpng, and writes those bytes to
 * disk. townPictureBytes draws with drawTownPicture, encodes the image with pngBytes and frees it
 * again. saveTownPicture hands the finished bytes to replaceFile only when encoding gave any, so
 * an encoding failure never touches the file on disk.
 */
#include "app/files/town_picture_export.h"

#include <png.h>

#include <csetjmp>
#include <string_view>

#include "persistence/safe_file.h"
#include "scene/town_picture_drawing.h"

namespace {
// libpng's write callback: the io pointer is the std::string registered by png_set_write_fn below,
// so each encoded chunk is appended to it in the order libpng emits it.
void appendToString(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}
// The output is a string in memory, so a flush has nothing to do.
void flushNothing(png_structp) {}
}  // namespace

std::string pngBytes(const Image& picture) {
    // Only 8-bit RGB images of positive size are encoded, because the row loop below reads exactly
    // width * 3 bytes per row.
    if (picture.data == nullptr || picture.format != PIXELFORMAT_UNCOMPRESSED_R8G8B8 || picture.width <= 0 ||
        picture.height <= 0)
        return {};
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    // A failed png creation leaves info null as well, so both failures take the same early return.
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    // libpng reports its errors by a long jump back here; nothing below owns anything but bytes.
    if (setjmp(png_jmpbuf(png))) {
        // Bytes already appended are dropped, and the empty result tells callers the encoding
        // failed.
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendToString, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 2);
    png_write_info(png, info);
    const auto* const rows = static_cast<const unsigned char*>(picture.data);
    // Three bytes per pixel, computed in size_t so that y * rowBytes stays in size_t; a 640-wide
    // picture gives 1920 bytes per row.
    const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * 3;
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, const_cast<png_bytep>(rows + static_cast<std::size_t>(y) * rowBytes));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::string townPictureBytes(const World& world, const TownPictures& pictures, bool showPathNetwork) {
    const Image picture = drawTownPicture(world, pictures.background, pictures.tiles, pictures.buildings,
                                          showPathNetwork, pictures.batches);
    std::string bytes = pngBytes(picture);
    // The image is freed whether or not encoding succeeded, since the result is only the bytes.
    UnloadImage(picture);
    return bytes;
}

bool saveTownPicture(const std::string& path, const World& world, const TownPictures& pictures, bool showPathNetwork) {
    // Encoded in memory and handed over whole, so that the file on disk is only ever a finished picture.
    const std::string png = townPictureBytes(world, pictures, showPathNetwork);
    return !png.empty() && replaceFile(path, png);
}
