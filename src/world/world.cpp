/*
 * Keeps the town's ground grid whole as it is edited. Placing, clearing and reassembling pieces
 * write squares through setSquare, which records undo state and flags changes to path squares.
 * markChanged grows a changed box that refreshChangedConnections turns into updated road masks.
 * Each public operation ends the same way: masks refreshed, the revision advanced only if
 * something changed, then settleNetwork, which a Batch can hold back. beginChange and endChange
 * bracket edits into a TownChange that applyChange replays forward or backward.
 */
#include "world/world.h"

#include <bit>

namespace {
// Equal to the bit: a rotation of -0 is written to the world file as "-0", so it differs from 0 here.
bool identical(const Cell& a, const Cell& b) {
    return a == b && std::bit_cast<uint32_t>(a.rotation) == std::bit_cast<uint32_t>(b.rotation);
}

// Bit comparison: 0 and -0 differ, and a NaN equals a NaN with the same bits, which float == would
// never allow.
bool sameRotation(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
}  // namespace

World::World(int32_t rows, int32_t cols)
    : rows_(rows),
      cols_(cols),
      grid_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)),
      buildingSquares_(grid_.size()) {
    // Builds the network for the all-default grid, so pathNetwork() is usable before any edit.
    rebuildPathNetwork();
}

// For example, a road (n = 2) at col 9 in a 10-column grid needs 9 + 2 <= 10, which fails.
bool World::pieceFits(int32_t col, int32_t row, TileType type) const {
    const int n = tileFootprint(type);
    // 64-bit sums: a column near the largest int must be refused, not wrap around.
    return col >= 0 && row >= 0 && int64_t{col} + n <= cols_ && int64_t{row} + n <= rows_;
}

Cell World::cellAt(int32_t col, int32_t row) const {
    return inGrid(col, row) ? cell(col, row) : Cell{};
}

void World::setCellRaw(int32_t col, int32_t row, TileType type, float rotation) {
    if (!inGrid(col, row)) return;
    Cell written = cell(col, row);
    // An unchanged write returns before the revision moves. A rotation of -0 written over 0 does
    // count as a change.
    if (written.type == type && sameRotation(written.rotation, rotation)) return;
    written.type = type;
    written.rotation = rotation;
    setSquare(indexOf(col, row), written);
    // Masks are not recomputed here, but the square joins the changed box, so the next operation
    // that refreshes changed connections also covers it.
    markChanged(col, row, 1, 1);
    revision_.advance();
    settleNetwork();
}

void World::placeTile(int32_t col, int32_t row, TileType type, float rotation) {
    // Refused before any write, so a piece that does not fit leaves squares, masks and revision as
    // they were.
    if (!pieceFits(col, row, type)) return;
    bool changed = false;
    if (type == TileType::Empty) {
        // Empty clears the whole piece covering the square, even when that piece's origin lies
        // elsewhere.
        changed = clearPiece(col, row);
    } else if (!holdsPiece(col, row, type, rotation)) {
        const int n = tileFootprint(type);
        // Each square of the new footprint clears whatever piece covers it, so every overlapped
        // piece goes whole. For example, a road at (4,4) over a track corner with origin (3,3)
        // clears all nine of the corner's squares.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) clearPiece(col + j, row + i);
        writePiece(col, row, type, rotation);
        changed = true;
    }
    // A mask change alone also moves the revision, since a road's picture follows its mask.
    changed |= refreshChangedConnections();
    if (changed) revision_.advance();
    settleNetwork();
}

void World::placeTiles(const std::vector<GridPoint>& squares, TileType type, float rotation) {
    // The batch holds settleNetwork back until the loop ends, so a stroke across many squares
    // rebuilds the network at most once. Each placeTile still refreshes masks and may advance the
    // revision.
    Batch batch(*this);
    for (const GridPoint& square : squares) placeTile(square.col, square.row, type, rotation);
}

