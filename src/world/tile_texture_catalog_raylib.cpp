#include "world/tile_texture_catalog.h"

void TileTextureCatalog::load(PictureReader read) {
    for (const TilePictureFile& picture : tilePictureFiles) loadTextureInto(textures, picture.key, picture.path, read);
    loaded = true;
}

void TileTextureCatalog::unload() {
    unloadTextureMap(textures);
    loaded = false;
}
