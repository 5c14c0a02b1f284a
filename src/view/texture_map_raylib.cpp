#include "view/texture_map.h"

void unloadTextureMap(TextureMap& textures) {
    for (const auto& [key, texture] : textures) UnloadTexture(texture);
    textures.clear();
}

void loadTextureInto(TextureMap& textures, int32_t key, const char* path) {
    const auto previous = textures.find(key);
    if (previous != textures.end()) UnloadTexture(previous->second);
    textures[key] = LoadTexture(path);
}
