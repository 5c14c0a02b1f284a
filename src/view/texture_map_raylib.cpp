/*
 * Loads picture files into a TextureMap through raylib and releases its textures.
 */
#include "view/texture_map.h"

void unloadTextureMap(TextureMap& textures) {
    for (const auto& [key, texture] : textures) UnloadTexture(texture);
    textures.clear();
}

void loadTextureInto(TextureMap& textures, int32_t key, const char* path, PictureReader read) {
    const auto previous = textures.find(key);
    // Released before the key is overwritten below, or its texture would leak.
    if (previous != textures.end()) UnloadTexture(previous->second);
    const Image image = read(path);
    textures[key] = image.data != nullptr ? LoadTextureFromImage(image) : Texture2D{};
    UnloadImage(image);
}