bool World::holdsPiece(int32_t col, int32_t row, TileType type, float rotation) const {
    const int n = tileFootprint(type);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const Cell& square = cell(col + j, row + i);
            // The mask is not compared. In a road at (4,4), square (5,5) must have isOrigin false
            // and offsets -1, -1.
            if (square.type != type || !sameRotation(square.rotation, rotation) ||
                square.isOrigin != (i == 0 && j == 0) || square.originDx != -j || square.originDy != -i)
                return false;
        }
    }
    return true;
}

bool World::writePiece(int32_t col, int32_t row, TileType type, float rotation) {
    const int n = tileFootprint(type);
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            Cell square;
            square.type = type;
            square.rotation = rotation;
            square.isOrigin = i == 0 && j == 0;
            // The offsets are negative, so adding them to a square's position gives its origin.
            // Footprints of at most 3 keep them within int8_t.
            square.originDx = static_cast<int8_t>(-j);
            square.originDy = static_cast<int8_t>(-i);
            // Identical squares are skipped, so the return value reports only real writes.
            if (identical(cell(col + j, row + i), square)) continue;
            setSquare(indexOf(col + j, row + i), square);
            changed = true;
        }
    }
    // The whole footprint is marked even when nothing was written, which only widens the next mask
    // refresh.
    markChanged(col, row, n, n);
    return changed;
}

void World::clearPieceAt(int32_t col, int32_t row) {
    // The masks around the piece follow from what is around them: a road beside it loses a side.
    bool changed = clearPiece(col, row);
    // The refresh covers the changed box grown by a road's reach, so a neighbouring road drops its
    // side facing the cleared piece.
    changed |= refreshChangedConnections();
    if (changed) revision_.advance();
    settleNetwork();
}

bool World::clearPiece(int32_t col, int32_t row) {
    if (!inGrid(col, row)) return false;
    const Cell& square = cell(col, row);
    if (square.type == TileType::Empty) return false;
    // A non-origin square finds its origin through its offsets; for example, (5,5) with offsets
    // -1, -1 leads to (4,4).
    const int32_t originCol = square.isOrigin ? col : col + square.originDx;
    const int32_t originRow = square.isOrigin ? row : row + square.originDy;
    // Offsets that lead off the grid clear nothing.
    if (!inGrid(originCol, originRow)) return false;
    // The whole block from the origin is reset, whatever its squares hold.
    const int n = tileFootprint(cell(originCol, originRow).type);
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // Squares past the grid's edge are skipped, so only the part of the block on the grid
            // is reset.
            if (!inGrid(originCol + j, originRow + i)) continue;
            if (identical(cell(originCol + j, originRow + i), Cell{})) continue;
            setSquare(indexOf(originCol + j, originRow + i), Cell{});
            changed = true;
        }
    }
    markChanged(originCol, originRow, n, n);
    return changed;
}

void World::assemblePieces(std::vector<FreedSquare>* freed) {
    // A piece's squares all come after its top-left square in this order, so a square that starts
    // no piece can be freed at once: no later piece could have taken it.
    std::vector<bool> taken(grid_.size());
    bool changed = false;
    for (int32_t row = 0; row < rows_; ++row) {
        for (int32_t col = 0; col < cols_; ++col) {
            // A square claimed by an earlier origin was already written as part of that piece.
            if (taken[indexOf(col, row)]) continue;
            const Cell& square = cell(col, row);
            const TileType kind = square.type;
            const float rotation = square.rotation;
            const int n = tileFootprint(kind);
            // Empty never starts a piece, so an Empty square with leftover fields is freed below.
            bool whole = kind != TileType::Empty && pieceFits(col, row, kind);
            for (int i = 0; whole && i < n; ++i) {
                for (int j = 0; whole && j < n; ++j) {
                    // 0 and -0 count as one rotation here; the piece keeps its origin's.
                    const Cell& other = cell(col + j, row + i);
                    // A taken square stops the piece, which is how a later overlapping piece is
                    // dropped rather than moved.
                    whole = !taken[indexOf(col + j, row + i)] && other.type == kind && other.rotation == rotation;
                }
            }
            if (!whole) {
                // A square that is already the default cell is neither reported nor written.
                if (identical(square, Cell{})) continue;
                // whyNotWhole runs before the reset, since it reads the square's kind.
                if (freed != nullptr) freed->push_back(whyNotWhole(col, row, taken));
                setSquare(indexOf(col, row), Cell{});
                changed = true;
                continue;
            }
            changed |= writePiece(col, row, kind, rotation);
            // The squares are claimed after writing, so the rest of the walk skips them.
            for (int i = 0; i < n; ++i)
                for (int j = 0; j < n; ++j) taken[indexOf(col + j, row + i)] = true;
        }
    }
    // Only the revision follows the writes here; masks keep whatever they held.
    if (changed) revision_.advance();
    settleNetwork();
}

