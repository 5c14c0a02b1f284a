#include "buildings/building_texture_catalog.h"

void BuildingTextureCatalog::load() {
    loadTextureInto(textures, static_cast<int32_t>(BuildingType::RedHouse), "resources/redHouse.png");
    loadTextureInto(textures, static_cast<int32_t>(BuildingType::House), "resources/house.png");
    loadTextureInto(textures, static_cast<int32_t>(BuildingType::PizzaShop), "resources/pizzaShop.png");
    loaded = true;
}

void BuildingTextureCatalog::unload() {
    unloadTextureMap(textures);
    loaded = false;
}
