#pragma once

#include <cstdint>
#include <vector>

#include "view/view.h"
#include "world/cell.h"

class World;

// Which picture a ground piece shows, where it goes on screen and which pieces a box of pixels needs.
// The drawing itself is in tile_drawing.h.

// Which picture a piece shows and how far it is turned clockwise (degrees), from its origin cell.
struct TilePicture {
    int variant = 0;
    float rotation = 0.0f;
};
TilePicture tilePictureFor(const Cell& origin);

// A picture of pictureWidth x pictureHeight pixels stretched over a piece of size x size pixels from
// its top-left corner and turned about the piece's centre, so that a square picture turned by a
// quarter stays on the piece's own squares.
PictureQuad tilePieceQuad(const TilePicture& picture, Vector2 corner, float size, int pictureWidth, int pictureHeight);

// The pixels that the piece whose origin cell is at (col, row) can colour, turned as it is drawn.
PixelBox tilePiecePixels(int32_t col, int32_t row, const Cell& origin, const View& view);

// The origins of the pieces whose pixels reach into the box, in the order the ground is drawn (row by
// row, each row from the left).
std::vector<GridPoint> tileOriginsWithin(const World& world, const View& view, const PixelBox& box);
