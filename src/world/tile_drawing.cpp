/*
 * Draws the ground's pieces with raylib. drawTiles walks the grid in storage order and passes each
 * piece's origin cell to drawTileOrigin. drawTileOrigin sizes the piece from its footprint and the
 * zoom, and places it with gridToScreen. drawTilePiece then draws the catalog's picture through
 * the quad from tilePieceQuad, or a flat rectangle when the catalog has no key for the picture.
 */
#include "world/tile_drawing.h"

#include "view/view.h"
#include "world/world.h"

void drawTilePiece(const TileTextureCatalog& catalog, TileType type, const TilePicture& picture, Vector2 corner,
                   float size, Color tint, Color fallback) {
    if (catalog.hasTexture(type, picture.variant)) {
        const Texture2D texture = catalog.getTexture(type, picture.variant);
        // The quad puts the destination at the piece's centre with an origin of half the size, so
        // DrawTexturePro turns the picture about that centre.
        const PictureQuad quad = tilePieceQuad(picture, corner, size, texture.width, texture.height);
        DrawTexturePro(texture, quad.source, quad.destination, quad.origin, quad.rotation, tint);
    } else {
        // raylib wants whole pixels here; the casts truncate toward zero (-7.5 gives -7).
        DrawRectangle(static_cast<int>(corner.x), static_cast<int>(corner.y), static_cast<int>(size),
                      static_cast<int>(size), fallback);
    }
}

void drawTileOrigin(const TileTextureCatalog& catalog, int32_t col, int32_t row, const Cell& origin, const View& view) {
    // A road covers 2 x 2 squares, so at zoom 1.5 its side is 2 * TileSize * 1.5 pixels.
    const float size = static_cast<float>(tileFootprint(origin.type) * TileSize) * view.zoom;
    drawTilePiece(catalog, origin.type, tilePictureFor(origin), gridToScreen(col, row, view.offset, view.zoom), size,
                  WHITE, tileFallbackColor(origin.type));
}

void drawTiles(const World& world, const View& view, const TileTextureCatalog& catalog) {
    // The pointer moves in step with (col, row) because grid() is stored row by row, cols cells
    // per row. It advances on every column, including the squares that are skipped.
    const Cell* cell = world.grid().data();
    for (int32_t row = 0; row < world.rows(); ++row) {
        for (int32_t col = 0; col < world.cols(); ++col, ++cell) {
            // Only origin squares draw, so a 2 x 2 or 3 x 3 piece is drawn once, not once per
            // square.
            if (cell->type == TileType::Empty || !cell->isOrigin) continue;
            drawTileOrigin(catalog, col, row, *cell, view);
        }
    }
}
