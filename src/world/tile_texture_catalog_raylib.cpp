#include "world/tile_texture_catalog.h"

void TileTextureCatalog::load() {
    for (const TilePictureFile& picture : tilePictureFiles) {
        const auto previous = textures.find(picture.key);
        if (previous != textures.end()) UnloadTexture(previous->second);
        textures[picture.key] = LoadTexture(picture.path);
    }
    loaded = true;
}

void TileTextureCatalog::unload() {
    unloadTextureMap(textures);
    loaded = false;
}
