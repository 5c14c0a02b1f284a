#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "raylib.h"

// The storage of both texture catalogs: an integer picture key to the texture the catalog owns.
using TextureMap = std::unordered_map<int32_t, Texture2D>;

// The texture under the key, or a texture whose fields are all zero when the key is absent.
inline Texture2D textureOrEmpty(const TextureMap& textures, int32_t key) {
    const auto found = textures.find(key);
    return found == textures.end() ? Texture2D{} : found->second;
}

// Reads the picture file at path into an image that the caller unloads; an image without data when
// the file is refused or cannot be read. The editor's reads only regular files of bounded size (a FIFO
// there must not hold the start up), which this layer cannot check itself: its callers pass it in.
using PictureReader = Image (*)(const char* path);

// The folder the editor's pictures are read from when it is started in the repository's root (or any
// folder holding them); an installed editor reads them from its own share folder instead.
constexpr const char* DefaultPictureFolder = "resources";

// The path of a picture of the pictures' folder: "resources" and "sidewalk.png" give
// "resources/sidewalk.png".
inline std::string picturePath(const std::string& folder, const char* file) { return folder + "/" + file; }

// The two functions below make and release textures; they are in texture_map_raylib.cpp.

// Reads the picture file with read and makes it a texture in the map under the key (a picture that
// cannot be read gives an empty texture, which draws nothing); a texture already under the key is
// released first. Needs the window's graphics context.
void loadTextureInto(TextureMap& textures, int32_t key, const char* path, PictureReader read);

// Releases every texture in the map and empties it. Needs the window's graphics context.
void unloadTextureMap(TextureMap& textures);
