/*
 * Tests the toy box. makeToybox places it for a window size, and updateToybox advances it by one
 * frame of input, returning the picture to draw, its top-left corner and whether the mouse is over
 * it. A click plays the opening frames one step at a time and then shows the tray; another click
 * plays them back to frame 0, and a click mid-way turns the animation around. Pressing and moving
 * beyond four pixels drags the box instead, held within the window. The fixture gives pictures
 * only as sizes and ids, so the shown id tells which frame is drawn.
 */
#include "app/editing/toybox.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/editing/frame_input.h"

namespace {
constexpr float FrameTime = 1.0f / 60.0f;

// Toy box pictures as the logic sees them: sizes only (ids mark which picture is shown).
class ToyboxTest : public ::testing::Test {
protected:
    ToyboxTest() {
        // Each frame is 167 by 180 with id 100 plus its index; the tray is 200 by 150 with id 500.
        for (int i = 0; i < ToyboxFrameCount; ++i) frames[i] = Texture2D{static_cast<unsigned>(100 + i), 167, 180, 1, 7};
        tray = Texture2D{500, 200, 150, 1, 7};
        toybox = makeToybox(1000, 700);
    }

    ToyboxFrame frame(Vector2 mouse, bool pressed = false, bool released = false, float dt = FrameTime) {
        FrameInput input;
        input.dt = dt;
        input.mousePosition = mouse;
        input.leftPressed = pressed;
        // A pressed frame also counts as held.
        input.leftDown = pressed;
        input.leftReleased = released;
        return updateToybox(toybox, input, ToyboxPictures{frames, tray});
    }
    // A press and a release in two frames that take no time, so no animation step slips in.
    void click(Vector2 at) {
        // With zero dt, the frame counter cannot move between the press and the release.
        frame(at, true, false, 0.0f);
        frame(at, false, true, 0.0f);
    }

