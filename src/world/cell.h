#pragma once

#include <cstdint>

#include "world/tile_type.h"

// The sides on which a road piece joins its neighbours, in the low four bits of Cell::mask.
enum ConnectionMask : uint8_t {
    North = 1,
    East = 2,
    South = 4,
    West = 8,
};

// One grid square. A piece of footprint n covers n x n squares; each points at the piece's
// top-left square (its origin) through originDx and originDy. A free square is the default cell.
struct Cell {
    TileType type = TileType::Empty;
    uint8_t mask = 0;        // ConnectionMask bits; set on road origins only
    float rotation = 0.0f;   // degrees, as given when the piece was placed
    bool isOrigin = true;
    int8_t originDx = 0;     // 0, -1 or -2: columns back to the origin
    int8_t originDy = 0;     // 0, -1 or -2: rows back to the origin

    bool operator==(const Cell&) const = default;
};
