#include "world/world.h"

namespace {
// Half-open spans on both axes: buildings that only touch along an edge or a corner do not overlap.
bool overlaps(const Building& a, const Building& b) {
    return int64_t{a.x} < int64_t{b.x} + b.width && int64_t{b.x} < int64_t{a.x} + a.width &&
           int64_t{a.y} < int64_t{b.y} + b.height && int64_t{b.y} < int64_t{a.y} + a.height;
}

bool covers(const Building& building, int32_t col, int32_t row) {
    return building.x <= col && int64_t{col} < int64_t{building.x} + building.width && building.y <= row &&
           int64_t{row} < int64_t{building.y} + building.height;
}
}  // namespace

bool World::canPlaceBuilding(const Building& building) const {
    if (building.x < 0 || building.y < 0) return false;
    // 64-bit sums, so a position near the largest int is refused instead of wrapping around.
    if (int64_t{building.x} + building.width > cols || int64_t{building.y} + building.height > rows) return false;
    for (const Building& other : buildings) {
        if (other.type == BuildingType::None) continue;
        if (overlaps(building, other)) return false;
    }
    return true;
}

bool World::placeBuilding(BuildingType type, int32_t col, int32_t row) {
    const Building building = makeBuilding(type, col, row);
    if (!canPlaceBuilding(building)) return false;
    buildings.push_back(building);
    return true;
}

bool World::removeBuildingAt(int32_t col, int32_t row) {
    for (auto it = buildings.begin(); it != buildings.end(); ++it) {
        if (covers(*it, col, row)) {
            buildings.erase(it);
            return true;
        }
    }
    return false;
}
