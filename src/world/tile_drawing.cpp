#include "world/tile_drawing.h"

#include "app/view.h"
#include "raylib.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

void drawTiles(const World& world, const View& view, const TileTextureCatalog& catalog) {
    for (int32_t row = 0; row < world.rows; ++row) {
        for (int32_t col = 0; col < world.cols; ++col) {
            const Cell& cell = world.grid[static_cast<std::size_t>(row) * world.cols + col];
            if (cell.type == TileType::Empty || !cell.isOrigin) continue;

            const Vector2 pos = gridToScreen(col, row, view.offset, view.zoom);
            const float size = static_cast<float>(tileFootprint(cell.type) * TileSize) * view.zoom;
            const TilePicture picture = tilePictureFor(cell);

            if (catalog.hasTexture(cell.type, picture.variant)) {
                const Texture2D texture = catalog.getTexture(cell.type, picture.variant);
                const float half = size / 2.0f;
                // The destination names the piece's centre, so the turn happens about it and a square
                // picture turned by a quarter stays on the piece's own squares.
                DrawTexturePro(texture,
                               {0.0f, 0.0f, static_cast<float>(texture.width), static_cast<float>(texture.height)},
                               {pos.x + half, pos.y + half, size, size}, {half, half}, picture.rotation, WHITE);
            } else {
                // raylib wants whole pixels here; the casts truncate toward zero (-7.5 gives -7).
                DrawRectangle(static_cast<int>(pos.x), static_cast<int>(pos.y), static_cast<int>(size),
                              static_cast<int>(size), tileFallbackColor(cell.type));
            }
        }
    }
}
