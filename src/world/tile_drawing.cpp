#include "world/tile_drawing.h"

#include <algorithm>
#include <cmath>

#include "view/picture_batch.h"
#include "view/view.h"
#include "world/world.h"

namespace {
// Where a piece's picture goes: DrawTexturePro's arguments.
struct PieceQuad {
    Rectangle source;
    Rectangle destination;
    Vector2 origin;
    float rotation;
};

PieceQuad pieceQuad(const Texture2D& texture, const TilePicture& picture, Vector2 corner, float size) {
    const float half = size / 2.0f;
    // The destination names the piece's centre, so the turn happens about it and a square picture
    // turned by a quarter stays on the piece's own squares.
    return {{0.0f, 0.0f, static_cast<float>(texture.width), static_cast<float>(texture.height)},
            {corner.x + half, corner.y + half, size, size},
            {half, half},
            picture.rotation};
}
}  // namespace

void drawTilePiece(const TileTextureCatalog& catalog, TileType type, const TilePicture& picture, Vector2 corner,
                   float size, Color tint, Color fallback) {
    if (catalog.hasTexture(type, picture.variant)) {
        const Texture2D texture = catalog.getTexture(type, picture.variant);
        const PieceQuad quad = pieceQuad(texture, picture, corner, size);
        DrawTexturePro(texture, quad.source, quad.destination, quad.origin, quad.rotation, tint);
    } else {
        // raylib wants whole pixels here; the casts truncate toward zero (-7.5 gives -7).
        DrawRectangle(static_cast<int>(corner.x), static_cast<int>(corner.y), static_cast<int>(size),
                      static_cast<int>(size), fallback);
    }
}

namespace {
// One piece as drawTiles draws it, through the batch when one is given and holds its picture.
void drawOrigin(const TileTextureCatalog& catalog, int32_t col, int32_t row, const Cell& origin, const View& view,
                const PictureBatch* batch = nullptr) {
    const float size = static_cast<float>(tileFootprint(origin.type) * TileSize) * view.zoom;
    const TilePicture picture = tilePictureFor(origin);
    const Vector2 corner = gridToScreen(col, row, view.offset, view.zoom);
    if (batch && catalog.hasTexture(origin.type, picture.variant)) {
        const Texture2D texture = catalog.getTexture(origin.type, picture.variant);
        const PieceQuad quad = pieceQuad(texture, picture, corner, size);
        if (batch->draw(texture, quad.source, quad.destination, quad.origin, quad.rotation)) return;
    }
    if (batch) batch->end();
    drawTilePiece(catalog, origin.type, picture, corner, size, WHITE, tileFallbackColor(origin.type));
    if (batch) batch->begin();
}
}  // namespace

void drawTiles(const World& world, const View& view, const TileTextureCatalog& catalog) {
    const Cell* cell = world.grid().data();
    for (int32_t row = 0; row < world.rows(); ++row) {
        for (int32_t col = 0; col < world.cols(); ++col, ++cell) {
            if (cell->type == TileType::Empty || !cell->isOrigin) continue;
            drawOrigin(catalog, col, row, *cell, view);
        }
    }
}

PixelBox tilePiecePixels(int32_t col, int32_t row, const Cell& origin, const View& view) {
    const int n = tileFootprint(origin.type);
    const PixelBox footprint = squaresOnScreen(col, row, n, n, view);
    const float rotation = tilePictureFor(origin).rotation;
    if (std::isfinite(rotation) && std::fmod(rotation, 90.0f) == 0.0f) return footprint;
    // Turned by any other angle, the picture's corners sweep the circle about the piece's centre.
    const Vector2 corner = gridToScreen(col, row, view.offset, view.zoom);
    const float half = static_cast<float>(n * TileSize) * view.zoom / 2.0f;
    const float reach = std::isfinite(rotation) ? half * 1.4143f : NAN;
    return pixelsAround(corner.x + half - reach, corner.y + half - reach, corner.x + half + reach,
                        corner.y + half + reach);
}

void drawTilesWithin(const World& world, const View& view, const TileTextureCatalog& catalog, const PixelBox& box,
                     const PictureBatch* batch) {
    const SquareRange squares = squaresUnder(box, view);
    // A piece reaches up to two squares right of and below its origin.
    const int32_t firstRow = std::max(squares.firstRow - 2, 0);
    const int32_t firstCol = std::max(squares.firstCol - 2, 0);
    const int32_t lastRow = std::min(squares.lastRow, world.rows() - 1);
    const int32_t lastCol = std::min(squares.lastCol, world.cols() - 1);
    const std::vector<Cell>& grid = world.grid();
    for (int32_t row = firstRow; row <= lastRow; ++row) {
        for (int32_t col = firstCol; col <= lastCol; ++col) {
            const Cell& cell = grid[static_cast<std::size_t>(row) * static_cast<std::size_t>(world.cols()) + col];
            if (cell.type == TileType::Empty || !cell.isOrigin) continue;
            if (!tilePiecePixels(col, row, cell, view).overlaps(box)) continue;
            drawOrigin(catalog, col, row, cell, view, batch);
        }
    }
}
