/*
 * Turns the toy box's BMP pictures into textures with magenta keyed out, and draws one of them.
 * loadToyboxFrames reads the strip once, then copies and crops it into ToyboxFrameCount frames of
 * equal width and uploads each one. The strip and every copied frame are freed here, so only the
 * textures outlive the calls, and the caller hands them back through unloadToyboxFrames.
 */
#include "app/hud/toybox_drawing.h"

#include "app/shell/picture_files.h"

namespace {
// The toy box pictures are BMPs without alpha: exact magenta, and only that colour, marks transparency.
Image loadImageWithMagentaKey(const std::string& path) {
    Image image = readPictureFile(path.c_str());
    // ImageColorReplace matches the whole colour exactly, so the picture is first made 8-bit RGBA.
    ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    ImageColorReplace(&image, MAGENTA, BLANK);
    return image;
}
}  // namespace

ToyboxFrames loadToyboxFrames(const std::string& folder) {
    ToyboxFrames frames{};
    Image strip = loadImageWithMagentaKey(picturePath(folder, "raw/toybox.bmp"));
    for (int i = 0; i < ToyboxFrameCount; ++i) {
        Image frame = ImageCopy(strip);
        // Frame i starts at x = ToyboxFrameWidth * i, so frame 2 starts at twice the width; each
        // frame takes the strip's full height.
        ImageCrop(&frame, Rectangle{static_cast<float>(ToyboxFrameWidth * i), 0.0f,
                                    static_cast<float>(ToyboxFrameWidth), static_cast<float>(strip.height)});
        frames[i] = LoadTextureFromImage(frame);
        UnloadImage(frame);
    }
    UnloadImage(strip);
    return frames;
}

Texture2D loadTrayTexture(const std::string& folder) {
    Image tray = loadImageWithMagentaKey(picturePath(folder, "raw/tray.bmp"));
    const Texture2D texture = LoadTextureFromImage(tray);
    UnloadImage(tray);
    return texture;
}

void unloadToyboxFrames(const ToyboxFrames& frames) {
    for (const Texture2D& frame : frames) UnloadTexture(frame);
}

void drawToybox(const ToyboxFrame& shown) {
    DrawTexture(shown.picture, static_cast<int>(shown.corner.x), static_cast<int>(shown.corner.y), WHITE);
}
