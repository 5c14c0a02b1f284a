#include "world/tile_drawing.h"

#include "view/view.h"
#include "world/world.h"

void drawTilePiece(const TileTextureCatalog& catalog, TileType type, const TilePicture& picture, Vector2 corner,
                   float size, Color tint, Color fallback) {
    if (catalog.hasTexture(type, picture.variant)) {
        const Texture2D texture = catalog.getTexture(type, picture.variant);
        const float half = size / 2.0f;
        // The destination names the piece's centre, so the turn happens about it and a square picture
        // turned by a quarter stays on the piece's own squares.
        DrawTexturePro(texture, {0.0f, 0.0f, static_cast<float>(texture.width), static_cast<float>(texture.height)},
                       {corner.x + half, corner.y + half, size, size}, {half, half}, picture.rotation, tint);
    } else {
        // raylib wants whole pixels here; the casts truncate toward zero (-7.5 gives -7).
        DrawRectangle(static_cast<int>(corner.x), static_cast<int>(corner.y), static_cast<int>(size),
                      static_cast<int>(size), fallback);
    }
}

void drawTiles(const World& world, const View& view, const TileTextureCatalog& catalog) {
    const Cell* cell = world.grid().data();
    for (int32_t row = 0; row < world.rows; ++row) {
        for (int32_t col = 0; col < world.cols; ++col, ++cell) {
            if (cell->type == TileType::Empty || !cell->isOrigin) continue;
            const float size = static_cast<float>(tileFootprint(cell->type) * TileSize) * view.zoom;
            drawTilePiece(catalog, cell->type, tilePictureFor(*cell), gridToScreen(col, row, view.offset, view.zoom),
                          size, WHITE, tileFallbackColor(cell->type));
        }
    }
}
