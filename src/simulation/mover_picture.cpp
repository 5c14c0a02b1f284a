/*
 * Maps a mover to the atlas cell it shows and to where that cell lands on screen. moverCell picks
 * a column and row from the kind, facing, walking frame and colour. moverPictureQuad scales the
 * cell by the zoom and puts its anchor on the mover's place. moverPixels bounds that quad, whether
 * turned or not.
 */
#include "simulation/mover_picture.h"

#include <cmath>

namespace {
// For example, the car cell at column 2, row 1 starts at x 0 + 16 * 2 = 32 and y 56 + 16 = 72.
Rectangle cellAt(AtlasPlace sheet, const SheetCell& cell, int column, int row) {
    return {static_cast<float>(sheet.x + cell.width * column), static_cast<float>(sheet.y + cell.height * row),
            static_cast<float>(cell.width), static_cast<float>(cell.height)};
}

const SheetCell& sheetCellOf(MoverKind kind) {
    switch (kind) {
    case MoverKind::Walker: return WalkerCell;
    case MoverKind::Car: return CarCell;
    case MoverKind::Engine:
    case MoverKind::Carriage: return TrainCell;
    case MoverKind::Sign: return SignCell;
    }
    return WalkerCell;
}
}  // namespace

Rectangle moverCell(const Mover& mover) {
    // The modulos keep any stored value inside the sheet; e.g. a walker facing West (2) in frame 1
    // uses column 2 * 3 + 1 = 7.
    const int facing = static_cast<int>(mover.facing) % FacingCount;
    const int colour = mover.variant % MoverColours;
    switch (mover.kind) {
    case MoverKind::Walker:
        return cellAt(WalkerSheetPlace, WalkerCell, facing * WalkerFrames + mover.frame % WalkerFrames, colour);
    case MoverKind::Car: return cellAt(CarSheetPlace, CarCell, facing, colour);
    case MoverKind::Engine: return cellAt(TrainSheetPlace, TrainCell, 0, 0);
    case MoverKind::Carriage: return cellAt(TrainSheetPlace, TrainCell, 1, 0);
    case MoverKind::Sign: return cellAt(SignSheetPlace, SignCell, mover.variant % 2, 0);
    }
    return {};
}

PictureQuad moverPictureQuad(const Mover& mover, const View& view) {
    const SheetCell& cell = sheetCellOf(mover.kind);
    const float zoom = view.zoom;
    const float square = static_cast<float>(TileSize) * zoom;
    return {moverCell(mover),
            {view.offset.x + mover.position.x * square, view.offset.y + mover.position.y * square,
             static_cast<float>(cell.width) * zoom, static_cast<float>(cell.height) * zoom},
            {static_cast<float>(cell.anchorX) * zoom, static_cast<float>(cell.anchorY) * zoom},
            mover.rotation};
}

PixelBox moverPixels(const Mover& mover, const View& view) {
    const PictureQuad quad = moverPictureQuad(mover, view);
    // The anchor lands on destination.x and y, so the unturned picture's corner lies origin before
    // it.
    const float left = quad.destination.x - quad.origin.x, top = quad.destination.y - quad.origin.y;
    if (mover.rotation == 0.0f)
        return pixelsAround(left, top, left + quad.destination.width, top + quad.destination.height);
    // Turned about its anchor: within the circle of its farthest corner.
    const float reach = std::hypot(std::fmax(quad.origin.x, quad.destination.width - quad.origin.x),
                                   std::fmax(quad.origin.y, quad.destination.height - quad.origin.y));
    // For example, a train piece at zoom 1 has origin (10, 6) and size 20 by 12, so reach is
    // hypot(10, 6), about 11.7 pixels.
    return pixelsAround(quad.destination.x - reach, quad.destination.y - reach, quad.destination.x + reach,
                        quad.destination.y + reach);
}
