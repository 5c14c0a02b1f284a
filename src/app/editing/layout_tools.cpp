/*
 * Carries out the layout tools' rectangles and blocks on a World. A rectangle is planned first:
 * planRectangle clips the dragged box to the grid and lists what it would lay, tiled from the
 * pressed square outward through rectanglePieces and piecesAlong, each piece marked by whether it
 * fits, or what it would erase. applyRectangle then acts on that plan alone, so the plan must come
 * from the same world and tool. Blocks become clipboard text as world file text and come back
 * through blockFromText, which checks the text's size and shape before building anything.
 */
#include "app/editing/layout_tools.h"

#include <algorithm>
#include <utility>

#include "persistence/world_file.h"
#include "world/tile_picture.h"
#include "world/tile_texture_catalog.h"

namespace {
// The first squares of the pieces of `size` squares laid along a line from the square `from` towards
// the square `to`, each wholly between the two, up to the edge of a line of `gridSize` squares on
// which `from` lies.
std::vector<int32_t> piecesAlong(int32_t from, int32_t to, int32_t size, int32_t gridSize) {
    std::vector<int32_t> firsts;
    if (size <= 0) return firsts;
    // The arithmetic is in 64 bits so that from + k * size cannot overflow before the breaks end
    // the loop.
    for (int64_t k = 0;; ++k) {
        // Forward, from 2 to 7 with size 3: pieces start at 2 and 5, and the one at 8 would end at
        // 10, past 7. Backward, from 7 to 2: the first piece spans 5 to 7, then 2 to 4, and the
        // next would start at -1, before 2.
        const int64_t first = to >= from ? from + k * size : from - (k + 1) * size + 1;
        const int64_t last = first + size - 1;
        // A piece that would reach past to ends the line, so only pieces wholly inside the
        // rectangle are kept.
        if (to >= from ? last > to : first < to) break;
        // Every later piece lies wholly off the grid.
        if (to >= from ? first >= gridSize : last < 0) break;
        firsts.push_back(static_cast<int32_t>(first));
    }
    return firsts;
}

bool overlaps(const Building& building, const SquareBox& box) {
    // The far edges are taken in 64 bits so that a building near the int32 limit cannot overflow;
    // the boxes overlap when their spans overlap on both axes.
    return building.x <= box.right && int64_t{building.x} + building.width - 1 >= box.left &&
           building.y <= box.bottom && int64_t{building.y} + building.height - 1 >= box.top;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Whether the text, white space aside, is enclosed in braces, as a JSON object is.
bool looksLikeAnObject(std::string_view text) {
    std::size_t first = 0, end = text.size();
    while (first < end && isSpace(text[first])) ++first;
    while (end > first && isSpace(text[end - 1])) --end;
    // At least two characters are needed so that a lone "{" is not both ends; "  {}\n" passes,
    // "[1]" does not.
    return end - first >= 2 && text[first] == '{' && text[end - 1] == '}';
}
}  // namespace

SquareBox boxBetween(GridPoint a, GridPoint b) {
    return {std::min(a.col, b.col), std::min(a.row, b.row), std::max(a.col, b.col), std::max(a.row, b.row)};
}

SquareBox boxOfSize(GridPoint corner, int32_t width, int32_t height) {
    if (width < 1 || height < 1) return {};
    // The far corner is summed in 64 bits before being narrowed back.
    return {corner.col, corner.row, static_cast<int32_t>(int64_t{corner.col} + width - 1),
            static_cast<int32_t>(int64_t{corner.row} + height - 1)};
}

SquareBox boxOnGrid(const SquareBox& box, int32_t rows, int32_t cols) {
    if (box.isEmpty() || rows <= 0 || cols <= 0) return {};
    const SquareBox on{std::max(box.left, 0), std::max(box.top, 0), std::min(box.right, cols - 1),
                       std::min(box.bottom, rows - 1)};
    // A box wholly off the grid, say left 10 on 8 columns, clips to left 10 and right 7; it is
    // returned as the default box so that every empty result compares equal.
    return on.isEmpty() ? SquareBox{} : on;
}

std::vector<GridPoint> rectanglePieces(GridPoint from, GridPoint to, SquareSize piece, SquareSize grid) {
    std::vector<GridPoint> pieces;
    // Only from must lie on the grid; to may be anywhere, and piecesAlong stops each line where
    // pieces leave the grid.
    if (from.col < 0 || from.row < 0 || from.col >= grid.cols || from.row >= grid.rows) return pieces;
    const std::vector<int32_t> colFirsts = piecesAlong(from.col, to.col, piece.cols, grid.cols);
    const std::vector<int32_t> rowFirsts = piecesAlong(from.row, to.row, piece.rows, grid.rows);
    pieces.reserve(colFirsts.size() * rowFirsts.size());
    // Rows on the outside give the row-by-row order the plan lists.
    for (const int32_t row : rowFirsts)
        for (const int32_t col : colFirsts) pieces.push_back({col, row});
    return pieces;
}

RectanglePlan planRectangle(const World& world, const RectangleTool& tool, GridPoint from, GridPoint to) {
    RectanglePlan plan;
    // Pressing off the grid gives a plan with an empty box, which applyRectangle does nothing
    // with.
    if (!world.inGrid(from.col, from.row)) return plan;
    plan.box = boxOnGrid(boxBetween(from, to), world.rows(), world.cols());
    if (tool.erases && tool.buildings) {
        for (const Building& building : world.buildings())
            if (overlaps(building, plan.box)) plan.buildings.push_back(building);
    } else if (tool.erases) {
        std::vector<GridPoint> origins;
        for (int32_t row = plan.box.top; row <= plan.box.bottom; ++row) {
            for (int32_t col = plan.box.left; col <= plan.box.right; ++col) {
                const Cell square = world.cellAt(col, row);
                // originDx and originDy lead from any square of a piece to its top-left square,
                // which may lie outside the box.
                if (square.type != TileType::Empty) origins.push_back({col + square.originDx, row + square.originDy});
            }
        }
        // A piece of several squares is met once for each of them that the box holds.
        const auto rowOrder = [](GridPoint a, GridPoint b) { return a.row != b.row ? a.row < b.row : a.col < b.col; };
        std::sort(origins.begin(), origins.end(), rowOrder);
        // std::unique drops only neighbouring repeats, which is why the origins are sorted first.
        origins.erase(std::unique(origins.begin(), origins.end()), origins.end());
        for (const GridPoint origin : origins) plan.pieces.push_back({origin, true});
    } else if (tool.buildings) {
        // This building at (0, 0) is made only to read its footprint.
        const Building shape = makeBuilding(tool.building, 0, 0);
        for (const GridPoint at : rectanglePieces(from, to, {shape.width, shape.height}, {world.cols(), world.rows()}))
            plan.pieces.push_back({at, world.canPlaceBuilding(makeBuilding(tool.building, at.col, at.row))});
    } else {
        // A ground piece covers n by n squares.
        const int n = tileFootprint(tool.tile);
        for (const GridPoint at : rectanglePieces(from, to, {n, n}, {world.cols(), world.rows()}))
            plan.pieces.push_back({at, world.pieceFits(at.col, at.row, tool.tile)});
    }
    return plan;
}

void applyRectangle(World& world, const RectangleTool& tool, const RectanglePlan& plan) {
    if (plan.box.isEmpty()) return;
    if (tool.erases && tool.buildings) {
        // Buildings are removed by the box itself, not by plan.buildings.
        world.removeBuildingsOver(plan.box.left, plan.box.top, plan.box.width(), plan.box.height());
        return;
    }
    if (tool.buildings) {
        // Side by side, they never stand on one another: each fits as planned.
        for (const PlannedPiece& piece : plan.pieces)
            if (piece.fits) world.placeBuilding(tool.building, piece.at.col, piece.at.row);
        return;
    }
    std::vector<GridPoint> squares;
    squares.reserve(plan.pieces.size());
    for (const PlannedPiece& piece : plan.pieces)
        if (piece.fits) squares.push_back(piece.at);
    // Each erase piece is marked as fitting, so every origin found is set to Empty in one call.
    if (tool.erases)
        world.placeTiles(squares, TileType::Empty, 0.0f);
    else
        world.placeTiles(squares, tool.tile, tool.rotation);
}

bool TownBlock::empty() const {
    // A building of type None does not count as held.
    for (const Building& building : town.buildings())
        if (building.type != BuildingType::None) return false;
    for (const Cell& cell : town.grid())
        if (cell.type != TileType::Empty) return false;
    return true;
}

std::vector<GridPoint> blockPiecesByPicture(const TownBlock& block) {
    std::vector<std::pair<int32_t, GridPoint>> keyed;
    for (int32_t row = 0; row < block.town.rows(); ++row) {
        for (int32_t col = 0; col < block.town.cols(); ++col) {
            const Cell origin = block.town.cellAt(col, row);
            // Only origin squares are taken, so a piece of several squares is listed once.
            if (!origin.isOrigin || origin.type == TileType::Empty) continue;
            keyed.push_back({tilePictureKey(origin.type, tilePictureFor(origin).variant), {col, row}});
        }
    }
    // stable_sort keeps each picture's group in the row order it was gathered in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<GridPoint> pieces;
    pieces.reserve(keyed.size());
    for (const auto& [key, at] : keyed) pieces.push_back(at);
    return pieces;
}

std::string blockText(const TownBlock& block) { return worldFileText(block.town); }

std::optional<TownBlock> blockFromText(std::string_view text, int32_t gridRows, int32_t gridCols) {
    // Running out of memory is a text that cannot be pasted like any other.
    try {
        // The size bound is the largest world file of the target town, checked before any parsing.
        if (gridRows <= 0 || gridCols <= 0 || text.size() > maxWorldFileBytes(gridRows, gridCols)) return {};
        if (!looksLikeAnObject(text)) return {};
        int32_t rows = 0, cols = 0;
        if (!readWorldFileSize(text, rows, cols) || rows < 1 || cols < 1) return {};
        // Nothing beyond the town could land on it; the text's length was bounded by the town's above,
        // however small the block it gives.
        TownBlock block{World(std::min(rows, gridRows), std::min(cols, gridCols))};
        // Loading into the clipped town keeps only what lands on it; a block left with nothing in
        // it is refused.
        if (!loadWorldFromText(block.town, text) || block.empty()) return {};
        return block;
    } catch (...) {
        return {};
    }
}
