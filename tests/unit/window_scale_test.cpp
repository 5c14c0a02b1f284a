// The editor's picture in its window: the scale chosen at start-up and found in a window of any size,
// the mouse taken from the window's pixels into the picture's at every scale and border, and the keys
// that change the scale, full screen and the panels, through the editor's one update.
#include "app/editing/window_scale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "editor_driver.h"
#include "world/world.h"

namespace {
// The picture size used by the scale and fit cases; the fixture further down uses its world's own
// picture instead.
constexpr PixelSize Picture{1280, 720};

TEST(WindowScale, ScaleAndBorderForEachScreenWindowAndScaleAsked) {
    struct Case {
        const char* name;
        std::optional<PixelSize> screen;  // the monitor's usable area; none when not known
        std::optional<int> asked;         // --scale or BRINDLEWICK_SCALE
        std::optional<PixelSize> window;  // as the user made it since; none: as it opened
        PictureInWindow place;
    };
    // At start-up a scale fits when the picture at that scale, plus 16 across and 48 down, fits
    // the screen: 2560 + 16 = 2576 and 1440 + 48 = 1488. A 4K screen gives 2, as 3824 / 1280 and
    // 2112 / 720 are both under 3, and an 8K screen gives 5. The result is at most 8, and 1 when
    // nothing fits or the screen is not known; a scale that is asked for wins over the screen.
    const Case cases[] = {
        {"a 4K screen", PixelSize{3840, 2160}, {}, {}, {2, 0, 0}},
        {"a 4K screen, 3 asked", PixelSize{3840, 2160}, 3, {}, {3, 0, 0}},
        {"a 4K screen, 1 asked", PixelSize{3840, 2160}, 1, {}, {1, 0, 0}},
        {"a full HD screen", PixelSize{1920, 1080}, {}, {}, {1, 0, 0}},
        {"a screen just holding 2x with the title bar and frame", PixelSize{2576, 1488}, {}, {}, {2, 0, 0}},
        {"a pixel too narrow for that", PixelSize{2575, 1488}, {}, {}, {1, 0, 0}},
        {"a pixel too low for that", PixelSize{2576, 1487}, {}, {}, {1, 0, 0}},
        {"an 8K screen", PixelSize{7680, 4320}, {}, {}, {5, 0, 0}},
        {"a screen of any size: 8 at most", PixelSize{30000, 20000}, {}, {}, {8, 0, 0}},
        {"a screen smaller than the picture", PixelSize{1024, 600}, {}, {}, {1, 0, 0}},
        {"no monitor size known", {}, {}, {}, {1, 0, 0}},
        {"no monitor size known, 2 asked", {}, 2, {}, {2, 0, 0}},
        {"8 asked on a small screen", PixelSize{1920, 1080}, 8, {}, {8, 0, 0}},
        {"resized between 1x and 2x", PixelSize{3840, 2160}, {}, PixelSize{2000, 1000}, {1, 360, 140}},
        {"resized wider than 2x", PixelSize{3840, 2160}, {}, PixelSize{3000, 1500}, {2, 220, 30}},
        {"an odd pixel more: it goes right and below", PixelSize{3840, 2160}, {}, PixelSize{2561, 1441}, {2, 0, 0}},
        {"full width, 2x high", PixelSize{3840, 2160}, {}, PixelSize{3840, 1440}, {2, 640, 0}},
        {"full screen on a 4K screen", PixelSize{3840, 2160}, {}, PixelSize{3840, 2160}, {3, 0, 0}},
        {"smaller than the picture: its top-left part", PixelSize{3840, 2160}, {}, PixelSize{1000, 600}, {1, 0, 0}},
        {"narrower only", PixelSize{3840, 2160}, {}, PixelSize{1000, 1500}, {1, 0, 390}},
        {"a window of unknown size", PixelSize{3840, 2160}, {}, PixelSize{0, 0}, {1, 0, 0}},
    };
    // fitPicture takes the largest whole scale the window holds, at least 1, and splits what is
    // left into a border: 3000 x 1500 holds 2x (2560 x 1440), leaving (3000 - 2560) / 2 = 220 and
    // (1500 - 1440) / 2 = 30. An odd pixel left over goes right and below, and a window smaller
    // than the picture on a side gets no border there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int scale = startingScale(Picture, c.asked, c.screen);
        // Without a resize the window is as it opened, the picture at the starting scale, so the
        // fit must give that scale with no border.
        const PixelSize opened{Picture.width * scale, Picture.height * scale};
        EXPECT_EQ(fitPicture(Picture, c.window.value_or(opened)), c.place);
    }
}

