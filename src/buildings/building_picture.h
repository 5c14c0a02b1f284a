#pragma once

#include <cstddef>
#include <vector>

#include "buildings/building.h"
#include "raylib.h"
#include "view/view.h"

// Where a building's picture goes on screen and in what order the pictures are drawn. The drawing
// itself is in building_drawing.h.

// Where a picture of width x height pixels at zoom 1 shows the building on screen: at its own size
// times the zoom, shifted by the draw offset from the top-left corner of the top-left square. The
// picture may reach beyond the footprint; it is never stretched.
Rectangle buildingPictureRect(const Building& building, float pictureWidth, float pictureHeight, const View& view);

// The whole picture of width x height pixels drawn at buildingPictureRect, unturned.
PictureQuad buildingPictureQuad(const Building& building, int pictureWidth, int pictureHeight, const View& view);

// The pixels that the building's picture, of width x height pixels at zoom 1, can colour; an empty box
// when nothing of it is drawn (a None record, or no picture).
PixelBox buildingPixels(const Building& building, int pictureWidth, int pictureHeight, const View& view);

// The indices of the list in drawing order: by top row, and in list order within a row.
std::vector<std::size_t> buildingDepthOrder(const std::vector<Building>& buildings);
