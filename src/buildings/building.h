#pragma once

#include <cstdint>

// Building kinds. The numbers are stored in world files; a file may bring any other integer.
enum class BuildingType : int32_t {
    None = 0,
    RedHouse = 1,
    House = 2,
    PizzaShop = 3,
};

// One placed building. Everything but x, y and type follows from the type (see makeBuilding).
struct Building {
    int32_t x = 0;       // column of the top-left square
    int32_t y = 0;       // row of the top-left square
    int32_t width = 1;   // columns covered, from x
    int32_t height = 1;  // rows covered, from y
    int32_t drawOffsetX = 0;  // picture shift in pixels at zoom 1
    int32_t drawOffsetY = 0;  // negative: the picture reaches up over the row above
    BuildingType type = BuildingType::None;

    bool operator==(const Building&) const = default;
};

// The record of a building of the kind with its top-left square at (col, row). Checks nothing.
Building makeBuilding(BuildingType type, int32_t col, int32_t row);

// Display name; a string with static lifetime.
const char* buildingTypeName(BuildingType type);
