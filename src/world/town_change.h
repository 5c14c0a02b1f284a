#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "buildings/building.h"
#include "world/cell.h"

// One grid square as it was before a change and as the change left it.
struct SquareChange {
    uint32_t index = 0;  // row * cols + col
    Cell before;
    Cell after;
};

// A building that a change added at, or removed from, a place in the building list.
struct BuildingChange {
    bool added = false;
    uint32_t index = 0;
    Building building;
};

// What one change did to the town: the squares it changed, each once, and the buildings it added and
// removed, in the order it did so. Its size grows with what it touched, not with the town.
struct TownChange {
    std::vector<SquareChange> squares;
    std::vector<BuildingChange> buildings;

    bool empty() const { return squares.empty() && buildings.empty(); }
    // The memory it holds.
    std::size_t bytes() const {
        return sizeof(TownChange) + squares.capacity() * sizeof(SquareChange) +
               buildings.capacity() * sizeof(BuildingChange);
    }
};
