#include "buildings/building_drawing.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

#include "buildings/building_texture_catalog.h"
#include "view/view.h"

void drawBuildingPicture(const Building& building, const View& view, const BuildingTextureCatalog& catalog,
                         Color tint) {
    if (!catalog.hasTexture(building.type)) return;
    const Texture2D texture = catalog.getTexture(building.type);
    const float zoom = view.zoom;
    const Vector2 position = gridToScreen(building.x, building.y, view.offset, zoom);
    const float width = static_cast<float>(texture.width);
    const float height = static_cast<float>(texture.height);
    // The picture keeps its own size and may reach beyond the footprint; it is never stretched.
    const Rectangle destination{position.x + static_cast<float>(building.drawOffsetX) * zoom,
                                position.y + static_cast<float>(building.drawOffsetY) * zoom, width * zoom,
                                height * zoom};
    DrawTexturePro(texture, {0.0f, 0.0f, width, height}, destination, {0.0f, 0.0f}, 0.0f, tint);
}

void drawBuildings(const std::vector<Building>& buildings, const View& view, const BuildingTextureCatalog& catalog) {
    // The sort is stable, so buildings on the same row keep their placement order.
    std::vector<std::size_t> order(buildings.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&buildings](std::size_t a, std::size_t b) { return buildings[a].y < buildings[b].y; });
    for (const std::size_t index : order) {
        const Building& building = buildings[index];
        if (building.type == BuildingType::None) continue;
        drawBuildingPicture(building, view, catalog, WHITE);
    }
}
