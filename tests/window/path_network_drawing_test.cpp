/*
 * Draws the path network overlay into a test window and reads the pixels back: paths show as
 * yellow lines between nodes and green dots at the nodes, over black. Pixel positions are worked
 * out from 16-pixel squares scaled by the view's zoom and shifted by its offset. The last test
 * draws the same network two ways, directly and through a prepared DotStamp, and requires every
 * pixel to match at each zoom and offset where the stamp fits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>
#include <string>

#include "network/path_network_drawing.h"
#include "view/view.h"
#include "window_fixture.h"
#include "world/world.h"

namespace {
// Compares red, green and blue only, so alpha never makes two pixels differ.
bool sameColour(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

struct Counts {
    int yellow = 0;
    int green = 0;
    int other = 0;
};

// Every pixel lands in exactly one bucket or none: black, the empty background, is the only colour
// left uncounted, so any other colour makes `other` non-zero.
Counts countColours(const Image& frame) {
    Counts counts;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            const Color c = pixelAt(frame, x, y);
            if (sameColour(c, YELLOW)) ++counts.yellow;
            else if (sameColour(c, GREEN)) ++counts.green;
            else if (!sameColour(c, BLACK)) ++counts.other;
        }
    }
    return counts;
}

World networkOf(std::initializer_list<std::pair<int32_t, int32_t>> pathSquares) {
    World world(30, 40);
    for (const auto& [col, row] : pathSquares) world.placeTile(col, row, TileType::Path, 0);
    return world;
}

TEST(PathOverlay, TwoNeighbouringSquaresGiveOneYellowLineAndTwoGreenDots) {
    struct Case {
        std::string name;
        View view;
    };
    const Case cases[] = {{"zoom 1", View{}}, {"zoom 2", View{{0.0f, 0.0f}, 2.0f}},
                          {"zoom 2, panned", View{{-20.0f, 12.0f}, 2.0f}}};
    const World world = networkOf({{3, 2}, {4, 2}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float zoom = c.view.zoom;
        // For "zoom 2, panned": square is 32, so ax = 96 + 16 - 20 = 92, bx = 128 + 16 - 20 = 124
        // and cy = 64 + 16 + 12 = 92.
        const float square = 16.0f * zoom;
        // Centres of the two squares.
        const int ax = static_cast<int>(3 * square + square / 2 + c.view.offset.x);
        const int bx = static_cast<int>(4 * square + square / 2 + c.view.offset.x);
        const int cy = static_cast<int>(2 * square + square / 2 + c.view.offset.y);
        // The dot radius grows with zoom: 4 pixels at zoom 1, 8 at zoom 2.
        const int radius = static_cast<int>(4 * zoom);

        Image frame = renderFrame([&] { drawPathNetwork(world.pathNetwork(), c.view); });
        const Color mid = pixelAt(frame, (ax + bx) / 2, cy);
        EXPECT_TRUE(sameColour(mid, YELLOW)) << "no line between the dots";
        for (const int x : {ax, bx}) {
            EXPECT_TRUE(sameColour(pixelAt(frame, x, cy), GREEN)) << "dot centre at x " << x;
            // Two pixels inside the expected radius must be green and two pixels beyond it black,
            // which bounds the dot's size from both sides.
            EXPECT_TRUE(sameColour(pixelAt(frame, x, cy + radius - 2), GREEN)) << "dot radius at x " << x;
            EXPECT_TRUE(sameColour(pixelAt(frame, x, cy + radius + 2), BLACK)) << "dot too large at x " << x;
        }
        // The line is 2 pixels thick at every zoom: the pixel rows just above and below the centre line.
        for (const int dy : {-2, -1, 0, 1})
            EXPECT_EQ(sameColour(pixelAt(frame, (ax + bx) / 2, cy + dy), YELLOW), dy == -1 || dy == 0) << dy;

        // Nothing else: yellow only between the dots, green only in two discs.
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                const Color p = pixelAt(frame, x, y);
                if (sameColour(p, YELLOW)) {
                    // Yellow must lie strictly between the two centres, and only in the two rows
                    // cy - 1 and cy.
                    EXPECT_TRUE(x > ax && x < bx && (y == cy - 1 || y == cy)) << "stray yellow at " << x << "," << y;
                } else if (sameColour(p, GREEN)) {
                    // One extra pixel of slack lets the edge pixels of a rasterised disc pass.
                    const bool inA = std::hypot(x - ax, y - cy) <= radius + 1;
                    const bool inB = std::hypot(x - bx, y - cy) <= radius + 1;
                    EXPECT_TRUE(inA || inB) << "stray green at " << x << "," << y;
                }
            }
        }
        const Counts counts = countColours(frame);
        EXPECT_EQ(counts.other, 0);
        // About pi r^2 per dot; a missing dot would halve it.
        const double disc = 3.14159 * radius * radius;
        // At zoom 1, disc is about 50, so green must fall between about 80 and 131 pixels; one dot
        // alone would give about 50 and fail.
        EXPECT_GT(counts.green, 1.6 * disc);
        EXPECT_LT(counts.green, 2.6 * disc);
        UnloadImage(frame);
    }
}

TEST(PathOverlay, LoneSquareIsOneDotAndNoLine) {
    const World world = networkOf({{5, 5}});
    Image frame = renderFrame([&] { drawPathNetwork(world.pathNetwork(), View{}); });
    const Counts counts = countColours(frame);
    EXPECT_EQ(counts.yellow, 0);
    // The same 30 to 80 bounds hold a single radius-4 dot of about 50 pixels.
    EXPECT_GT(counts.green, 30);
    EXPECT_LT(counts.green, 80);
    // Square (5, 5) has its centre at 5 * 16 + 8 = 88 on both axes.
    EXPECT_TRUE(sameColour(pixelAt(frame, 88, 88), GREEN));
    UnloadImage(frame);
}

TEST(PathOverlay, NoPathDrawsNothing) {
    World world(30, 40);
    world.placeTile(2, 2, TileType::Road, 0);
    Image frame = renderFrame([&] { drawPathNetwork(world.pathNetwork(), View{}); });
    const Counts counts = countColours(frame);
    EXPECT_EQ(counts.yellow + counts.green + counts.other, 0);
    UnloadImage(frame);
}

TEST(PathOverlay, LongRunIsOneLineBetweenItsEnds) {
    // A corner: lines from (2, 2) east to (8, 2) and from there south to (8, 6).
    World world(30, 40);
    for (int32_t col = 2; col <= 8; ++col) world.placeTile(col, 2, TileType::Path, 0);
    for (int32_t row = 3; row <= 6; ++row) world.placeTile(8, row, TileType::Path, 0);
    // The straight runs collapse into edges, leaving only the two ends and the corner as nodes.
    ASSERT_EQ(world.pathNetwork().nodes.size(), 3u);
    Image frame = renderFrame([&] { drawPathNetwork(world.pathNetwork(), View{}); });
    // Row 2's centre line is y = 40; column 8's is x = 136, and y = 80 lies between the centres of
    // rows 4 and 5.
    EXPECT_TRUE(sameColour(pixelAt(frame, 88, 40), YELLOW));   // along the row
    EXPECT_TRUE(sameColour(pixelAt(frame, 136, 80), YELLOW));  // down the column
    EXPECT_TRUE(sameColour(pixelAt(frame, 88, 88), BLACK));    // no diagonal between the ends
    EXPECT_TRUE(sameColour(pixelAt(frame, 88, 24), BLACK));
    // The node centres: (2, 2) at (40, 40), (8, 2) at (136, 40) and (8, 6) at (136, 104).
    for (const auto& [x, y] : {std::pair{40, 40}, {136, 40}, {136, 104}})
        EXPECT_TRUE(sameColour(pixelAt(frame, x, y), GREEN)) << x << "," << y;
    UnloadImage(frame);
}
// At every zoom the wheel reaches, a network's dots drawn from the stamp, where it fits, are the dots
// raylib draws, whatever their place on the screen (near its corner, beyond its edges, far right).
TEST(PathOverlay, TheDotStampDrawsTheDotsRaylibDraws) {
    World world(60, 80);
    // A fixed seed gives the same scattered squares on every run; some of the 300 placements can
    // land on a square already placed.
    std::mt19937 random(4);
    for (int i = 0; i < 300; ++i)
        world.placeTile(static_cast<int32_t>(random() % 80), static_cast<int32_t>(random() % 60), TileType::Path, 0);
    std::vector<float> zooms;
    // Zooms go up in steps of 0.1 and then back down, so the one stamp is prepared again after
    // each change of zoom in both directions.
    for (float zoom = 1.0f; zoom < 3.0f; zoom += 0.1f) zooms.push_back(zoom);
    for (float zoom = 3.0f; zoom > 1.0f; zoom -= 0.1f) zooms.push_back(zoom);
    int fitting = 0;
    DotStamp stamp;
    for (const float zoom : zooms) {
        for (const Vector2 offset : {Vector2{0.0f, 0.0f}, Vector2{-7.5f, -3.25f}, Vector2{-1000.3f, -600.7f}}) {
            const View view{offset, zoom};
            SCOPED_TRACE(::testing::Message() << "zoom " << zoom << " offset " << offset.x);
            stamp.prepare(view);
            // Views the stamp cannot serve are skipped and not counted in `fitting`.
            if (!stamp.fits(view)) continue;
            ++fitting;
            // The clip box is the whole test window, so the stamped drawing leaves out nothing the
            // direct drawing shows.
            const PixelBox screen{0, 0, TestWindowWidth, TestWindowHeight};
            Image direct = renderFrame([&] { drawPathNetwork(world.pathNetwork(), view); });
            Image stamped = renderFrame([&] { drawPathNetworkWithin(world.pathNetwork(), view, screen, &stamp); });
            int differing = 0;
            for (int y = 0; y < direct.height; ++y)
                for (int x = 0; x < direct.width; ++x)
                    differing += !sameColour(pixelAt(direct, x, y), pixelAt(stamped, x, y));
            EXPECT_EQ(differing, 0);
            UnloadImage(direct);
            UnloadImage(stamped);
        }
    }
    // The stamp serves the zooms a user pans and zooms at.
    EXPECT_GT(fitting, 0);
    // These two zooms must fit whether or not the stepped loop above reached them exactly.
    for (const float zoom : {1.5000001f, 3.0f}) {
        stamp.prepare(View{{0.0f, 0.0f}, zoom});
        EXPECT_TRUE(stamp.fits(View{{0.0f, 0.0f}, zoom})) << zoom;
    }
    // The stamp is released explicitly before the test ends.
    stamp.unload();
}
}  // namespace