// Only a single digit from 1 to 8, with nothing before or after it, is a scale; anything else, a
// sign, spaces or a number too long to hold included, gives none.
TEST(WindowScale, AScaleIsAPlainWholeNumberFromOneToEight) {
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1}, {"2", 2}, {"8", 8}, {"0", {}}, {"9", {}}, {"10", {}}, {"-1", {}}, {"+2", {}}, {" 2", {}},
        {"2 ", {}}, {"2x", {}}, {"1.5", {}}, {"", {}}, {"two", {}}, {"99999999999999999999", {}},
    };
    for (const auto& [text, scale] : cases) EXPECT_EQ(scaleFromText(text), scale) << "\"" << text << "\"";
}

TEST(WindowScale, AResizedWindowKeepsItsCentreWithinTheUsableArea) {
    struct Case {
        const char* name;
        Vector2 corner;
        PixelSize from, to;
        Vector2 expected;
    };
    // The usable area: a 3840 x 2160 screen under a 40-pixel panel.
    const ScreenArea area{{0.0f, 40.0f}, {3840, 2120}};
    // The new corner is the old one moved by half the change in size, then pushed inside the area.
    // Near the top-left, 10 - (2560 - 1280) / 2 = -630 and 50 - 360 = -310 become the area's
    // corner (0, 40); near the bottom-right, 1860 + 2560 passes 3840, so x becomes 3840 - 2560 =
    // 1280, and y becomes 2160 - 1440 = 720. A difference of 1 moves the corner by nothing.
    const Case cases[] = {
        {"2x to 1x in the middle", {640.0f, 360.0f}, {2560, 1440}, {1280, 720}, {1280.0f, 720.0f}},
        {"1x to 2x in the middle", {1280.0f, 720.0f}, {1280, 720}, {2560, 1440}, {640.0f, 360.0f}},
        {"1x to 2x near the top-left corner: kept in", {10.0f, 50.0f}, {1280, 720}, {2560, 1440}, {0.0f, 40.0f}},
        {"1x to 2x near the bottom-right corner: kept in", {2500.0f, 1400.0f}, {1280, 720}, {2560, 1440},
         {1280.0f, 720.0f}},
        {"larger than the area: its top-left corner in", {0.0f, 40.0f}, {2560, 1440}, {3840 * 2, 2160 * 2},
         {0.0f, 40.0f}},
        {"an odd difference: whole pixels", {100.0f, 100.0f}, {1281, 721}, {1280, 720}, {100.0f, 100.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vector2 moved = cornerKeepingCentre(c.corner, c.from, c.to, area);
        EXPECT_EQ(moved.x, c.expected.x);
        EXPECT_EQ(moved.y, c.expected.y);
    }
    // With no usable area known the centre alone is kept, even where the window then leaves the screen.
    const Vector2 unbounded = cornerKeepingCentre({10.0f, 50.0f}, {1280, 720}, {2560, 1440}, std::nullopt);
    EXPECT_EQ(unbounded.x, -630.0f);
    EXPECT_EQ(unbounded.y, -310.0f);
}

// The editor in a window of the given scale and border, driven with the mouse in the window's pixels.
class ScaledEditor : public ::testing::Test {
protected:
    // The picture is the world's grid in pixels, cols times TileSize across and rows times
    // TileSize down; World(20, 30) has 20 rows and 30 columns.
    ScaledEditor() { driver.editor.picture = PixelSize{driver.world().cols() * TileSize, driver.world().rows() * TileSize}; }

    // The window is the picture at the scale with left and top added on both sides; the tests pick
    // borders small enough that the fit gives back that scale and border.
    void inWindow(int scale, int left, int top) {
        window = PixelSize{driver.editor.picture.width * scale + 2 * left, driver.editor.picture.height * scale + 2 * top};
    }
    // The window pixel at the middle of the square under the view, at the window's scale and border.
    Vector2 middleOf(int32_t col, int32_t row) const {
        const PictureInWindow place = fitPicture(driver.editor.picture, window);
        const Vector2 corner = gridToScreen(col, row, driver.editor.view.offset, driver.editor.view.zoom);
        // Half a square at the current zoom, added to the corner, reaches the square's middle in
        // picture pixels; that times the scale, plus the border, is the window pixel.
        const float half = TileSize * driver.editor.view.zoom / 2.0f;
        return {static_cast<float>(place.left) + (corner.x + half) * static_cast<float>(place.scale),
                static_cast<float>(place.top) + (corner.y + half) * static_cast<float>(place.scale)};
    }
    // Each frame carries the window size and the mouse delta from the last position sent, in
    // window pixels, so that frames in a row make one continuous motion; mouse is kept for the
    // next frame.
    FrameEffects frameAt(Vector2 at, FrameInput input = {}) {
        input.window = window;
        input.mouseDelta = {at.x - mouse.x, at.y - mouse.y};
        input.mousePosition = mouse = at;
        return updateEditor(driver.editor, input);
    }
    // Press, hold and release on one point in three frames: a stroke of a single square.
    void click(Vector2 at) {
        FrameInput press;
        press.leftPressed = press.leftDown = true;
        frameAt(at, press);
        FrameInput held;
        held.leftDown = true;
        frameAt(at, held);
        FrameInput released;
        released.leftReleased = true;
        frameAt(at, released);
    }
    // Counts the Path squares over the whole grid.
    int pathSquares() {
        int count = 0;
        for (int32_t row = 0; row < driver.world().rows(); ++row)
            for (int32_t col = 0; col < driver.world().cols(); ++col) count += driver.world().cellAt(col, row).type == TileType::Path;
        return count;
    }

    // The driver owns the editor and its world; window and mouse are the fixture's state that
    // frameAt sends with every frame, and the mouse starts at the window's corner.
    EditorDriver driver{World(20, 30)};
    PixelSize window;
    Vector2 mouse{0.0f, 0.0f};
};

TEST_F(ScaledEditor, APressAtTheMiddleOfASquarePlacesThereAtEveryScaleAndBorder) {
    struct Case {
        int scale, left, top;
        float zoom;
    };
    const Case cases[] = {{1, 0, 0, 1.0f}, {2, 0, 0, 1.0f}, {3, 0, 0, 1.0f}, {2, 37, 11, 1.0f}, {1, 150, 0, 1.0f},
                          {3, 5, 200, 1.0f}, {8, 0, 0, 1.0f}, {2, 37, 11, 2.0f}, {3, 0, 9, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.scale) + ", border " + std::to_string(c.left) + " x " +
                     std::to_string(c.top) + ", zoom " + std::to_string(c.zoom));
        // Each case starts from an empty world and the unzoomed view, so squares placed in an
        // earlier case do not count.
        driver.world() = World(20, 30);
        inWindow(c.scale, c.left, c.top);
        driver.editor.view = View{};
        if (c.zoom > 1.0f) {
            // Zoomed about a square near the middle, so that the view is panned too.
            FrameInput wheel;
            // Each notch adds 0.1, so (2.0 - 1.0) * 10 = 10 notches reach zoom 2 and 5 notches
            // reach 1.5.
            wheel.wheelMove = (c.zoom - 1.0f) * 10.0f;
            frameAt(middleOf(13, 9), wheel);
            ASSERT_FLOAT_EQ(driver.editor.view.zoom, c.zoom);
        }
        const GridPoint squares[] = {{13, 9}, {0, 0}, {14, 11}, {12, 8}};
        for (const GridPoint& square : squares) {
            const Vector2 at = middleOf(square.col, square.row);
            // Zoomed in, the square may lie outside the picture.
            if (!onPicture(pictureFromWindow(at, fitPicture(driver.editor.picture, window)), driver.editor.picture)) continue;
            click(at);
            EXPECT_EQ(driver.world().cellAt(square.col, square.row).type, TileType::Path)
                << "at (" << square.col << ", " << square.row << ")";
        }
        // At least two of the four squares must have been on the picture and placed, so that
        // skipping cannot leave the case empty.
        EXPECT_GE(pathSquares(), 2) << "some squares were on the picture";
    }
}

TEST_F(ScaledEditor, ThePixelsOfOneSquareAtScaleThreeAreAllThatSquare) {
    inWindow(3, 10, 20);
    // Square (2, 1) covers window pixels 10 + 96 to 10 + 143 across and 20 + 48 to 20 + 95 down.
    for (const Vector2 at : {Vector2{106.0f, 68.0f}, Vector2{153.0f, 115.0f}, Vector2{106.0f, 115.0f}}) {
        // Each window pixel goes back to the picture by removing the border and dividing by 3:
        // (153 - 10) / 3 = 47.7 still lies within square 2's pixels, 32 up to 48.
        frameAt(at);
        EXPECT_EQ(driver.editor.hover.col, 2) << at.x << ", " << at.y;
        EXPECT_EQ(driver.editor.hover.row, 1) << at.x << ", " << at.y;
    }
    // One pixel further on both axes: (154 - 10) / 3 = 48 and (116 - 20) / 3 = 32, the first
    // picture pixels of square (3, 2).
    frameAt({154.0f, 116.0f});
    EXPECT_EQ(driver.editor.hover.col, 3);
    EXPECT_EQ(driver.editor.hover.row, 2);
}

TEST_F(ScaledEditor, APressOnTheBorderDoesNothing) {
    struct Case {
        const char* name;
        Vector2 at;
    };
    // At scale 2 with a 40 x 30 border the picture covers window pixels 40 to width - 41 across
    // and 30 to height - 31 down, so each point below is at least one pixel outside it.
    inWindow(2, 40, 30);
    const PixelSize w = window;
    const Case cases[] = {
        {"left of the picture", {10.0f, 200.0f}},
        {"above it", {300.0f, 29.0f}},
        {"right of it", {static_cast<float>(w.width - 40), 200.0f}},
        {"below it", {300.0f, static_cast<float>(w.height - 1)}},
        {"the window's corner", {0.0f, 0.0f}},
    };
    for (const bool zoomed : {false, true}) {
        driver.editor.view = View{};
        if (zoomed) {
            // At zoom 2 the grid reaches beyond the picture: squares lie under the border too.
            FrameInput wheel;
            wheel.wheelMove = 10.0f;
            frameAt(middleOf(15, 10), wheel);
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (zoomed ? ", zoomed in" : ""));
            const View view = driver.editor.view;
            FrameInput press;
            press.leftPressed = press.leftDown = true;
            // A press off the picture leaves the editor Resting; dragging the held button onto the
            // picture and releasing it there places nothing.
            frameAt(c.at, press);
            EXPECT_EQ(driver.mode(), ModeKind::Resting) << "the buttons rest until released";
            FrameInput held;
            held.leftDown = true;
            frameAt(c.at, held);
            frameAt(middleOf(15, 10), held);  // dragged onto the picture: still nothing
            frameAt(middleOf(15, 10));
            FrameInput right;
            right.rightPressed = right.rightDown = true;
            // The right press and the wheel on the border must do nothing either: no path, no undo
            // step, no zoom, and the mode back at Idle.
            frameAt(c.at, right);
            frameAt(c.at);
            FrameInput wheel;
            wheel.wheelMove = 1.0f;
            frameAt(c.at, wheel);
            EXPECT_EQ(pathSquares(), 0);
            EXPECT_EQ(driver.editor.town.history().undoSteps(), 0u);
            EXPECT_EQ(driver.editor.view.zoom, view.zoom) << "the wheel on the border zooms nothing";
            EXPECT_EQ(driver.mode(), ModeKind::Idle);
        }
    }
    // On the picture's first and last pixels, a press places.
    driver.editor.view = View{};
    // The picture's first pixel (40, 30) is square (0, 0), and its last, (width - 41, height -
    // 31), is square (29, 19), the grid's far corner.
    click({40.0f, 30.0f});
    EXPECT_EQ(driver.world().cellAt(0, 0).type, TileType::Path);
    click({static_cast<float>(w.width - 41), static_cast<float>(w.height - 31)});
    EXPECT_EQ(driver.world().cellAt(29, 19).type, TileType::Path);
}

