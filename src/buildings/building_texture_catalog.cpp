/*
 * Lists the building kinds' picture files and looks textures up by the kind's number, so a kind
 * read from a file as any other integer simply finds no entry.
 */
#include "buildings/building_texture_catalog.h"

const std::array<BuildingPictureFile, 3> buildingPictureFiles = {{
    {BuildingType::RedHouse, "redHouse.png"},
    {BuildingType::House, "house.png"},
    {BuildingType::PizzaShop, "pizzaShop.png"},
}};

bool BuildingTextureCatalog::hasTexture(BuildingType type) const {
    return textures.contains(static_cast<int32_t>(type));
}

Texture2D BuildingTextureCatalog::getTexture(BuildingType type) const {
    return textureOrEmpty(textures, static_cast<int32_t>(type));
}
