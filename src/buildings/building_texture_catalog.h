#pragma once

#include <array>
#include <string>

#include "buildings/building.h"
#include "raylib.h"
#include "view/texture_map.h"

// A building kind's picture, relative to the pictures' folder.
struct BuildingPictureFile {
    BuildingType type;
    const char* path;
};

// The pictures the catalog loads, in loading order.
extern const std::array<BuildingPictureFile, 3> buildingPictureFiles;

// One picture per building kind, keyed by the kind's number. The catalog owns its textures:
// load them once the window exists and unload them before it closes. load and unload, which make and
// release textures, are in building_texture_catalog_raylib.cpp.
class BuildingTextureCatalog {
public:
    TextureMap textures;
    bool loaded = false;

    // Loads every picture of buildingPictureFiles from the pictures' folder, each read with read; a file
    // that cannot be read leaves an entry whose texture id is 0 (raylib draws nothing for it).
    void load(PictureReader read, const std::string& folder = DefaultPictureFolder);
    // Releases every texture and empties the catalog.
    void unload();

    // True when the kind has an entry, whether or not its picture loaded.
    bool hasTexture(BuildingType type) const;
    // A copy of the kind's texture; all fields zero when the kind has no entry.
    Texture2D getTexture(BuildingType type) const;
};
