#pragma once

#include <cmath>
#include <cstdint>

#include "raylib.h"
#include "simulation/mover.h"
#include "view/view.h"

// Points and ways in squares, shared by the walkers, cars and trains of a playing town: (col, row) is a
// square's top-left corner and (col + 0.5, row + 0.5) its centre.

// A mover's place in the drawing order is its y in steps of a sixteenth of a square.
constexpr int DepthSteps = 16;

inline Vector2 centreOf(GridPoint square) {
    return {static_cast<float>(square.col) + 0.5f, static_cast<float>(square.row) + 0.5f};
}

inline Vector2 lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

inline float distanceBetween(Vector2 a, Vector2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The way from one point to another along its larger axis.
inline Facing facingOf(Vector2 from, Vector2 to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    if (std::fabs(dx) >= std::fabs(dy)) return dx >= 0.0f ? Facing::East : Facing::West;
    return dy >= 0.0f ? Facing::South : Facing::North;
}

inline Facing opposite(Facing facing) { return static_cast<Facing>((static_cast<int>(facing) + 2) % FacingCount); }

inline int32_t depthOf(float y) { return static_cast<int32_t>(std::floor(y * DepthSteps)); }
