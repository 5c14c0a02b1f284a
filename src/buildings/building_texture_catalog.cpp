#include "buildings/building_texture_catalog.h"

bool BuildingTextureCatalog::hasTexture(BuildingType type) const {
    return textures.contains(static_cast<int32_t>(type));
}

Texture2D BuildingTextureCatalog::getTexture(BuildingType type) const {
    return textureOrEmpty(textures, static_cast<int32_t>(type));
}
