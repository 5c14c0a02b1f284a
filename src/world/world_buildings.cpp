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
    if (!insideGrid(building, rows_, cols_)) return false;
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
    insertBuilding(buildings_.size(), building);
    revision_.advance();
    return true;
}

bool World::removeBuildingAt(int32_t col, int32_t row) {
    for (std::size_t index = 0; index < buildings_.size(); ++index) {
        if (!covers(buildings_[index], col, row)) continue;
        eraseBuilding(index);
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

void World::insertBuilding(std::size_t index, const Building& building) {
    recordBuilding(true, index, building);
    buildings_.insert(buildings_.begin() + static_cast<std::ptrdiff_t>(index), building);
    markBuildingSquares(building, 1);
}

void World::eraseBuilding(std::size_t index) {
    recordBuilding(false, index, buildings_[index]);
    markBuildingSquares(buildings_[index], 0);
    buildings_.erase(buildings_.begin() + static_cast<std::ptrdiff_t>(index));
}

void World::recordBuilding(bool added, std::size_t index, const Building& building) {
    if (recording_) pending_.buildings.push_back(BuildingChange{added, static_cast<uint32_t>(index), building});
}
