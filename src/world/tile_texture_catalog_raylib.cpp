/*
 * Fills the catalog's texture map from tilePictureFiles, or empties it again, and keeps the loaded
 * flag in step with the map.
 */
#include "world/tile_texture_catalog.h"

void TileTextureCatalog::load(PictureReader read, const std::string& folder) {
    for (const TilePictureFile& picture : tilePictureFiles)
        loadTextureInto(textures, picture.key, picturePath(folder, picture.path).c_str(), read);
    loaded = true;
}

void TileTextureCatalog::unload() {
    unloadTextureMap(textures);
    loaded = false;
}
