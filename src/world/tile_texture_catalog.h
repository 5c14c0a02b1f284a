#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "raylib.h"
#include "view/texture_map.h"
#include "world/tile_type.h"

// A tile picture's key: the kind in the high bits, the picture variant (0 to 15) in the low four.
constexpr int32_t tilePictureKey(TileType type, int variant) {
    // Unsigned, so that any integer a hand-edited world file puts in a cell shifts without overflow.
    return static_cast<int32_t>((static_cast<uint32_t>(type) << 4) | static_cast<uint32_t>(variant));
}

struct TilePictureFile {
    TileType type;
    int variant;
    int32_t key;       // tilePictureKey(type, variant)
    const char* path;  // relative to the pictures' folder
};

// The pictures the catalog loads, in loading order.
extern const std::array<TilePictureFile, 8> tilePictureFiles;

// The ground tile pictures, owned as textures under their picture keys. load and unload, which make
// and release textures, are in tile_texture_catalog_raylib.cpp.
class TileTextureCatalog {
public:
    TextureMap textures;
    bool loaded = false;

    // Loads every picture of tilePictureFiles from the pictures' folder, each read with read; one that
    // cannot be read is stored as an empty texture, which draws nothing. Needs the window's graphics
    // context.
    void load(PictureReader read, const std::string& folder = DefaultPictureFolder);
    // Releases every texture and empties the catalog; call before the window closes.
    void unload();

    // Whether the exact key is present (also when its picture could not be read).
    bool hasTexture(TileType type, int variant) const;
    // The texture under the exact key, else the kind's variant 1, else an all-zero texture.
    Texture2D getTexture(TileType type, int variant) const;
};
