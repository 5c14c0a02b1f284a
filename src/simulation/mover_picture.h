#pragma once

#include <cstdint>

#include "raylib.h"
#include "simulation/mover.h"
#include "view/view.h"

// The pictures of the things that move about a playing town, each a sheet of cells of one size that
// the picture painter (tools/pictures) paints and the editor draws at their own size times the zoom,
// like the buildings. Every pixel of them is either fully opaque or fully transparent. The editor puts
// the four sheets side by side in one picture (the atlas), so that all movers are one draw call.

// One cell of a sheet, and the point of it (in the cell's pixels) that is put on the mover's place.
struct SheetCell {
    int width = 0;
    int height = 0;
    int anchorX = 0;
    int anchorY = 0;
};

// The colours walkers and cars come in: the rows of their sheets.
constexpr int MoverColours = 4;

// "resources/walkers.png": a walker seen from the front and above, its feet on the anchor. Columns:
// for each facing in Facing's order, WalkerFrames frames (standing, left foot forward, right foot
// forward); rows: the colours.
constexpr int WalkerFrames = 3;
constexpr SheetCell WalkerCell{9, 14, 4, 13};
constexpr int WalkerSheetWidth = WalkerCell.width * FacingCount * WalkerFrames;
constexpr int WalkerSheetHeight = WalkerCell.height * MoverColours;

// "resources/cars.png": a car seen from above, centred on the anchor. Columns: the facings; rows: the
// colours.
constexpr SheetCell CarCell{16, 16, 8, 8};
constexpr int CarSheetWidth = CarCell.width * FacingCount;
constexpr int CarSheetHeight = CarCell.height * MoverColours;

// "resources/train.png": an engine (column 0) and a carriage (column 1) seen from above, facing east
// (the engine's front at the right), centred on the anchor; drawn turned to follow the rails.
constexpr SheetCell TrainCell{20, 12, 10, 6};
constexpr int TrainSheetWidth = TrainCell.width * 2;
constexpr int TrainSheetHeight = TrainCell.height;

// "resources/signs.png": the signs over a house that is cut off, standing on the anchor: column 0 for
// a house with no path at its door, column 1 for a house whose path leads to no pizza shop.
constexpr SheetCell SignCell{11, 11, 5, 10};
constexpr int SignSheetWidth = SignCell.width * 2;
constexpr int SignSheetHeight = SignCell.height;

// Where each sheet lies in the atlas.
struct AtlasPlace {
    int x = 0;
    int y = 0;
};
constexpr AtlasPlace WalkerSheetPlace{0, 0};
constexpr AtlasPlace CarSheetPlace{0, WalkerSheetHeight};
constexpr AtlasPlace TrainSheetPlace{CarSheetWidth, WalkerSheetHeight};
constexpr AtlasPlace SignSheetPlace{CarSheetWidth, WalkerSheetHeight + TrainSheetHeight};
constexpr int MoverAtlasWidth = WalkerSheetWidth;
constexpr int MoverAtlasHeight = WalkerSheetHeight + CarSheetHeight;
static_assert(TrainSheetPlace.x + TrainSheetWidth <= MoverAtlasWidth && SignSheetPlace.x + SignSheetWidth <= MoverAtlasWidth);

// The cell of the atlas that shows the mover.
Rectangle moverCell(const Mover& mover);
// Where the mover's picture goes under the view: its anchor on the mover's place, at its own size
// times the zoom, turned about the anchor by the mover's rotation.
PictureQuad moverPictureQuad(const Mover& mover, const View& view);
// The pixels the mover's picture can colour.
PixelBox moverPixels(const Mover& mover, const View& view);
