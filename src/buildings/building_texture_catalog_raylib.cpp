#include "buildings/building_texture_catalog.h"

void BuildingTextureCatalog::load(PictureReader read) {
    loadTextureInto(textures, static_cast<int32_t>(BuildingType::RedHouse), "resources/redHouse.png", read);
    loadTextureInto(textures, static_cast<int32_t>(BuildingType::House), "resources/house.png", read);
    loadTextureInto(textures, static_cast<int32_t>(BuildingType::PizzaShop), "resources/pizzaShop.png", read);
    loaded = true;
}

void BuildingTextureCatalog::unload() {
    unloadTextureMap(textures);
    loaded = false;
}
