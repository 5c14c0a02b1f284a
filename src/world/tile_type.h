#pragma once

#include <cstdint>

#include "raylib.h"

// Ground kinds. The numbers are stored in world files and form texture keys, so they never change.
// A cell may hold any other integer (read from a hand-edited file); every function answers for it too.
enum class TileType : int32_t {
    Empty = 0,
    Path = 1,
    Road = 2,
    Track = 3,
    TrackCorner = 4,
};

// Side length, in squares, of the square piece one placement of the kind covers.
int tileFootprint(TileType type);

// Display name; a string with static lifetime.
const char* tileTypeName(TileType type);

// Colour drawn for a piece whose picture is missing.
Color tileFallbackColor(TileType type);

// Whether a piece of kind a joins a neighbouring square of kind b.
bool tilesConnect(TileType a, TileType b);
