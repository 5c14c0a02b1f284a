/*
 * Loads each listed building picture into the catalog's texture map in list order, or releases
 * them all, and records which was done in loaded.
 */
#include "buildings/building_texture_catalog.h"

void BuildingTextureCatalog::load(PictureReader read, const std::string& folder) {
    for (const BuildingPictureFile& picture : buildingPictureFiles)
        loadTextureInto(textures, static_cast<int32_t>(picture.type), picturePath(folder, picture.path).c_str(), read);
    loaded = true;
}

void BuildingTextureCatalog::unload() {
    unloadTextureMap(textures);
    loaded = false;
}
