/*
 * Releases each texture in the map through raylib, then empties the map.
 */
#include "world/texture_map.h"

void unloadTextureMap(TextureMap& textures) {
    for (const auto& [key, texture] : textures) UnloadTexture(texture);
    textures.clear();
}