FreedSquare World::whyNotWhole(int32_t col, int32_t row, const std::vector<bool>& taken) const {
    // Incomplete is the default: the kind is set, the piece fits and no square is taken, so some
    // square must hold another kind or rotation.
    FreedSquare square{col, row, FreedSquare::Reason::Incomplete, {}};
    const TileType kind = cell(col, row).type;
    if (kind == TileType::Empty) {
        square.reason = FreedSquare::Reason::NoPiece;
        return square;
    }
    if (!pieceFits(col, row, kind)) {
        square.reason = FreedSquare::Reason::PastEdge;
        return square;
    }
    const int n = tileFootprint(kind);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            // The first taken square, in row order within the piece, names the piece that
            // overlaps.
            if (!taken[indexOf(col + j, row + i)]) continue;
            const Cell& other = cell(col + j, row + i);
            square.reason = FreedSquare::Reason::Overlaps;
            // The taken square's offsets lead to the origin of the piece that took it; for
            // example, taken (3,2) with offsets -1, 0 gives (2,2).
            square.overlapped = {col + j + other.originDx, row + i + other.originDy};
            return square;
        }
    }
    return square;
}

void World::refreshConnections() {
    const bool changed = refreshConnectionsIn(0, 0, cols_ - 1, rows_ - 1);
    // After a full refresh no mask can be out of date, so the changed box is emptied.
    forgetChanges();
    if (changed) revision_.advance();
    settleNetwork();
}

void World::forgetChanges() {
    // Min above max marks the box as empty, so the first markChanged sets both ends.
    changedMinCol = changedMinRow = std::numeric_limits<int32_t>::max();
    changedMaxCol = changedMaxRow = std::numeric_limits<int32_t>::min();
}

void World::markChanged(int32_t col, int32_t row, int32_t width, int32_t height) {
    changedMinCol = std::min(changedMinCol, col);
    changedMinRow = std::min(changedMinRow, row);
    // col + width - 1 is the last column touched; a road at (4,4) marks columns 4 and 5.
    changedMaxCol = std::max(changedMaxCol, col + width - 1);
    changedMaxRow = std::max(changedMaxRow, row + height - 1);
}

bool World::refreshChangedConnections() {
    // An empty box means nothing was written since the last refresh.
    if (changedMinCol > changedMaxCol) return false;
    // A road origin looks at the squares one beyond its 2 x 2 block, so a changed square (x, y) can
    // change the masks of origins from (x - 2, y - 2) to (x + 1, y + 1); other origins look at less.
    const bool changed = refreshConnectionsIn(std::max(changedMinCol - 2, 0), std::max(changedMinRow - 2, 0),
                                              std::min(changedMaxCol + 1, cols_ - 1),
                                              std::min(changedMaxRow + 1, rows_ - 1));
    // The box is emptied only after the refresh, so the next operation starts from nothing.
    forgetChanges();
    return changed;
}

