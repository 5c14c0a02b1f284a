#include "world/tile_texture_catalog.h"

void TileTextureCatalog::load() {
    for (const TilePictureFile& picture : tilePictureFiles) loadTextureInto(textures, picture.key, picture.path);
    loaded = true;
}

void TileTextureCatalog::unload() {
    unloadTextureMap(textures);
    loaded = false;
}
