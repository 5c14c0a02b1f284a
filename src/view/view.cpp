/*
 * Converts between grid squares and screen pixels under a View and does box arithmetic on whole
 * pixels. squaresUnder maps a pixel box back to a padded range of squares, clamped so that every
 * int32_t cast stays in range.
 */
#include "view/view.h"

#include <algorithm>
#include <cmath>

Vector2 gridToScreen(int32_t col, int32_t row, Vector2 offset, float zoom) {
    // The product is taken in int64_t, since a far column times TileSize, such as 200000000 * 16,
    // would overflow int32_t.
    const auto pixels = [](int32_t squares) { return static_cast<float>(int64_t{squares} * TileSize); };
    return {pixels(col) * zoom + offset.x, pixels(row) * zoom + offset.y};
}

GridPoint screenToGrid(Vector2 point, const View& view) {
    const float squareSize = view.zoom * TileSize;
    // Flooring rounds points left of or above the offset down: a point one pixel left of it gives
    // column -1, not 0.
    return {static_cast<int32_t>(std::floor((point.x - view.offset.x) / squareSize)),
            static_cast<int32_t>(std::floor((point.y - view.offset.y) / squareSize))};
}

PixelBox unite(const PixelBox& a, const PixelBox& b) {
    // An empty box is skipped, so its corners, such as a default box's 0, 0, never stretch the
    // union.
    if (a.isEmpty()) return b;
    if (b.isEmpty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

PixelBox intersect(const PixelBox& a, const PixelBox& b) {
    const PixelBox common{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                          std::min(a.bottom, b.bottom)};
    return common.isEmpty() ? PixelBox{} : common;
}

namespace {
// Far beyond any screen, and still far from the ends of int32_t once a few pixels are added.
constexpr double FarPixels = 1 << 30;

int32_t wholePixelsBelow(double x) { return static_cast<int32_t>(std::floor(std::clamp(x, -FarPixels, FarPixels))); }
int32_t wholePixelsAbove(double x) { return static_cast<int32_t>(std::ceil(std::clamp(x, -FarPixels, FarPixels))); }
}  // namespace

PixelBox pixelsAround(float x0, float y0, float x1, float y1) {
    // A NaN corner could colour anything: take the whole range.
    if (std::isnan(x0) || std::isnan(y0) || std::isnan(x1) || std::isnan(y1))
        return {wholePixelsBelow(-FarPixels), wholePixelsBelow(-FarPixels), wholePixelsAbove(FarPixels),
                wholePixelsAbove(FarPixels)};
    // Example: x from 10.5 to 20.2 gives left 9 and right 22, one pixel past the floor and the
    // ceiling.
    return {wholePixelsBelow(std::min(x0, x1)) - 1, wholePixelsBelow(std::min(y0, y1)) - 1,
            wholePixelsAbove(std::max(x0, x1)) + 1, wholePixelsAbove(std::max(y0, y1)) + 1};
}

PixelBox squaresOnScreen(int32_t col, int32_t row, int32_t width, int32_t height, const View& view) {
    const Vector2 corner = gridToScreen(col, row, view.offset, view.zoom);
    const float right = corner.x + static_cast<float>(width * TileSize) * view.zoom;
    const float bottom = corner.y + static_cast<float>(height * TileSize) * view.zoom;
    return pixelsAround(corner.x, corner.y, right, bottom);
}

SquareRange squaresUnder(const PixelBox& box, const View& view) {
    // The default range has its last below its first, so a loop over it visits no square.
    if (box.isEmpty()) return {};
    const double square = static_cast<double>(view.zoom) * TileSize;
    // A square more on each side: the box's pixels may hold the rounded edge of a neighbour.
    const auto first = [&](int32_t pixel, float offset) {
        // Example: zoom 2 makes a square 32 pixels; pixel 64 with offset 0 falls in square 2, and
        // the padding gives 1.
        return static_cast<int32_t>(std::clamp(std::floor((pixel - double{offset}) / square) - 1, -FarPixels, FarPixels));
    };
    const auto last = [&](int32_t pixel, float offset) {
        return static_cast<int32_t>(std::clamp(std::floor((pixel - double{offset}) / square) + 1, -FarPixels, FarPixels));
    };
    return {first(box.left, view.offset.x), first(box.top, view.offset.y), last(box.right, view.offset.x),
            last(box.bottom, view.offset.y)};
}
