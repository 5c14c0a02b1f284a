#pragma once

#include <cstdint>

#include "raylib.h"

// The way a walker or a car faces: the columns of their pictures' sheets, in this order.
enum class Facing : uint8_t { East = 0, South = 1, West = 2, North = 3 };
constexpr int FacingCount = 4;

// What a playing town shows moving about, one record per picture to draw.
enum class MoverKind : uint8_t { Walker, Car, Engine, Carriage, Sign };

struct Mover {
    MoverKind kind = MoverKind::Walker;
    uint8_t variant = 0;  // the colour (the sheet's row) of a walker or car; the column of a sign
    Facing facing = Facing::East;
    uint8_t frame = 0;    // a walker's step: 0 standing, 1 left foot forward, 2 right foot forward
    Vector2 position{};   // in squares from the grid's top-left corner: where its picture's anchor goes
    float rotation = 0.0f;  // degrees, clockwise on screen: how far a train's picture is turned
    // Its place in the drawing order, in sixteenths of a square down the grid: drawn over the buildings
    // whose bottom edge lies no lower (buildingDepth) and over the movers before it in their list.
    int32_t depth = 0;

    bool operator==(const Mover& other) const {
        return kind == other.kind && variant == other.variant && facing == other.facing && frame == other.frame &&
               position.x == other.position.x && position.y == other.position.y && rotation == other.rotation &&
               depth == other.depth;
    }
};

// The depth of a building in the movers' unit: its bottom edge.
inline int32_t buildingDepth(int32_t y, int32_t height) { return (y + height) * 16; }
