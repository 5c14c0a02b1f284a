#include "buildings/building_drawing.h"

#include "buildings/building_texture_catalog.h"
#include "view/picture_batch.h"
#include "view/view.h"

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