bool World::refreshConnectionsIn(int32_t fromCol, int32_t fromRow, int32_t toCol, int32_t toRow) {
    bool changed = false;
    for (int32_t row = fromRow; row <= toRow; ++row) {
        for (int32_t col = fromCol; col <= toCol; ++col) {
            Cell& square = cell(col, row);
            // Origins of every kind are visited; non-road origins get 0, which resets any mask
            // they held.
            if (!square.isOrigin || square.type == TileType::Empty) continue;
            const uint8_t mask = computeConnectionMask(col, row);
            changed |= mask != square.mask;
            square.mask = mask;
        }
    }
    return changed;
}

uint8_t World::computeConnectionMask(int32_t col, int32_t row) const {
    if (!inGrid(col, row)) return 0;
    const Cell& origin = cell(col, row);
    const TileType kind = origin.type;
    // Only Road and integers outside the enum get a mask. An unknown kind has footprint 1 and
    // joins only squares of its own integer.
    if (kind == TileType::Empty || kind == TileType::Path || kind == TileType::Track ||
        kind == TileType::TrackCorner)
        return 0;
    // A square inside a block would measure the wrong edges, so only origins answer.
    if (!origin.isOrigin) return 0;

    const int n = tileFootprint(kind);
    // Squares off the grid never join, so a road on the edge has no side facing it.
    const auto joins = [&](int32_t c, int32_t r) { return inGrid(c, r) && tilesConnect(kind, cell(c, r).type); };
    uint8_t mask = 0;
    // Each side checks n squares along its edge, and any one that joins sets the bit. For example,
    // a road at (4,4) looks north at (4,3) and (5,3) and south at (4,6) and (5,6).
    for (int k = 0; k < n; ++k) {
        if (joins(col + k, row - 1)) mask |= North;
        if (joins(col + k, row + n)) mask |= South;
        if (joins(col - 1, row + k)) mask |= West;
        if (joins(col + n, row + k)) mask |= East;
    }
    return mask;
}

void World::clear() {
    // Buildings alone count as a change, even when the grid is already empty.
    bool changed = !buildings_.empty();
    for (std::size_t index = 0; index < grid_.size(); ++index) {
        if (identical(grid_[index], Cell{})) continue;
        setSquare(index, Cell{});
        changed = true;
    }
    while (!buildings_.empty()) eraseBuilding(buildings_.size() - 1);
    // No piece is left, so no mask is out of date.
    forgetChanges();
    if (changed) revision_.advance();
    settleNetwork();
}

void World::swapTown(World& other) {
    if (recording_) {
        // While recording, each differing square is written onto itself only to keep its before
        // value. endChange later reads the swapped-in grid as after.
        for (std::size_t index = 0; index < grid_.size(); ++index)
            if (!identical(grid_[index], other.grid_[index])) setSquare(index, grid_[index]);
        // The same buildings swapped in (a load of the town shown) are no change.
        if (buildings_ != other.buildings_) {
            // Old buildings are recorded as removed, last first, then new ones as added, first
            // first, so replaying in order empties the list and refills it.
            for (std::size_t index = buildings_.size(); index-- > 0;) recordBuilding(false, index, buildings_[index]);
            for (std::size_t index = 0; index < other.buildings_.size(); ++index)
                recordBuilding(true, index, other.buildings_[index]);
        }
    }
    // rows_ and cols_ are not exchanged, which is why the other World must be the same size.
    grid_.swap(other.grid_);
    buildings_.swap(other.buildings_);
    pathNetwork_.nodes.swap(other.pathNetwork_.nodes);
    pathNetwork_.nodeAtCell.swap(other.pathNetwork_.nodeAtCell);
    std::swap(pathNetwork_.cols, other.pathNetwork_.cols);
    // The stale flag and the changed box describe their grids, so they move with them.
    std::swap(networkStale_, other.networkStale_);
    buildingSquares_.swap(other.buildingSquares_);
    std::swap(changedMinCol, other.changedMinCol);
    std::swap(changedMinRow, other.changedMinRow);
    std::swap(changedMaxCol, other.changedMaxCol);
    std::swap(changedMaxRow, other.changedMaxRow);
    // Both revisions move unconditionally, since each World now holds another town's contents.
    revision_.advance();
    other.revision_.advance();
    settleNetwork();
    other.settleNetwork();
}

