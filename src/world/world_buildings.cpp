#include "world/world.h"

namespace {
bool insideGrid(const Building& building, int32_t rows, int32_t cols) {
    // 64-bit sums, so a position near the largest int is refused instead of wrapping around.
    return building.x >= 0 && building.y >= 0 && int64_t{building.x} + building.width <= cols &&
           int64_t{building.y} + building.height <= rows;
}

bool covers(const Building& building, int32_t col, int32_t row) {
    return building.x <= col && int64_t{col} < int64_t{building.x} + building.width && building.y <= row &&
           int64_t{row} < int64_t{building.y} + building.height;
}
}  // namespace

bool World::canPlaceBuilding(const Building& building) const {
    if (!insideGrid(building, rows, cols)) return false;
    // Buildings of a kind other than None never share a square, so the squares they stand on say
    // exactly what a walk of the list comparing footprints would.
    for (int32_t i = 0; i < building.height; ++i)
        for (int32_t j = 0; j < building.width; ++j)
            if (buildingSquares_[indexOf(building.x + j, building.y + i)]) return false;
    return true;
}

bool World::placeBuilding(BuildingType type, int32_t col, int32_t row) {
    const Building building = makeBuilding(type, col, row);
    if (!canPlaceBuilding(building)) return false;
    buildings_.push_back(building);
    markBuildingSquares(building, 1);
    revision_.advance();
    return true;
}

bool World::removeBuildingAt(int32_t col, int32_t row) {
    for (auto it = buildings_.begin(); it != buildings_.end(); ++it) {
        if (!covers(*it, col, row)) continue;
        markBuildingSquares(*it, 0);
        buildings_.erase(it);
        revision_.advance();
        return true;
    }
    return false;
}

void World::markBuildingSquares(const Building& building, uint8_t standing) {
    // A None record keeps no other building off its squares.
    if (building.type == BuildingType::None) return;
    for (int32_t i = 0; i < building.height; ++i)
        for (int32_t j = 0; j < building.width; ++j) buildingSquares_[indexOf(building.x + j, building.y + i)] = standing;
}
