#include "buildings/building.h"

#include <algorithm>
#include <numeric>

#include "view/view.h"

Building makeBuilding(BuildingType type, int32_t col, int32_t row) {
    Building building;
    building.x = col;
    building.y = row;
    building.type = type;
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
    return "Unknown";
}

Rectangle buildingPictureRect(const Building& building, float pictureWidth, float pictureHeight, const View& view) {
    const float zoom = view.zoom;
    const Vector2 position = gridToScreen(building.x, building.y, view.offset, zoom);
    return {position.x + static_cast<float>(building.drawOffsetX) * zoom,
            position.y + static_cast<float>(building.drawOffsetY) * zoom, pictureWidth * zoom, pictureHeight * zoom};
}

std::vector<std::size_t> buildingDepthOrder(const std::vector<Building>& buildings) {
    // The sort is stable, so buildings on the same row keep their placement order.
    std::vector<std::size_t> order(buildings.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&buildings](std::size_t a, std::size_t b) { return buildings[a].y < buildings[b].y; });
    return order;
}
