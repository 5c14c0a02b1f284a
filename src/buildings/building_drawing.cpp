#include "buildings/building_drawing.h"

#include <algorithm>
#include <numeric>

#include "buildings/building_texture_catalog.h"
#include "view/picture_batch.h"
#include "view/view.h"

Rectangle buildingPictureRect(const Building& building, float pictureWidth, float pictureHeight, const View& view) {
    const float zoom = view.zoom;
    const Vector2 position = gridToScreen(building.x, building.y, view.offset, zoom);
    return {position.x + static_cast<float>(building.drawOffsetX) * zoom,
            position.y + static_cast<float>(building.drawOffsetY) * zoom, pictureWidth * zoom, pictureHeight * zoom};
}

PixelBox buildingPixels(const Building& building, const View& view, const BuildingTextureCatalog& catalog) {
    if (building.type == BuildingType::None || !catalog.hasTexture(building.type)) return {};
    const Texture2D texture = catalog.getTexture(building.type);
    const Rectangle place = buildingPictureRect(building, static_cast<float>(texture.width),
                                                static_cast<float>(texture.height), view);
    return pixelsAround(place.x, place.y, place.x + place.width, place.y + place.height);
}

std::vector<std::size_t> buildingDepthOrder(const std::vector<Building>& buildings) {
    // The sort is stable, so buildings on the same row keep their placement order.
    std::vector<std::size_t> order(buildings.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&buildings](std::size_t a, std::size_t b) { return buildings[a].y < buildings[b].y; });
    return order;
}

void drawBuildingPicture(const Building& building, const View& view, const BuildingTextureCatalog& catalog,
                         Color tint) {
    if (!catalog.hasTexture(building.type)) return;
    const Texture2D texture = catalog.getTexture(building.type);
    const float width = static_cast<float>(texture.width);
    const float height = static_cast<float>(texture.height);
    DrawTexturePro(texture, {0.0f, 0.0f, width, height}, buildingPictureRect(building, width, height, view),
                   {0.0f, 0.0f}, 0.0f, tint);
}

void drawBuildings(const std::vector<Building>& buildings, const View& view, const BuildingTextureCatalog& catalog) {
    for (const std::size_t index : buildingDepthOrder(buildings)) {
        const Building& building = buildings[index];
        if (building.type == BuildingType::None) continue;
        drawBuildingPicture(building, view, catalog, WHITE);
    }
}

void drawBuildingsWithin(const std::vector<Building>& buildings, const View& view,
                         const BuildingTextureCatalog& catalog, const PixelBox& box, const PictureBatch* batch) {
    for (const std::size_t index : buildingDepthOrder(buildings)) {
        const Building& building = buildings[index];
        if (!buildingPixels(building, view, catalog).overlaps(box)) continue;
        if (batch) {
            const Texture2D texture = catalog.getTexture(building.type);
            const float width = static_cast<float>(texture.width);
            const float height = static_cast<float>(texture.height);
            if (batch->draw(texture, {0.0f, 0.0f, width, height}, buildingPictureRect(building, width, height, view),
                            {0.0f, 0.0f}, 0.0f))
                continue;
            batch->end();
        }
        drawBuildingPicture(building, view, catalog, WHITE);
        if (batch) batch->begin();
    }
}