    ToyboxFrames frames{};
    Texture2D tray{};
    Toybox toybox;
    const Vector2 onBox{900.0f, 100.0f};  // inside (814, 20)-(981, 200)
};

TEST_F(ToyboxTest, StartsClosedInTheTopRightCorner) {
    EXPECT_EQ(toybox.position.x, 897.0f);
    EXPECT_EQ(toybox.position.y, 268.0f);
    // The mouse at the origin is off the box, which shows frame 0, id 100, at (814, 20).
    const ToyboxFrame shown = frame({0, 0});
    EXPECT_EQ(shown.corner.x, 814.0f);
    EXPECT_EQ(shown.corner.y, 20.0f);
    EXPECT_EQ(shown.picture.id, 100u);
    EXPECT_FALSE(shown.overToybox);
}

TEST_F(ToyboxTest, HoverUsesTheCurrentPictureWithRaylibEdges) {
    struct Case {
        Vector2 mouse;
        bool over;
    };
    // Left and top edges count as inside, right and bottom do not: 814 + 167 = 981 is already
    // outside.
    for (const Case c : {Case{{814, 20}, true}, {{980.5f, 199.5f}, true}, {{981, 100}, false}, {{900, 200}, false},
                         {{813.9f, 100}, false}}) {
        EXPECT_EQ(frame(c.mouse).overToybox, c.over) << c.mouse.x << ", " << c.mouse.y;
    }
}

TEST_F(ToyboxTest, AClickOpensStepByStepThenShowsTheTray) {
    click(onBox);
    EXPECT_EQ(toybox.state, ToyboxState::Opening);
    std::vector<unsigned> shown;
    // A dt of 0.03 s moves one step per call.
    for (int i = 0; i < 30; ++i) shown.push_back(frame({0, 0}, false, false, 0.03f).picture.id);
    // Frames 1 to 25 at one step a frame, then the tray.
    for (int i = 0; i < 25; ++i) EXPECT_EQ(shown[i], 101u + i) << i;
    EXPECT_EQ(shown[25], 500u);
    EXPECT_EQ(toybox.state, ToyboxState::Open);
    // After the tray the counter rests at 26, one past the last frame's index, 25.
    EXPECT_EQ(toybox.frame, 26);
}

TEST_F(ToyboxTest, ASlowFrameTakesSeveralSteps) {
    click(onBox);
    // 0.095 s covers three steps; 10 s runs to the end and stops at 26 rather than overshooting.
    frame({0, 0}, false, false, 0.095f);
    EXPECT_EQ(toybox.frame, 3);
    frame({0, 0}, false, false, 10.0f);
    EXPECT_EQ(toybox.state, ToyboxState::Open);
    EXPECT_EQ(toybox.frame, 26);
}

TEST_F(ToyboxTest, ClosingGoesBackFromTheTrayToFrameZero) {
    click(onBox);
    frame({0, 0}, false, false, 1.0f);
    ASSERT_EQ(toybox.state, ToyboxState::Open);
    // While open, the tray's rectangle catches the click: (814, 20)-(1014, 170).
    EXPECT_TRUE(frame({1010, 160}).overToybox);
    // (900, 190) lies inside the closed picture but below the 150-pixel tray, so only the current
    // picture counts.
    EXPECT_FALSE(frame({900, 190}).overToybox);
    click({1010, 160});
    EXPECT_EQ(toybox.state, ToyboxState::Closing);
    // Closing starts from 26 and counts down; at 0 the state becomes Closed.
    EXPECT_EQ(toybox.frame, 26);
    frame({0, 0}, false, false, 0.03f);
    EXPECT_EQ(toybox.frame, 25);
    frame({0, 0}, false, false, 1.0f);
    EXPECT_EQ(toybox.state, ToyboxState::Closed);
    EXPECT_EQ(toybox.frame, 0);
}

TEST_F(ToyboxTest, AClickDuringAnAnimationTurnsItAround) {
    click(onBox);
    frame({0, 0}, false, false, 0.03f * 10 + 0.001f);
    ASSERT_EQ(toybox.frame, 10);
    click(onBox);
    EXPECT_EQ(toybox.state, ToyboxState::Closing);
    EXPECT_EQ(toybox.frame, 10);
    // Turning around keeps the frame and clears the timer, so 0.121 s later exactly four steps are
    // taken, 10 back to 6.
    EXPECT_EQ(toybox.frameTimer, 0.0f);
    frame({0, 0}, false, false, 0.03f * 4 + 0.001f);
    EXPECT_EQ(toybox.frame, 6);
    click(onBox);
    EXPECT_EQ(toybox.state, ToyboxState::Opening);
    frame({0, 0}, false, false, 0.031f);
    EXPECT_EQ(toybox.frame, 7);
}

TEST_F(ToyboxTest, DragStartsBeyondFourPixelsAndTheReleaseChangesNoState) {
    frame(onBox, true);
    const ToyboxFrame held = frame({onBox.x + 4, onBox.y});
    EXPECT_FALSE(toybox.dragging) << "a squared distance of 16 is still a click";
    EXPECT_EQ(held.corner.x, 814.0f);
    frame({onBox.x + 3, onBox.y + 4});  // squared distance 25
    EXPECT_TRUE(toybox.dragging);
    EXPECT_EQ(toybox.position.x, 900.0f) << "the grabbed point stays under the cursor";
    EXPECT_EQ(toybox.position.y, 272.0f);
    // The cursor is 203 left of the grab point, so position goes from 900 to 697, while the drawn
    // corner is still last frame's, 814 + 3 = 817.
    const ToyboxFrame moved = frame({onBox.x - 200, onBox.y + 50});
    EXPECT_EQ(moved.corner.x, 817.0f) << "drawn where it was before this frame's move";
    EXPECT_EQ(toybox.position.x, 697.0f);
    frame({onBox.x - 200, onBox.y + 50}, false, true);
    EXPECT_EQ(toybox.state, ToyboxState::Closed);
    EXPECT_FALSE(toybox.pressed);
    EXPECT_FALSE(toybox.dragging);
    // After release the corner is 697 - 83 = 614, the same offset from position as at the start,
    // 897 - 814.
    EXPECT_EQ(frame({0, 0}).corner.x, 614.0f);
}

TEST_F(ToyboxTest, ADragStopsAtTheWindowsEdgesSoTheBoxStaysWithinReach) {
    // The window is 1000 x 700 and the closed box's picture 167 x 180, so its corner stays within
    // (0, 0)-(833, 520). The box is grabbed 86 right of and 80 below that corner.
    struct Case {
        const char* name;
        Vector2 window;
        Vector2 dragTo;  // where the cursor ends
        Vector2 corner;  // where the picture's top-left corner ends
    };
    const Case cases[] = {
        {"far off the left", {1000, 700}, {-5000, 300}, {0, 220}},
        {"far off the top", {1000, 700}, {400, -5000}, {314, 0}},
        {"far off the right", {1000, 700}, {9000, 300}, {833, 220}},
        {"far off the bottom", {1000, 700}, {400, 9000}, {314, 520}},
        {"off the bottom-right corner", {1000, 700}, {1500, 1200}, {833, 520}},
        {"just inside the right edge", {1000, 700}, {919, 300}, {833, 220}},
        {"within the window", {1000, 700}, {300, 300}, {214, 220}},
        {"a window smaller than the box", {150, 100}, {5000, 5000}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is set after makeToybox so each case's own size limits the drag.
        toybox = makeToybox(1000, 700);
        toybox.window = c.window;
        frame(onBox, true);
        // Ten pixels passes the four-pixel threshold, so the drag is under way before the big
        // move.
        frame({onBox.x + 10, onBox.y});
        ASSERT_TRUE(toybox.dragging);
        frame(c.dragTo);
        frame(c.dragTo, false, true);
        const ToyboxFrame shown = frame({0, 0});
        EXPECT_EQ(shown.corner.x, c.corner.x);
        EXPECT_EQ(shown.corner.y, c.corner.y);
        // Still reachable: a click on its corner opens it.
        click({c.corner.x + 1, c.corner.y + 1});
        EXPECT_EQ(toybox.state, ToyboxState::Opening);
    }
}

TEST_F(ToyboxTest, APressOffTheBoxNeitherClicksNorDrags) {
    // Pressing off the box, then moving onto it and releasing, neither drags it nor counts as a
    // click.
    frame({100, 100}, true);
    frame({900, 100});
    frame({900, 100}, false, true);
    EXPECT_EQ(toybox.state, ToyboxState::Closed);
    EXPECT_EQ(toybox.position.x, 897.0f);
}

TEST_F(ToyboxTest, WithoutPicturesTheBoxCannotBeHitOrClicked) {
    frames = ToyboxFrames{};
    tray = Texture2D{};
    // Empty textures give a zero-size rectangle, so even the corner point is not over it.
    click({814, 20});
    EXPECT_FALSE(frame({814, 20}).overToybox);
    EXPECT_EQ(toybox.state, ToyboxState::Closed);
}
}  // namespace
