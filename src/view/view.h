#pragma once

#include <cstdint>

#include "raylib.h"

// Pixels per grid square at zoom 1.
constexpr int TileSize = 16;

// The editor's 2-D camera: where the grid's top-left corner is on screen, and how much it is scaled.
// Everything drawn on the grid is placed with gridToScreen and scaled by the zoom.
struct View {
    Vector2 offset{0.0f, 0.0f};
    float zoom = 1.0f;
    float minZoom = 1.0f;
    float maxZoom = 3.0f;
};

struct GridPoint {
    int32_t col = 0;
    int32_t row = 0;
    bool operator==(const GridPoint&) const = default;
};

// Screen position of the top-left corner of square (col, row).
Vector2 gridToScreen(int32_t col, int32_t row, Vector2 offset, float zoom);

// The square that contains a screen point; may lie outside the grid (floors, so left of the grid is negative).
GridPoint screenToGrid(Vector2 point, const View& view);

// A box of whole screen pixels: columns left to right - 1, rows top to bottom - 1. Empty when it
// has no width or no height.
struct PixelBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool isEmpty() const { return right <= left || bottom <= top; }
    bool overlaps(const PixelBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    int64_t area() const { return isEmpty() ? 0 : int64_t{right - left} * (bottom - top); }
    bool operator==(const PixelBox&) const = default;
};

// The smallest box holding both; an empty box adds nothing.
PixelBox unite(const PixelBox& a, const PixelBox& b);
// The part of the box inside the other; empty when they do not overlap.
PixelBox intersect(const PixelBox& a, const PixelBox& b);

// Every pixel that a shape lying within x0..x1, y0..y1 (screen coordinates) can colour, with a pixel
// to spare on each side, so that rounding and a quarter turn about its centre stay inside. Far-off
// coordinates are held to a range that whole numbers can take.
PixelBox pixelsAround(float x0, float y0, float x1, float y1);

// The pixels of a block of width x height grid squares whose top-left square is (col, row).
PixelBox squaresOnScreen(int32_t col, int32_t row, int32_t width, int32_t height, const View& view);

// Where a picture goes on screen: the arguments of raylib's DrawTexturePro. The destination's corner is
// where the origin lands, and the picture turns about it.
struct PictureQuad {
    Rectangle source{};
    Rectangle destination{};
    Vector2 origin{0.0f, 0.0f};
    float rotation = 0.0f;
};

// A picture of width x height pixels at zoom 1, drawn offsetX, offsetY pixels (at zoom 1) from the
// corner of its square. All zero for a picture that is missing.
struct PictureSize {
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    bool operator==(const PictureSize&) const = default;
};

// The block of squares, first column and row to last inclusive, that a box of pixels can touch.
struct SquareRange {
    int32_t firstCol = 0;
    int32_t firstRow = 0;
    int32_t lastCol = -1;
    int32_t lastRow = -1;
};
SquareRange squaresUnder(const PixelBox& box, const View& view);
