#pragma once

#include "raylib.h"
#include "world/tile_picture.h"
#include "world/tile_texture_catalog.h"

class World;
struct View;

// Drawing ground pieces. Which picture a piece shows and where it goes are worked out in
// tile_picture.h.

// Draws one ground piece covering size x size pixels from its top-left corner: its picture stretched
// to the piece, turned about the piece's centre and tinted, or, when the catalog has no entry for
// the picture, an unturned rectangle of the fallback colour.
void drawTilePiece(const TileTextureCatalog& catalog, TileType type, const TilePicture& picture, Vector2 corner,
                   float size, Color tint, Color fallback);

// Draws the piece whose origin cell is at (col, row) as the ground shows it.
void drawTileOrigin(const TileTextureCatalog& catalog, int32_t col, int32_t row, const Cell& origin, const View& view);

// Draws every ground piece once, from its origin square, under the view; a piece without a picture
// in the catalog is drawn as a rectangle of its kind's fallback colour.
void drawTiles(const World& world, const View& view, const TileTextureCatalog& catalog);
