/*
 * Builds one atlas texture from the four movers' sheets and draws movers from it. Each sheet, read
 * with the given reader, is copied row by row into its fixed place in a blank image, with its
 * alpha forced fully on or off. The image is then uploaded once. Drawing a mover takes its source
 * cell and screen quad from moverPictureQuad.
 */
#include "simulation/mover_drawing.h"

#include <cstring>

#include "simulation/mover_picture.h"
#include "view/view.h"

namespace {
// Copies a sheet's pixels into its place, every pixel made opaque or transparent (by its alpha, half
// way), as the painter paints them: the scene draws movers as such pictures.
void placeSheet(Image& atlas, PictureReader read, const std::string& path, AtlasPlace place, int width, int height) {
    Image sheet = read(path.c_str());
    // A sheet that failed to read or has another size is skipped, which leaves its place in the
    // blank atlas transparent.
    if (sheet.data != nullptr && sheet.width == width && sheet.height == height) {
        ImageFormat(&sheet, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        auto* const to = static_cast<unsigned char*>(atlas.data);
        const auto* const from = static_cast<const unsigned char*>(sheet.data);
        for (int y = 0; y < height; ++y) {
            // Byte offset of the sheet's row y in the atlas; e.g. car row 3 starts at ((56 + 3) *
            // 108 + 0) * 4 = 25488.
            unsigned char* const row = to + (static_cast<std::size_t>(place.y + y) * atlas.width + place.x) * 4;
            std::memcpy(row, from + static_cast<std::size_t>(y) * width * 4, static_cast<std::size_t>(width) * 4);
            // Alpha is cut at half way: e.g. 127 becomes 0 and 128 becomes 255.
            for (int x = 0; x < width; ++x) row[x * 4 + 3] = row[x * 4 + 3] >= 128 ? 255 : 0;
        }
    }
    UnloadImage(sheet);
}
}  // namespace

MoverPictures loadMoverPictures(PictureReader read, const std::string& folder) {
    Image atlas = GenImageColor(MoverAtlasWidth, MoverAtlasHeight, BLANK);
    placeSheet(atlas, read, picturePath(folder, "walkers.png"), WalkerSheetPlace, WalkerSheetWidth, WalkerSheetHeight);
    placeSheet(atlas, read, picturePath(folder, "cars.png"), CarSheetPlace, CarSheetWidth, CarSheetHeight);
    placeSheet(atlas, read, picturePath(folder, "train.png"), TrainSheetPlace, TrainSheetWidth, TrainSheetHeight);
    placeSheet(atlas, read, picturePath(folder, "signs.png"), SignSheetPlace, SignSheetWidth, SignSheetHeight);
    MoverPictures pictures;
    pictures.atlas = LoadTextureFromImage(atlas);
    UnloadImage(atlas);
    return pictures;
}

void unloadMoverPictures(MoverPictures& pictures) {
    // An id of 0 means no texture, and resetting to it makes a second unload do nothing.
    if (pictures.atlas.id != 0) UnloadTexture(pictures.atlas);
    pictures.atlas = Texture2D{};
}

void drawMover(const Mover& mover, const View& view, const MoverPictures& pictures, Color tint) {
    const PictureQuad quad = moverPictureQuad(mover, view);
    DrawTexturePro(pictures.atlas, quad.source, quad.destination, quad.origin, quad.rotation, tint);
}
