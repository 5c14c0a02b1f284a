#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "buildings/building.h"
#include "view/view.h"
#include "world/tile_type.h"
#include "world/world.h"

// The logic of laying a town out fast: rectangles filled with pieces or erased, blocks of the town
// copied and pasted, and blocks as clipboard text. The gestures that use them are the editing
// controls'.

// A block of squares, both corners included; empty when a corner lies before the other.
struct SquareBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = -1;
    int32_t bottom = -1;

    bool isEmpty() const { return right < left || bottom < top; }
    int32_t width() const { return isEmpty() ? 0 : right - left + 1; }
    int32_t height() const { return isEmpty() ? 0 : bottom - top + 1; }
    bool contains(int32_t col, int32_t row) const {
        return col >= left && col <= right && row >= top && row <= bottom;
    }
    bool operator==(const SquareBox&) const = default;
};

// The box with its corners at the two squares, given in any order.
SquareBox boxBetween(GridPoint a, GridPoint b);
// The box of width x height squares whose top-left square is corner; empty when either is below 1.
SquareBox boxOfSize(GridPoint corner, int32_t width, int32_t height);

// A number of squares across and down: a piece's or building's footprint, or a grid's size.
struct SquareSize {
    int32_t cols = 0;
    int32_t rows = 0;
};
// The part of the box on a grid of rows x cols.
SquareBox boxOnGrid(const SquareBox& box, int32_t rows, int32_t cols);

// What a rectangle lays down (a kind of piece turned by a rotation, or a kind of building) or, when it
// erases, takes away (ground pieces, or buildings).
struct RectangleTool {
    bool erases = false;
    bool buildings = false;
    TileType tile = TileType::Path;
    float rotation = 0.0f;
    BuildingType building = BuildingType::None;
};

// A piece or building a rectangle lays down, by its top-left square, and whether it fits there.
struct PlannedPiece {
    GridPoint at;
    bool fits = false;
};

// What a rectangle dragged from one square to another does to the town.
struct RectanglePlan {
    SquareBox box;  // the rectangle's squares on the grid
    // Laying: the pieces or buildings, side by side from the square pressed outwards. Erasing: the
    // top-left squares of the ground pieces that touch the box, each once (buildings: none listed).
    std::vector<PlannedPiece> pieces;
    // Erasing buildings: those that touch the box.
    std::vector<Building> buildings;
};

// The top-left squares of the pieces of the piece's size that fill a rectangle dragged from the
// square `from` to the square `to`: laid side by side from `from` outwards in steps of their size,
// only those wholly inside the rectangle, and of those only the ones that reach the grid (a piece
// partly off the grid is kept: it does not fit there). Row by row from `from`.
std::vector<GridPoint> rectanglePieces(GridPoint from, GridPoint to, SquareSize piece, SquareSize grid);

// The plan of a rectangle from the square pressed, `from` (on the grid), to `to` (anywhere).
RectanglePlan planRectangle(const World& world, const RectangleTool& tool, GridPoint from, GridPoint to);

// Does what the plan says: places what fits, or erases every ground piece (or building) that touches
// the box. One operation: the path network is rebuilt once.
void applyRectangle(World& world, const RectangleTool& tool, const RectanglePlan& plan);

// A part of a town lifted out with World::copyBlock: its pieces and buildings in a town of their own
// whose square (0, 0) is the block's top-left square.
struct TownBlock {
    World town{0, 0};

    // Whether it holds no piece and no building.
    bool empty() const;
};

// The block's pieces by their top-left squares, grouped by the picture each shows (so that drawing
// them changes texture seldom), each group in row order.
std::vector<GridPoint> blockPiecesByPicture(const TownBlock& block);

// The block as clipboard text: the world file text of its town, whose "rows" and "cols" are the block's.
std::string blockText(const TownBlock& block);

// The block a clipboard text holds, read as a world file of the block's size is read (taken no larger
// than the town, since nothing beyond could land on it), for a town of gridRows x gridCols squares;
// nothing when the text is not one. Read with a world file's bounds and care: a text longer than the
// largest world file of that town, one that is no JSON object, one whose "rows" or "cols" is missing or
// below 1, and one that holds no piece and no building are refused, each before anything larger than
// the town is made.
std::optional<TownBlock> blockFromText(std::string_view text, int32_t gridRows, int32_t gridCols);
