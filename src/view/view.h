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
