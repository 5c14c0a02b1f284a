#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "view/texture_map.h"

// The pictures a map is made from, as plain pixels: no graphics context is needed to make a map.
// readMapPictures and encodePng, which decode and encode through raylib, are in map_pictures_raylib.cpp.

// A picture's pixels: red, green, blue and alpha, a byte each, row by row from the top.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool hasPixels() const { return width > 0 && height > 0; }
    bool operator==(const RgbaPixels&) const = default;
};

// The ground pieces' pictures by their picture key (tilePictureKey), and the buildings' by kind, as the
// catalogs hold them: every picture the catalogs load has an entry, one that could not be read an
// entry without pixels (the catalogs' empty texture, which draws nothing).
struct MapPictures {
    std::unordered_map<int32_t, RgbaPixels> tiles;
    std::unordered_map<int32_t, RgbaPixels> buildings;
};

// Reads every picture of tilePictureFiles and buildingPictureFiles from the pictures' folder with read,
// as the catalogs' load does.
MapPictures readMapPictures(PictureReader read, const std::string& folder);

// The pixels as a PNG file; empty when they cannot be encoded.
std::string encodePng(const RgbaPixels& pixels);
