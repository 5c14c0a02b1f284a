#include "world/tile_picture.h"

#include <algorithm>
#include <cmath>

#include "world/road_piece.h"
#include "world/world.h"

TilePicture tilePictureFor(const Cell& origin) {
    switch (origin.type) {
    // A path square looks the same every way round, so its stored rotation is not used.
    case TileType::Path: return {0, 0.0f};
    case TileType::Track: return {1, origin.rotation};
    case TileType::TrackCorner: return {2, origin.rotation};
    default:
        // Roads, and any kind the editor does not offer, face their neighbours by themselves.
        return {static_cast<int>(roadPieceForMask(origin.mask)), roadRotationForMask(origin.mask)};
    }
}

PictureQuad tilePieceQuad(const TilePicture& picture, Vector2 corner, float size, int pictureWidth, int pictureHeight) {
    const float half = size / 2.0f;
    // The destination names the piece's centre, so the turn happens about it.
    return {{0.0f, 0.0f, static_cast<float>(pictureWidth), static_cast<float>(pictureHeight)},
            {corner.x + half, corner.y + half, size, size},
            {half, half},
            picture.rotation};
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

std::vector<GridPoint> tileOriginsWithin(const World& world, const View& view, const PixelBox& box) {
    std::vector<GridPoint> origins;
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
            if (tilePiecePixels(col, row, cell, view).overlaps(box)) origins.push_back({col, row});
        }
    }
    return origins;
}