void World::setSquare(std::size_t index, const Cell& value) {
    // Only becoming or ceasing to be a path square flags the network; other kind changes leave it
    // as built.
    networkStale_ |= (grid_[index].type == TileType::Path) != (value.type == TileType::Path);
    // The stamp keeps only the square's first before value in a change; after is filled in by
    // endChange.
    if (recording_ && recordedIn_[index] != changeSerial_) {
        recordedIn_[index] = changeSerial_;
        pending_.squares.push_back(SquareChange{static_cast<uint32_t>(index), grid_[index], Cell{}});
    }
    grid_[index] = value;
}

void World::beginChange() {
    // A second call while a change is open does nothing, so the open change simply goes on.
    if (recording_) return;
    // Sized on first use, and again whenever the grid's size differs.
    if (recordedIn_.size() != grid_.size()) recordedIn_.assign(grid_.size(), 0);
    // Serials tell this change's squares from those kept by earlier ones; on wrapping round, start afresh.
    if (++changeSerial_ == 0) {
        std::fill(recordedIn_.begin(), recordedIn_.end(), 0u);
        changeSerial_ = 1;
    }
    recording_ = true;
}

TownChange World::endChange() {
    recording_ = false;
    TownChange change = std::move(pending_);
    pending_ = TownChange{};
    // A square the change put back as it was is no change.
    std::vector<SquareChange> changed;
    changed.reserve(change.squares.size());
    for (SquareChange& square : change.squares) {
        // after is read at the end, so a square written and then put back drops out; a path placed
        // and erased within one change leaves no record.
        square.after = grid_[square.index];
        if (!identical(square.before, square.after)) changed.push_back(square);
    }
    change.squares = std::move(changed);
    // Building steps are kept as recorded, even when they cancel out; only spare capacity is
    // released, which bytes() counts.
    change.buildings.shrink_to_fit();
    return change;
}

void World::undoChange(const TownChange& change) { applyChange(change, false); }

void World::redoChange(const TownChange& change) { applyChange(change, true); }

void World::applyChange(const TownChange& change, bool forward) {
    for (const SquareChange& square : change.squares) {
        // This goes through setSquare, so replaying inside an open change is itself recorded.
        setSquare(square.index, forward ? square.after : square.before);
        // The index converts back to a position: index 23 in a 10-column grid is (3, 2).
        markChanged(static_cast<int32_t>(square.index % static_cast<uint32_t>(cols_)),
                    static_cast<int32_t>(square.index / static_cast<uint32_t>(cols_)), 1, 1);
    }
    // Building list steps are taken in order, and taken back in reverse order.
    const std::size_t steps = change.buildings.size();
    for (std::size_t step = 0; step < steps; ++step) {
        const BuildingChange& building = change.buildings[forward ? step : steps - 1 - step];
        // Forward, an added building is inserted and a removed one erased; backward the roles
        // swap, at the same recorded index.
        if (building.added == forward)
            insertBuilding(building.index, building.building);
        else
            eraseBuilding(building.index);
    }
    // Masks are a function of the kinds around them: recomputed around every square put back.
    refreshChangedConnections();
    // Any non-empty record moves the revision, even when the mask refresh found nothing new.
    if (!change.empty()) revision_.advance();
    settleNetwork();
}

bool World::sameTown(const World& other) const {
    // The building lists must match in order as well as content.
    if (rows_ != other.rows_ || cols_ != other.cols_ || buildings_ != other.buildings_) return false;
    for (std::size_t index = 0; index < grid_.size(); ++index)
        if (!identical(grid_[index], other.grid_[index])) return false;
    return true;
}