TEST_F(ScaledEditor, AStrokeBegunOnThePictureGoesOnOverTheBorder) {
    inWindow(2, 40, 30);
    FrameInput press;
    press.leftPressed = press.leftDown = true;
    // The stroke begins on the picture at (27, 5), leaves it over the right border, and ends back
    // on the picture at (29, 6).
    frameAt(middleOf(27, 5), press);
    FrameInput held;
    held.leftDown = true;
    frameAt({static_cast<float>(window.width - 5), middleOf(27, 5).y}, held);
    frameAt(middleOf(29, 6), held);
    frameAt(middleOf(29, 6));
    // The squares crossed on the way out, 28 and 29 of row 5, are filled too, and the whole drag
    // is kept as one undo step.
    EXPECT_EQ(driver.world().cellAt(27, 5).type, TileType::Path);
    EXPECT_EQ(driver.world().cellAt(28, 5).type, TileType::Path);
    EXPECT_EQ(driver.world().cellAt(29, 5).type, TileType::Path);
    EXPECT_EQ(driver.editor.town.history().undoSteps(), 1u) << "one stroke";
}

TEST_F(ScaledEditor, TheWheelZoomsAboutTheSquareUnderTheCursorAsAtScaleOne) {
    for (const int scale : {2, 3}) {
        SCOPED_TRACE(scale);
        // The border differs across and down, and 3 down is a multiple of neither scale.
        inWindow(scale, 7 * scale, 3);
        driver.editor.view = View{};
        // The same notches over the same pixels of an editor whose window is its picture.
        EditorDriver plain{World(20, 30)};
        for (const GridPoint square : {GridPoint{11, 7}, GridPoint{4, 15}, GridPoint{14, 5}}) {
            FrameInput wheel;
            wheel.wheelMove = 3.0f;
            frameAt(middleOf(square.col, square.row), wheel);
            ASSERT_TRUE(onPicture(pictureFromWindow(mouse, fitPicture(driver.editor.picture, window)), driver.editor.picture));
            wheel.mousePosition = pictureFromWindow(mouse, fitPicture(driver.editor.picture, window));
            updateEditor(plain.editor, wheel);
            // The views must be equal bit for bit, not merely close.
            EXPECT_EQ(driver.editor.view.zoom, plain.editor.view.zoom);
            EXPECT_EQ(driver.editor.view.offset.x, plain.editor.view.offset.x);
            EXPECT_EQ(driver.editor.view.offset.y, plain.editor.view.offset.y);
        }
        // Three squares with three notches each: 1 + 9 * 0.1 = 1.9.
        EXPECT_FLOAT_EQ(driver.editor.view.zoom, 1.9f);
    }
}

