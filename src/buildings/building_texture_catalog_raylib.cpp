#include "buildings/building_texture_catalog.h"

void BuildingTextureCatalog::load() {
    // Stored without a check: a picture that failed to load simply draws nothing.
    textures[static_cast<int32_t>(BuildingType::RedHouse)] = LoadTexture("resources/redHouse.png");
    textures[static_cast<int32_t>(BuildingType::House)] = LoadTexture("resources/house.png");
    textures[static_cast<int32_t>(BuildingType::PizzaShop)] = LoadTexture("resources/pizzaShop.png");
    loaded = true;
}

void BuildingTextureCatalog::unload() {
    unloadTextureMap(textures);
    loaded = false;
}
