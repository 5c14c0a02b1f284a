/*
 * Maps number keys to tools and turns track tools, each function checking which alternative the
 * Tool variant holds.
 */
#include "app/editing/tool.h"

#include <cmath>

BuildingType buildingForKey(int key) {
    switch (key) {
    case 6: return BuildingType::RedHouse;
    case 7: return BuildingType::House;
    case 8: return BuildingType::PizzaShop;
    default: return BuildingType::None;
    }
}

bool isTrackTool(const Tool& tool) {
    const GroundTool* ground = groundTool(tool);
    return ground != nullptr && (ground->tile == TileType::Track || ground->tile == TileType::TrackCorner);
}

// The key must be 1 to 5; key 1 gives index 0.
Tool groundToolForKey(int key) { return GroundTool{GroundPalette[static_cast<std::size_t>(key - 1)], 0.0f}; }

void turnTool(Tool& tool) {
    if (!isTrackTool(tool)) return;
    GroundTool& ground = std::get<GroundTool>(tool);
    // 270 + 90 wraps to 0 through fmod.
    ground.rotation = std::fmod(ground.rotation + 90.0f, 360.0f);
}
