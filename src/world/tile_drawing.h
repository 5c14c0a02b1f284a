#pragma once

#include "raylib.h"
#include "world/tile_texture_catalog.h"

class PictureBatch;
class World;
struct Cell;
struct PixelBox;
struct View;

// Draws one ground piece covering size x size pixels from its top-left corner: its picture stretched
// to the piece, turned about the piece's centre and tinted, or, when the catalog has no entry for
// the picture, an unturned rectangle of the fallback colour.
void drawTilePiece(const TileTextureCatalog& catalog, TileType type, const TilePicture& picture, Vector2 corner,
                   float size, Color tint, Color fallback);

// The pixels that the piece whose origin cell is at (col, row) can colour, turned as it is drawn.
PixelBox tilePiecePixels(int32_t col, int32_t row, const Cell& origin, const View& view);

// Draws every ground piece once, from its origin square, under the view; a piece without a picture
// in the catalog is drawn as a rectangle of its kind's fallback colour.
void drawTiles(const World& world, const View& view, const TileTextureCatalog& catalog);

// What drawTiles draws into the box, and no more than it needs: only the pieces that reach into it,
// in the same order. The caller clips to the box. With a batch that has begun, the pictures it holds
// go through it.
void drawTilesWithin(const World& world, const View& view, const TileTextureCatalog& catalog, const PixelBox& box,
                     const PictureBatch* batch = nullptr);
