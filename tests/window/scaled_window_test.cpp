// The editor's frame shown at a whole-number scale: in a window of the picture's size times S, the
// window holds exactly the scale-1 frame with each pixel repeated S x S; in a window between two
// scales, the same inside a plain border.
#include "app/shell/scaled_window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/shell/editor_app.h"
#include "support/towns.h"
#include "window_fixture.h"

namespace {
constexpr PixelSize Picture{1280, 720};

class ScaledFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(BRINDLEWICK_SOURCE_DIR);
        resizeWindow(Picture);
        Image background = LoadImage("resources/background00.png");
        ASSERT_EQ(background.width, Picture.width);
        ASSERT_EQ(background.height, Picture.height);
        loadEditorPictures(app, background);
        UnloadImage(background);
        Editor& editor = app.editor;
        editor.town = TownDocument(makeLivingTown(Picture.height / TileSize, Picture.width / TileSize), TownFiles{});
        editor.toybox = makeToybox(Picture.width, Picture.height);
        editor.simulation = Simulation(2026);
        editor.showPathNetwork = true;
    }
    void TearDown() override {
        unloadEditorPictures(app);
        resizeWindow({TestWindowWidth, TestWindowHeight});
        std::filesystem::current_path(previous);
    }

    // The window's buffer takes its new size a frame or two after the request.
    static void resizeWindow(PixelSize size) {
        SetWindowSize(size.width, size.height);
        for (int frame = 0; frame < 6; ++frame) {
            Image shot = renderFrame([] {});
            const bool resized = shot.width == size.width && shot.height == size.height;
            UnloadImage(shot);
            if (resized) return;
        }
        FAIL() << "the window did not take the size " << size.width << " x " << size.height;
    }

    // A frame of the editor as the shell runs it, the window being the picture.
    void frame(FrameInput input) {
        input.dt = 1.0f / 60.0f;
        input.window = Picture;
        updateFrame(app, input);
    }

    // The same frame of the editor shown in a window of this size.
    Image frameInWindow(PixelSize window) {
        resizeWindow(window);
        app.editor.place = fitPicture(Picture, window);
        return renderFrame([&] { drawScaledFrame(app); });
    }

    // Pixels of the scaled frame that are not the scale-1 frame's pixel they repeat, or, on the
    // border, not the border's colour.
    static int wrongPixels(const Image& scaled, const Image& plain, PictureInWindow place) {
        int wrong = 0;
        for (int y = 0; y < scaled.height; ++y)
            for (int x = 0; x < scaled.width; ++x) {
                const int px = (x - place.left) / place.scale, py = (y - place.top) / place.scale;
                const bool onPicture = x >= place.left && y >= place.top && px < plain.width && py < plain.height;
                const Color want = onPicture ? pixelAt(plain, px, py) : WindowBorderColor;
                const Color got = pixelAt(scaled, x, y);
                wrong += got.r != want.r || got.g != want.g || got.b != want.b;
            }
        return wrong;
    }

    void expectScaledFrame(const Image& plain, PixelSize window, const std::string& name) {
        Image scaled = frameInWindow(window);
        const PictureInWindow place = fitPicture(Picture, window);
        const int wrong = wrongPixels(scaled, plain, place);
        if (wrong != 0) {
            const std::string stem = ::testing::TempDir() + "scaled_frame_" + name;
            ExportImage(scaled, (stem + "_scaled.png").c_str());
            ExportImage(plain, (stem + "_plain.png").c_str());
            ADD_FAILURE() << wrong << " pixels of the frame at scale " << place.scale << " in " << window.width << " x "
                          << window.height << " differ; both frames are in " << stem << "_*.png";
        }
        UnloadImage(scaled);
    }

    std::filesystem::path previous;
    EditorApp app;
};

TEST_F(ScaledFrameTest, EachScaleRepeatsTheScaleOneFramesPixelsExactly) {
    // A playing town with the overlay, the toy box opened to its tray, a message of two lines, the
    // panels, and a house under the cursor (the preview) half over the toy box's corner.
    FrameInput play;
    play.pPressed = true;
    frame(play);
    FrameInput toybox;
    toybox.mousePosition = {static_cast<float>(Picture.width - 120), 60.0f};
    toybox.leftPressed = toybox.leftDown = true;
    frame(toybox);
    toybox.leftPressed = toybox.leftDown = false;
    toybox.leftReleased = true;
    frame(toybox);
    FrameInput house;
    house.digitPressed[7] = true;
    house.mousePosition = {523.0f, 301.0f};
    frame(house);
    house.digitPressed[7] = false;
    for (int i = 0; i < 60; ++i) frame(house);
    // A message with its second line: on a 1920 x 1080 screen no larger scale fits (the window is left
    // as it is here).
    FrameInput larger;
    larger.mousePosition = house.mousePosition;
    larger.leftControlDown = larger.equalsPressed = true;
    larger.screenArea = PixelSize{1920, 1080};
    frame(larger);
    ASSERT_EQ(app.editor.status.text, "Scale 1x");
    ASSERT_EQ(app.editor.status.detail, "The largest scale that fits the screen");
    ASSERT_EQ(app.editor.toybox.state, ToyboxState::Open);
    ASSERT_GT(app.editor.simulation.movers().size(), 100u);
    ASSERT_TRUE(app.editor.hover.inGrid);

    app.editor.place = fitPicture(Picture, Picture);
    Image plain = renderFrame([&] { drawScaledFrame(app); });
    expectScaledFrame(plain, {Picture.width * 2, Picture.height * 2}, "2x");
    expectScaledFrame(plain, {Picture.width * 3, Picture.height * 3}, "3x");
    // Between scales: the largest that fits, centred in the border (the odd pixel right and below).
    expectScaledFrame(plain, {Picture.width * 2 + 301, Picture.height * 2 + 40}, "2x_bordered");
    expectScaledFrame(plain, {Picture.width + 200, Picture.height + 7}, "1x_bordered");
    UnloadImage(plain);
}

TEST_F(ScaledFrameTest, TheKeySheetAndThePanelsHiddenScaleAlike) {
    FrameInput keys;
    keys.f2Pressed = keys.tabPressed = true;
    keys.mousePosition = {100.0f, 100.0f};
    frame(keys);
    ASSERT_FALSE(app.editor.showPanels);
    app.editor.place = fitPicture(Picture, Picture);
    Image plain = renderFrame([&] { drawScaledFrame(app); });
    expectScaledFrame(plain, {Picture.width * 2, Picture.height * 2}, "key_sheet_2x");
    UnloadImage(plain);
}
}  // namespace
