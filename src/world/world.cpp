#include "world/world.h"

#include <algorithm>

World::World(int32_t rows, int32_t cols)
    : rows(rows), cols(cols), grid(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)) {}

Cell World::cellAt(int32_t col, int32_t row) const {
    return inGrid(col, row) ? cell(col, row) : Cell{};
}

void World::setCellRaw(int32_t col, int32_t row, TileType type, float rotation) {
    if (!inGrid(col, row)) return;
    Cell& target = cell(col, row);
    target.type = type;
    target.rotation = rotation;
    markChanged(col, row, 1, 1);
}

void World::placeTile(int32_t col, int32_t row, TileType type, float rotation) {
    const int n = tileFootprint(type);
    // 64-bit sums: a column near the largest int must be refused, not wrap around.
    if (col < 0 || row < 0 || int64_t{col} + n > cols || int64_t{row} + n > rows) return;
    if (type == TileType::Empty) {
        clearPieceAt(col, row);
        refreshChangedConnections();
        return;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) clearPieceAt(col + j, row + i);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            Cell& target = cell(col + j, row + i);
            target.type = type;
            target.rotation = rotation;
            target.mask = 0;
            target.isOrigin = i == 0 && j == 0;
            target.originDx = static_cast<int8_t>(-j);
            target.originDy = static_cast<int8_t>(-i);
        }
    }
    markChanged(col, row, n, n);
    refreshChangedConnections();
}

void World::clearPieceAt(int32_t col, int32_t row) {
    if (!inGrid(col, row)) return;
    const Cell& square = cell(col, row);
    if (square.type == TileType::Empty) return;
    const int32_t originCol = square.isOrigin ? col : col + square.originDx;
    const int32_t originRow = square.isOrigin ? row : row + square.originDy;
    if (!inGrid(originCol, originRow)) return;
    const int n = tileFootprint(cell(originCol, originRow).type);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            if (inGrid(originCol + j, originRow + i)) cell(originCol + j, originRow + i) = Cell{};
    markChanged(originCol, originRow, n, n);
}

void World::refreshConnections() {
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t col = 0; col < cols; ++col) {
            Cell& square = cell(col, row);
            if (square.isOrigin && square.type != TileType::Empty) square.mask = computeConnectionMask(col, row);
        }
    }
    forgetChanges();
}

void World::forgetChanges() {
    changedMinCol = changedMinRow = std::numeric_limits<int32_t>::max();
    changedMaxCol = changedMaxRow = std::numeric_limits<int32_t>::min();
}

void World::markChanged(int32_t col, int32_t row, int32_t width, int32_t height) {
    changedMinCol = std::min(changedMinCol, col);
    changedMinRow = std::min(changedMinRow, row);
    changedMaxCol = std::max(changedMaxCol, col + width - 1);
    changedMaxRow = std::max(changedMaxRow, row + height - 1);
}

void World::refreshChangedConnections() {
    if (changedMinCol > changedMaxCol) return;
    // A road origin looks at the squares one beyond its 2 x 2 block, so a changed square (x, y) can
    // change the masks of origins from (x - 2, y - 2) to (x + 1, y + 1); other origins look at less.
    const int32_t fromCol = std::max(changedMinCol - 2, 0);
    const int32_t fromRow = std::max(changedMinRow - 2, 0);
    const int32_t toCol = std::min(changedMaxCol + 1, cols - 1);
    const int32_t toRow = std::min(changedMaxRow + 1, rows - 1);
    for (int32_t row = fromRow; row <= toRow; ++row) {
        for (int32_t col = fromCol; col <= toCol; ++col) {
            Cell& square = cell(col, row);
            if (square.isOrigin && square.type != TileType::Empty) square.mask = computeConnectionMask(col, row);
        }
    }
    forgetChanges();
}

uint8_t World::computeConnectionMask(int32_t col, int32_t row) const {
    if (!inGrid(col, row)) return 0;
    const Cell& origin = cell(col, row);
    const TileType kind = origin.type;
    if (kind == TileType::Empty || kind == TileType::Path || kind == TileType::Track ||
        kind == TileType::TrackCorner)
        return 0;
    if (!origin.isOrigin) return 0;

    const int n = tileFootprint(kind);
    const auto joins = [&](int32_t c, int32_t r) { return inGrid(c, r) && tilesConnect(kind, cell(c, r).type); };
    uint8_t mask = 0;
    for (int k = 0; k < n; ++k) {
        if (joins(col + k, row - 1)) mask |= North;
        if (joins(col + k, row + n)) mask |= South;
        if (joins(col - 1, row + k)) mask |= West;
        if (joins(col + n, row + k)) mask |= East;
    }
    return mask;
}

void World::clear() {
    for (Cell& square : grid) square = Cell{};
    buildings.clear();
    // No piece is left, so no mask is out of date.
    forgetChanges();
}
