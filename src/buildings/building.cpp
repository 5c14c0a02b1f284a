/*
 * Builds building records from a kind and a position, and names the kinds for display.
 */
#include "buildings/building.h"

Building makeBuilding(BuildingType type, int32_t col, int32_t row) {
    Building building;
    building.x = col;
    building.y = row;
    building.type = type;
    // Kinds not listed here, None and any integer a file brings, keep the one-square footprint and
    // zero offsets.
    switch (type) {
    case BuildingType::RedHouse:
        building.width = 3;
        building.height = 3;
        building.drawOffsetY = -10;
        break;
    case BuildingType::House:
        building.width = 3;
        building.height = 3;
        building.drawOffsetY = -16;
        break;
    case BuildingType::PizzaShop:
        building.width = 3;
        building.height = 3;
        break;
    default:
        break;
    }
    return building;
}

const char* buildingTypeName(BuildingType type) {
    switch (type) {
    case BuildingType::None: return "None";
    case BuildingType::RedHouse: return "Red House";
    case BuildingType::House: return "House";
    case BuildingType::PizzaShop: return "Pizza Shop";
    }
    // Reached for integers outside the enum, which a world file may bring.
    return "Unknown";
}