TEST_F(ScaledEditor, APanFollowsTheCursorInThePicturesPixels) {
    inWindow(3, 0, 0);
    FrameInput wheel;
    wheel.wheelMove = 10.0f;
    // Ten notches reach zoom 2 first, as nothing pans at zoom 1.
    frameAt(middleOf(15, 10), wheel);
    const Vector2 before = driver.editor.view.offset;
    const Vector2 start = mouse;
    FrameInput pan;
    pan.middleDown = true;
    // Two pixels and a third of the picture's, then the rest of the third: one pixel more in all.
    frameAt({start.x + 7.0f, start.y - 6.0f}, pan);
    frameAt({start.x + 9.0f, start.y - 6.0f}, pan);
    // The offset moves by the window delta over the scale, 7/3 and then 2/3 across, 3 in all, and
    // -6/3 = -2 down, in picture pixels.
    EXPECT_FLOAT_EQ(driver.editor.view.offset.x, before.x + 3.0f);
    EXPECT_FLOAT_EQ(driver.editor.view.offset.y, before.y - 2.0f);
}

TEST_F(ScaledEditor, ControlPlusAndMinusAskForTheWindowOfTheNextScale) {
    struct Case {
        const char* name;
        int scaleShown;
        PixelSize extra;                  // the window beyond the picture at that scale: a border
        std::optional<PixelSize> screen;  // the monitor's usable area, as read at the key
        bool larger;
        int scale;                        // the window asked for is the picture at this scale
        std::string detail;
    };
    // The scale shown is read from the window through fitPicture, border included. Larger stops at
    // 8 and at the largest scale whose window, with 16 more across and 48 more down, fits the
    // screen, yet keeps the scale shown when even that does not fit; smaller stops at 1. In larger
    // past the screen, the screen is 4x this fixture's picture plus that margin, so 4 fits and 5
    // does not.
    const Case cases[] = {
        {"larger on a big screen", 1, {}, PixelSize{3840, 2160}, true, 2, ""},
        {"larger, as far as the screen allows", 3, {}, PixelSize{3840, 2160}, true, 4, ""},
        {"larger past the screen", 4, {}, PixelSize{1920 + 16, 1280 + 48}, true, 4, "The largest scale that fits the screen"},
        {"larger where the screen is not known", 7, {}, {}, true, 8, ""},
        {"larger past 8", 8, {}, {}, true, 8, "The largest scale"},
        {"larger never makes it smaller", 5, {}, PixelSize{1920, 1080}, true, 5, "The largest scale that fits the screen"},
        {"smaller", 3, {}, PixelSize{3840, 2160}, false, 2, ""},
        {"smaller from a window with a border", 2, {100, 50}, {}, false, 1, ""},
        {"larger from a window with a border", 1, {300, 3}, {}, true, 2, ""},
        {"smaller than 1", 1, {}, {}, false, 1, "The smallest scale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is the picture at the scale shown plus the extra, a border.
        window = PixelSize{driver.editor.picture.width * c.scaleShown + c.extra.width,
                           driver.editor.picture.height * c.scaleShown + c.extra.height};
        FrameInput keys = EditorDriver::leftControl();
        (c.larger ? keys.equalsPressed : keys.minusPressed) = true;
        keys.screenArea = c.screen;
        const FrameEffects effects = frameAt({10.0f, 10.0f}, keys);
        // The request here carries only a size; the status names the scale asked for, and its
        // detail says why the scale stopped, empty when it did not.
        ASSERT_TRUE(effects.window);
        EXPECT_EQ(effects.window->size,
                  (PixelSize{driver.editor.picture.width * c.scale, driver.editor.picture.height * c.scale}));
        EXPECT_FALSE(effects.window->toggleFullScreen);
        EXPECT_EQ(driver.editor.status.text, "Scale " + std::to_string(c.scale) + "x");
        EXPECT_EQ(driver.editor.status.detail, c.detail);
        EXPECT_FALSE(frameAt({10.0f, 10.0f}).window) << "once";
    }
}

TEST_F(ScaledEditor, TheWindowKeysWithoutTheirModifierOrWhileAFileIsAskedForDoNothing) {
    inWindow(2, 0, 0);
    FrameInput plain;
    // The = and - keys ask for a window only with Left Control held, and not when both come in one
    // frame; neither case leaves a message.
    plain.equalsPressed = plain.minusPressed = true;
    EXPECT_FALSE(frameAt({10.0f, 10.0f}, plain).window) << "= and - without Left Control";
    FrameInput both = EditorDriver::leftControl();
    both.equalsPressed = both.minusPressed = true;
    EXPECT_FALSE(frameAt({10.0f, 10.0f}, both).window) << "both at once";
    EXPECT_EQ(driver.status(), "");

    FrameInput f11;
    f11.f11Pressed = true;
    // F11 needs no modifier and asks for full screen alone, with no size.
    const FrameEffects full = frameAt({10.0f, 10.0f}, f11);
    ASSERT_TRUE(full.window);
    EXPECT_TRUE(full.window->toggleFullScreen);
    EXPECT_FALSE(full.window->size);

    // With the dialog set to the prompt kind, Control+O leaves the editor Asking, where neither
    // the scale keys nor F11 ask for a window.
    driver.editor.dialogTool = DialogTool{DialogKind::Prompt, ""};
    FrameInput open = EditorDriver::leftControl();
    open.oPressed = true;
    frameAt({10.0f, 10.0f}, open);
    ASSERT_EQ(driver.mode(), ModeKind::Asking);
    FrameInput larger = EditorDriver::leftControl();
    larger.equalsPressed = true;
    EXPECT_FALSE(frameAt({10.0f, 10.0f}, larger).window);
    EXPECT_FALSE(frameAt({10.0f, 10.0f}, f11).window);
}

TEST(Panels, TabHidesAndShowsThemAndNothingElse) {
    EditorDriver driver;
    EXPECT_TRUE(driver.editor.showPanels) << "shown at start-up";
    driver.control(&FrameInput::sPressed);  // a message, which Tab leaves alone
    const std::string message = driver.status();
    // Tab flips showPanels alone: the status message, the tool and the key sheet stay as they
    // were.
    driver.press(&FrameInput::tabPressed);
    EXPECT_FALSE(driver.editor.showPanels);
    EXPECT_EQ(driver.status(), message);
    EXPECT_EQ(driver.editor.tool, Tool(GroundTool{TileType::Path, 0}));
    EXPECT_FALSE(driver.editor.showKeySheet);
    // With the panels hidden, a click where the tool panel was places on the square under it.
    driver.click(Button::Left, 2, 2);
    EXPECT_EQ(driver.world().cellAt(2, 2).type, TileType::Path);
    driver.press(&FrameInput::tabPressed);
    EXPECT_TRUE(driver.editor.showPanels);
}
}  // namespace
