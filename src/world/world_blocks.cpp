#include "world/world.h"

namespace {
// A block's squares on a grid, first to last inclusive; empty when last < first.
struct SquareRun {
    int32_t first = 0;
    int32_t last = -1;
};

// The part of a run of `length` squares from `start` that lies on a line of `size` squares, in 64 bits
// so that a run near the largest int is cut instead of wrapping around.
SquareRun onGrid(int32_t start, int32_t length, int32_t size) {
    const int64_t first = std::max<int64_t>(start, 0);
    const int64_t last = std::min<int64_t>(int64_t{start} + length - 1, int64_t{size} - 1);
    if (length <= 0 || last < first) return {};
    return {static_cast<int32_t>(first), static_cast<int32_t>(last)};
}

bool within(int32_t value, const SquareRun& run) { return value >= run.first && value <= run.last; }

// A square's place shifted by an offset, when the sum is a 32-bit number.
bool shifted(int32_t value, int32_t by, int32_t& out) {
    const int64_t sum = int64_t{value} + by;
    if (sum < std::numeric_limits<int32_t>::min() || sum > std::numeric_limits<int32_t>::max()) return false;
    out = static_cast<int32_t>(sum);
    return true;
}
}  // namespace

template <class Picks>
bool World::removeBuildingsWhere(Picks picks) {
    // From the back, so that each removal recorded for undo names the index the list had then, and a
    // town losing all its buildings moves none of the others.
    bool removed = false;
    for (std::size_t index = buildings_.size(); index-- > 0;) {
        if (!picks(buildings_[index])) continue;
        eraseBuilding(index);
        removed = true;
    }
    return removed;
}

World World::copyBlock(int32_t col, int32_t row, int32_t width, int32_t height) const {
    const SquareRun cols = onGrid(col, width, cols_);
    const SquareRun rows = onGrid(row, height, rows_);
    if (cols.last < cols.first || rows.last < rows.first) return World(0, 0);

    // The block grows to hold whole every piece and building that starts in it.
    int32_t blockCols = cols.last - cols.first + 1;
    int32_t blockRows = rows.last - rows.first + 1;
    for (int32_t y = rows.first; y <= rows.last; ++y) {
        for (int32_t x = cols.first; x <= cols.last; ++x) {
            const Cell& square = cell(x, y);
            if (!square.isOrigin || square.type == TileType::Empty) continue;
            const int n = tileFootprint(square.type);
            blockCols = std::max(blockCols, x - cols.first + n);
            blockRows = std::max(blockRows, y - rows.first + n);
        }
    }
    const auto taken = [&](const Building& building) {
        return building.type != BuildingType::None && within(building.x, cols) && within(building.y, rows);
    };
    for (const Building& building : buildings_) {
        if (!taken(building)) continue;
        blockCols = std::max(blockCols, building.x - cols.first + building.width);
        blockRows = std::max(blockRows, building.y - rows.first + building.height);
    }

    World block(blockRows, blockCols);
    // Each square of a piece that starts in the block is copied as it is: the pieces of a town are
    // whole and apart, and keep their shape wherever their origins go.
    for (int32_t y = rows.first; y <= rows.last + 2 && y < rows_; ++y) {
        for (int32_t x = cols.first; x <= cols.last + 2 && x < cols_; ++x) {
            const Cell& square = cell(x, y);
            const bool startsInBlock = within(x + square.originDx, cols) && within(y + square.originDy, rows);
            if (square.type == TileType::Empty || !startsInBlock) continue;
            block.grid_[block.indexOf(x - cols.first, y - rows.first)] = square;
            block.networkStale_ |= square.type == TileType::Path;
        }
    }
    // Within the block, roads join what the block holds; a paste joins them to the town it lands in.
    block.refreshConnections();
    for (const Building& building : buildings_)
        if (taken(building)) block.placeBuilding(building.type, building.x - cols.first, building.y - rows.first);
    return block;
}

void World::pasteBlock(const World& block, int32_t col, int32_t row) {
    Batch batch(*this);
    for (int32_t y = 0; y < block.rows_; ++y) {
        for (int32_t x = 0; x < block.cols_; ++x) {
            const Cell& piece = block.cell(x, y);
            int32_t toCol = 0, toRow = 0;
            if (!piece.isOrigin || piece.type == TileType::Empty || !shifted(x, col, toCol) || !shifted(y, row, toRow))
                continue;
            placeTile(toCol, toRow, piece.type, piece.rotation);
        }
    }
    for (const Building& building : block.buildings_) {
        int32_t toCol = 0, toRow = 0;
        if (building.type == BuildingType::None || !shifted(building.x, col, toCol) || !shifted(building.y, row, toRow))
            continue;
        placeBuilding(building.type, toCol, toRow);
    }
}

void World::eraseBlock(int32_t col, int32_t row, int32_t width, int32_t height) {
    const SquareRun cols = onGrid(col, width, cols_);
    const SquareRun rows = onGrid(row, height, rows_);
    if (cols.last < cols.first || rows.last < rows.first) return;
    bool changed = false;
    for (int32_t y = rows.first; y <= rows.last; ++y) {
        for (int32_t x = cols.first; x <= cols.last; ++x) {
            const Cell& square = cell(x, y);
            if (square.isOrigin && square.type != TileType::Empty) changed |= clearPiece(x, y);
        }
    }
    // The masks around the whole block, once.
    changed |= refreshChangedConnections();
    changed |= removeBuildingsWhere(
        [&](const Building& building) { return within(building.x, cols) && within(building.y, rows); });
    if (changed) revision_.advance();
    settleNetwork();
}

void World::removeBuildingsOver(int32_t col, int32_t row, int32_t width, int32_t height) {
    const SquareRun cols = onGrid(col, width, cols_);
    const SquareRun rows = onGrid(row, height, rows_);
    if (cols.last < cols.first || rows.last < rows.first) return;
    const auto overlaps = [](int32_t start, int32_t length, const SquareRun& run) {
        return start <= run.last && int64_t{start} + length - 1 >= run.first;
    };
    if (removeBuildingsWhere([&](const Building& building) {
            return overlaps(building.x, building.width, cols) && overlaps(building.y, building.height, rows);
        }))
        revision_.advance();
}
