/*
 * Writes a made-up toybox strip and tray picture into the scratch folder's resources/raw/, loads
 * them through the drawing code and reads the textures back. It checks where each frame is cut and
 * that only exact magenta turns transparent, and that absent files give textures with id 0.
 */
#include "app/hud/toybox_drawing.h"

#include <gtest/gtest.h>

#include "window_fixture.h"

namespace {
class ScratchResources : public ScratchWorkingFolder {};

// Copies the texture back from the GPU into a CPU image to sample one texel, then frees that
// image.
Color readTexel(const Texture2D& texture, int x, int y) {
    Image image = LoadImageFromTexture(texture);
    const Color color = GetImageColor(image, x, y);
    UnloadImage(image);
    return color;
}

TEST_F(ScratchResources, OnlyExactMagentaBecomesTransparentInTheToyboxStripAndTray) {
    // A strip of 27 frames of 167 x 4 pixels; frame i's first row carries a marker colour,
    // its second row exact magenta, its third a magenta off by one in one channel.
    Image strip = GenImageColor(ToyboxFrameWidth * ToyboxFrameCount, 4, WHITE);
    for (int i = 0; i < ToyboxFrameCount; ++i) {
        const int x = i * ToyboxFrameWidth;
        ImageDrawPixel(&strip, x, 0, Color{static_cast<unsigned char>(i), 10, 20, 255});
        ImageDrawPixel(&strip, x + 1, 1, MAGENTA);
        ImageDrawPixel(&strip, x + 2, 2, Color{255, 0, 254, 255});
    }
    ASSERT_TRUE(ExportImage(strip, "resources/raw/toybox.bmp"));
    ASSERT_TRUE(ExportImage(strip, "resources/raw/tray.bmp"));
    UnloadImage(strip);

    const ToyboxFrames frames = loadToyboxFrames();
    for (int i = 0; i < ToyboxFrameCount; ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(frames[i].width, ToyboxFrameWidth);
        ASSERT_EQ(frames[i].height, 4);
        // The marker's red channel equals the frame index, so a frame cut at any offset other than
        // i times the frame width fails here.
        EXPECT_EQ(readTexel(frames[i], 0, 0).r, i) << "frame cut from the wrong place";
        EXPECT_EQ(readTexel(frames[i], 1, 1).a, 0);
        EXPECT_EQ(readTexel(frames[i], 2, 2).a, 255);
    }
    const Texture2D tray = loadTrayTexture();
    EXPECT_EQ(readTexel(tray, 1, 1).a, 0);
    EXPECT_EQ(readTexel(tray, 2, 2).a, 255);
    // Row 3 of the strip is plain white, so it must stay opaque.
    EXPECT_EQ(readTexel(tray, 3, 3).a, 255);
    UnloadTexture(tray);
    unloadToyboxFrames(frames);
}

TEST_F(ScratchResources, MissingToyboxPicturesGiveEmptyTextures) {
    const ToyboxFrames frames = loadToyboxFrames();
    // The fixture leaves resources/raw/ empty, so every load finds no file.
    for (const Texture2D& frame : frames) EXPECT_EQ(frame.id, 0u);
    EXPECT_EQ(loadTrayTexture().id, 0u);
}
}  // namespace
