/*
 * Draws building pictures with raylib. drawBuildings takes indices from buildingDepthOrder and
 * draws each non-None building untinted through drawBuildingPicture, which gets the kind's texture
 * and its placement from buildingPictureQuad.
 */
#include "buildings/building_drawing.h"

#include "buildings/building_picture.h"
#include "buildings/building_texture_catalog.h"
#include "view/view.h"

void drawBuildingPicture(const Building& building, const View& view, const BuildingTextureCatalog& catalog,
                         Color tint) {
    // An entry whose picture failed to load still passes here; its empty texture draws nothing.
    if (!catalog.hasTexture(building.type)) return;
    const Texture2D texture = catalog.getTexture(building.type);
    const PictureQuad quad = buildingPictureQuad(building, texture.width, texture.height, view);
    DrawTexturePro(texture, quad.source, quad.destination, quad.origin, quad.rotation, tint);
}

void drawBuildings(const std::vector<Building>& buildings, const View& view, const BuildingTextureCatalog& catalog) {
    for (const std::size_t index : buildingDepthOrder(buildings)) {
        const Building& building = buildings[index];
        if (building.type == BuildingType::None) continue;
        drawBuildingPicture(building, view, catalog, WHITE);
    }
}
