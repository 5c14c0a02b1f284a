/*
 * Opens one raylib window for the whole run through a global gtest environment, and captures
 * frames: renderFrame draws, flushes the batch and reads the screen back as RGBA8.
 */
#include "window_fixture.h"

#include <gtest/gtest.h>

#include "rlgl.h"

namespace {
class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        SetTraceLogLevel(LOG_WARNING);
        InitWindow(TestWindowWidth, TestWindowHeight, "Brindlewick window tests");
        ASSERT_TRUE(IsWindowReady());
    }
    void TearDown() override { CloseWindow(); }
};
}  // namespace

Image renderFrame(const std::function<void()>& draw) {
    BeginDrawing();
    ClearBackground(BLACK);
    draw();
    // Read the back buffer before it is presented; the batch must reach it first.
    rlDrawRenderBatchActive();
    Image image = LoadImageFromScreen();
    EndDrawing();
    // Converting to 8-bit RGBA gives pixelAt one known pixel layout.
    ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    return image;
}

Color pixelAt(const Image& image, int x, int y) {
    return GetImageColor(image, x, y);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new WindowEnvironment);
    return RUN_ALL_TESTS();
}
