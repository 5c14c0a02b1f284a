#include "buildings/building_texture_catalog.h"

#include "view/view.h"

bool BuildingTextureCatalog::hasTexture(BuildingType type) const {
    return textures.contains(static_cast<int32_t>(type));
}

Texture2D BuildingTextureCatalog::getTexture(BuildingType type) const {
    return textureOrEmpty(textures, static_cast<int32_t>(type));
}

PixelBox buildingPixels(const Building& building, const View& view, const BuildingTextureCatalog& catalog) {
    if (building.type == BuildingType::None || !catalog.hasTexture(building.type)) return {};
    const Texture2D texture = catalog.getTexture(building.type);
    const Rectangle place = buildingPictureRect(building, static_cast<float>(texture.width),
                                                static_cast<float>(texture.height), view);
    return pixelsAround(place.x, place.y, place.x + place.width, place.y + place.height);
}
