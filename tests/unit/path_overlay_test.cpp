#include "network/path_overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>

#include "world/world.h"

namespace {
TEST(PathOverlayGeometry, EachRunOnceAndADotOnEveryNodeInNodeOrder) {
    World world(6, 6);
    // An L: (1, 1) to (3, 1), then down to (3, 3); a lone square at (0, 5).
    world.placeTiles({{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}, {0, 5}}, TileType::Path, 0.0f);
    const PathOverlay overlay = collectPathOverlay(world.pathNetwork());
    const std::vector<PathOverlayLine> lines = {{{1, 1}, {3, 1}}, {{3, 1}, {3, 3}}};
    const std::vector<GridPoint> dots = {{1, 1}, {3, 1}, {3, 3}, {0, 5}};
    EXPECT_EQ(overlay.lines, lines);
    EXPECT_EQ(overlay.dots, dots);
    EXPECT_EQ(collectPathOverlay(World(3, 3).pathNetwork()), PathOverlay{});
}

TEST(PathOverlayGeometry, PixelsOfLinesAndDots) {
    struct Case {
        const char* what;
        PixelBox box;
        PixelBox expected;
    };
    const View zoomed{{0.3f, 0.0f}, 1.5f};
    const Case cases[] = {
        {"a line along a row, two pixels thick, zoom 1", pathLinePixels({1, 1}, {3, 1}, View{}), {22, 22, 58, 26}},
        {"a line down a column, zoom 2", pathLinePixels({0, 0}, {0, 2}, View{{0, 0}, 2.0f}), {14, 14, 18, 82}},
        {"a dot of radius 4, zoom 1", pathDotPixels({1, 1}, View{}), {19, 19, 29, 29}},
        {"a dot about its centre cut to whole pixels, zoom 1.5", pathDotPixels({1, 1}, zoomed), {29, 29, 43, 43}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.box, c.expected);
    }
}

// raylib draws a dot as a fan of 36 corners about a whole pixel; where no pixel centre lies near its
// outline, the pixels it colours are fixed, and a stamp of them draws the same.
TEST(PathOverlayGeometry, FixedDotPixelsAreADiscOrNothingWhereRoundingDecides) {
    for (const float radius : {4.0f, 6.0f, 12.0f}) {
        SCOPED_TRACE(radius);
        const DotPixels dot = fixedDotPixels(radius);
        ASSERT_FALSE(dot.inside.empty());
        EXPECT_EQ(dot.reach, static_cast<int>(std::ceil(radius)) + 1);
        const int side = 2 * dot.reach + 1;
        ASSERT_EQ(dot.inside.size(), static_cast<std::size_t>(side * side));
        const auto at = [&](int px, int py) {
            return dot.inside[static_cast<std::size_t>(py + dot.reach) * side + static_cast<std::size_t>(px + dot.reach)];
        };
        int count = 0;
        for (int py = -dot.reach; py < dot.reach; ++py)
            for (int px = -dot.reach; px < dot.reach; ++px) {
                count += at(px, py);
                // The disc about the corner between four pixels is the same turned half round.
                EXPECT_EQ(at(px, py), at(-1 - px, -1 - py)) << px << ", " << py;
                // Centres well inside are in, well outside are out.
                const double distance = std::hypot(px + 0.5, py + 0.5);
                if (distance < radius - 0.5) { EXPECT_TRUE(at(px, py)) << px << ", " << py; }
                if (distance > radius + 0.1) { EXPECT_FALSE(at(px, py)) << px << ", " << py; }
            }
        EXPECT_NEAR(count, 3.14159 * radius * radius, 2.0 * 3.14159 * radius);
    }
    // The fan's first edge, from (r, 0) to 10 degrees round, passes through the pixel centre (4.5, 0.5)
    // at this radius: rounding decides that pixel.
    EXPECT_TRUE(fixedDotPixels(4.54374f).inside.empty());
    for (const float nonsense : {0.0f, -3.0f, NAN, INFINITY, 5000.0f}) EXPECT_TRUE(fixedDotPixels(nonsense).inside.empty());
}
}  // namespace
