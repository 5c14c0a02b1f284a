/*
 * Tests the mapping between grid squares and screen points under a View's pan offset and zoom, and
 * updateView, which applies one frame's middle-button drag and wheel notches to a View. A square
 * is 16 pixels at zoom 1; gridToScreen scales its corner by the zoom and adds the offset, and
 * screenToGrid takes a point back and floors it. updateView pans before it zooms, keeps the zoom
 * from 1 to 3, does not pan at zoom 1 and drops the pan on reaching it, and after each wheel step
 * moves the offset so that the corner of the square under the cursor lands on the cursor. That
 * square is found by truncation, not by flooring, as one case shows.
 */
#include "view/view.h"

#include <gtest/gtest.h>

#include "app/editing/frame_input.h"
#include "app/editing/view_controls.h"

namespace {
TEST(ViewMapping, GridToScreen) {
    struct Case {
        int32_t col, row;
        Vector2 offset;
        float zoom;
        Vector2 expected;
    };
    // The point is offset + 16 * zoom * (col, row): for example (5, 3) at zoom 2.5 with offset
    // (10, -20) gives (10 + 200, -20 + 120) = (210, 100).
    const Case cases[] = {
        {0, 0, {0, 0}, 1.0f, {0, 0}},
        {5, 3, {0, 0}, 1.0f, {80, 48}},
        {3, 1, {0, 0}, 2.0f, {96, 32}},
        {5, 3, {10, -20}, 2.5f, {210, 100}},
        {-1, -2, {0, 0}, 1.5f, {-24, -48}},
        // Squares times 16 must not wrap around in 32 bits.
        {200'000'000, 0, {0, 0}, 1.0f, {3.2e9f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.col << ", " << c.row << " zoom " << c.zoom);
        const Vector2 p = gridToScreen(c.col, c.row, c.offset, c.zoom);
        EXPECT_FLOAT_EQ(p.x, c.expected.x);
        EXPECT_FLOAT_EQ(p.y, c.expected.y);
    }
}

TEST(ViewMapping, ScreenToGridFloorsSoLeftOfTheGridIsNegative) {
    struct Case {
        Vector2 point;
        View view;
        GridPoint expected;
    };
    const View zoomedPanned{{100, 50}, 2.0f};
    // A point is taken back by (point - offset) / (16 * zoom) and floored: under zoomedPanned a
    // square is 32 pixels, so (99, 49) gives -1/32 each way and floors to (-1, -1), while (261,
    // 146) gives about (5.03, 3) and so (5, 3).
    const Case cases[] = {
        {{0, 0}, View{}, {0, 0}},
        {{15.9f, 16.0f}, View{}, {0, 1}},
        {{87, 57}, View{}, {5, 3}},
        {{-0.1f, -0.1f}, View{}, {-1, -1}},
        {{-16.0f, -16.1f}, View{}, {-1, -2}},
        {{99, 49}, zoomedPanned, {-1, -1}},
        {{100, 50}, zoomedPanned, {0, 0}},
        {{100 + 32 * 5 + 1, 50 + 32 * 3}, zoomedPanned, {5, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(screenToGrid(c.point, c.view), c.expected);
    }
}

// One frame's input: wheel notches with the mouse at a point, and no button held.
FrameInput wheelAt(float notches, Vector2 mouse) {
    FrameInput input;
    input.wheelMove = notches;
    input.mousePosition = mouse;
    return input;
}

// One frame with the middle button held and the mouse moved by delta.
FrameInput middleDrag(Vector2 delta) {
    FrameInput input;
    input.middleDown = true;
    input.mouseDelta = delta;
    return input;
}

TEST(ViewUpdate, PanAndZoomSteps) {
    struct Case {
        const char* what;
        View before;
        FrameInput input;
        View expected;
    };
    // Each notch adds 0.1 to the zoom, and the new offset is the cursor minus the square's corner
    // at the new zoom: in the one-notch case (87 - 88, 57 - 52.8) = (-1, 4.2). Zooming out from
    // 1.05 gives 0.95, which clamps to 1 and resets the offset.
    const Case cases[] = {
        {"nothing held: nothing moves", {{12, 34}, 2.0f}, FrameInput{}, {{12, 34}, 2.0f}},
        {"middle drag at zoom 1 moves nothing", View{}, middleDrag({10, 5}), View{}},
        {"middle drag while zoomed in pans", {{12, 34}, 1.5f}, middleDrag({10, -5}), {{22, 29}, 1.5f}},
        {"mouse motion without the middle button does not pan", {{12, 34}, 1.5f},
         [] {
             FrameInput input;
             input.mouseDelta = {10, 5};
             return input;
         }(),
         {{12, 34}, 1.5f}},
        // Square (5, 3) at zoom 1; its corner (80, 48) moves to 1.1 * (80, 48) = (88, 52.8).
        {"one notch up over square (5, 3)", View{}, wheelAt(1, {87, 57}), {{-1.0f, 4.2f}, 1.1f}},
        {"a wheel value of 2 is two steps", View{}, wheelAt(2, {0, 0}), {{0, 0}, 1.2f}},
        {"zooming out below 1 clamps and drops the pan", {{-40, -30}, 1.05f}, wheelAt(-1, {200, 100}), View{}},
        {"zooming out from 1 keeps 1", View{}, wheelAt(-3, {200, 100}), View{}},
        // At the limit the zoom stays, yet the square's corner still moves onto the cursor:
        // the cursor over square (2, 1) at (100, 60) puts its corner (96, 48) at the cursor.
        {"a notch at 3.0 stays at 3.0 and still snaps", View{{0, 0}, 3.0f}, wheelAt(1, {100, 60}), {{4, 12}, 3.0f}},
        // Left of the grid's corner the square is found by truncation: column 0, not -1, so the grid's
        // own corner goes to the cursor.
        {"left of the grid truncates to column 0", {{100, 0}, 2.0f}, wheelAt(1, {90, 10}), {{90, 10}, 2.1f}},
        // Pan first: offset (40, 0), cursor over square (0, 0); zooming first would have picked square 1.
        {"pan comes before zoom", {{0, 0}, 2.0f},
         [] {
             FrameInput input = middleDrag({40, 0});
             input.wheelMove = 1;
             input.mousePosition = {50, 10};
             return input;
         }(),
         {{50, 10}, 2.1f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View view = c.before;
        updateView(view, c.input);
        // minZoom and maxZoom are View's own fields; updateView leaves them at 1 and 3 in every
        // case.
        EXPECT_FLOAT_EQ(view.zoom, c.expected.zoom);
        EXPECT_NEAR(view.offset.x, c.expected.offset.x, 1e-4f);
        EXPECT_NEAR(view.offset.y, c.expected.offset.y, 1e-4f);
        EXPECT_EQ(view.minZoom, 1.0f);
        EXPECT_EQ(view.maxZoom, 3.0f);
    }
}

// The square is picked once, before any zoom; after each step, a three-notch one included, it must
// still be under the cursor with its corner on it. The zoom goes 1.7, 1.8, 1.9, 1.8, 2.1, all
// within the limits.
TEST(ViewUpdate, ZoomKeepsTheSquareUnderTheCursorWithItsCornerOnTheCursor) {
    View view{{-37, 21}, 1.7f};
    const Vector2 mouse{333.3f, 222.2f};
    const GridPoint square = screenToGrid(mouse, view);
    for (const float notches : {1.0f, 1.0f, -1.0f, 3.0f}) {
        updateView(view, wheelAt(notches, mouse));
        const Vector2 corner = gridToScreen(square.col, square.row, view.offset, view.zoom);
        EXPECT_NEAR(corner.x, mouse.x, 1e-3f);
        EXPECT_NEAR(corner.y, mouse.y, 1e-3f);
        EXPECT_EQ(screenToGrid(mouse, view), square);
    }
}

TEST(ViewUpdate, ZoomIsARunningFloatSumWithoutRoundingToTenths) {
    const Vector2 mouse{300, 200};
    View view;
    // Twenty additions of 0.1 in float arithmetic end at 2.9999993, short of 3, so only a
    // twenty-first notch reaches the limit, by clamping.
    for (int notch = 0; notch < 20; ++notch) updateView(view, wheelAt(1, mouse));
    EXPECT_NEAR(view.zoom, 2.9999993f, 2e-7f);
    EXPECT_LT(view.zoom, 3.0f);
    updateView(view, wheelAt(1, mouse));
    EXPECT_EQ(view.zoom, 3.0f);

    // Pan somewhere, then come all the way down: twenty notches stop just above 1.0.
    updateView(view, middleDrag({-55, -33}));
    // Coming down, the float sum stops at 1.0000007, still above 1, so the pan is kept and a drag
    // still moves the offset.
    for (int notch = 0; notch < 20; ++notch) updateView(view, wheelAt(-1, mouse));
    EXPECT_NEAR(view.zoom, 1.0000007f, 2e-7f);
    EXPECT_GT(view.zoom, 1.0f);
    EXPECT_FALSE(view.offset.x == 0.0f && view.offset.y == 0.0f) << "the pan was dropped above zoom 1";

    const Vector2 before = view.offset;
    // A drag adds its delta to the offset as it is, without scaling by the zoom.
    updateView(view, middleDrag({7, 9}));
    EXPECT_FLOAT_EQ(view.offset.x, before.x + 7);
    EXPECT_FLOAT_EQ(view.offset.y, before.y + 9);

    // One more notch clamps to 1.0 and drops the pan; the middle button then does nothing.
    updateView(view, wheelAt(-1, mouse));
    EXPECT_EQ(view.zoom, 1.0f);
    EXPECT_EQ(view.offset.x, 0.0f);
    EXPECT_EQ(view.offset.y, 0.0f);
    updateView(view, middleDrag({7, 9}));
    EXPECT_EQ(view.offset.x, 0.0f);
    EXPECT_EQ(view.offset.y, 0.0f);
}
}  // namespace
