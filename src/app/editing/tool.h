#pragma once

#include <array>
#include <variant>

#include "buildings/building.h"
#include "world/tile_type.h"

// What a left click places: a ground piece, turned by quarters, or a building. One value, so that the
// editor is in building mode exactly when it holds a building.
struct GroundTool {
    TileType tile = TileType::Path;
    float rotation = 0.0f;  // degrees: 0, 90, 180 or 270

    bool operator==(const GroundTool&) const = default;
};
using Tool = std::variant<GroundTool, BuildingType>;

// The ground pieces keys 1 to 5 choose, in key order.
constexpr std::array<TileType, 5> GroundPalette{TileType::Empty, TileType::Path, TileType::Road, TileType::Track,
                                               TileType::TrackCorner};

// The building that key 6, 7 or 8 chooses; None for any other key.
BuildingType buildingForKey(int key);

// The ground piece of a ground tool; none for a building.
inline const GroundTool* groundTool(const Tool& tool) { return std::get_if<GroundTool>(&tool); }
inline bool isBuildingTool(const Tool& tool) { return std::holds_alternative<BuildingType>(tool); }
// The building of a building tool; None for a ground piece.
inline BuildingType buildingOf(const Tool& tool) {
    const BuildingType* building = std::get_if<BuildingType>(&tool);
    return building != nullptr ? *building : BuildingType::None;
}

// Track pieces are turned by the right button instead of being erased by it.
bool isTrackTool(const Tool& tool);

// Key 1 to 5: the ground piece of the palette, unturned.
Tool groundToolForKey(int key);

// Turns a track tool by a quarter, clockwise; any other tool stays.
void turnTool(Tool& tool);
