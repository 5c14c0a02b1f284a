#include "buildings/building_texture_catalog.h"

void BuildingTextureCatalog::load(PictureReader read, const std::string& folder) {
    loadTextureInto(textures, static_cast<int32_t>(BuildingType::RedHouse), picturePath(folder, "redHouse.png").c_str(), read);
    loadTextureInto(textures, static_cast<int32_t>(BuildingType::House), picturePath(folder, "house.png").c_str(), read);
    loadTextureInto(textures, static_cast<int32_t>(BuildingType::PizzaShop), picturePath(folder, "pizzaShop.png").c_str(), read);
    loaded = true;
}

void BuildingTextureCatalog::unload() {
    unloadTextureMap(textures);
    loaded = false;
}
