/*
 * Writes the entries a reader found into the town and, when notes are kept, records each entry's
 * line and why the load dropped it. writeEntries writes the tiles, then the buildings, then notes
 * the unread entries. EntryNotes::tile remembers, for each square, the entry that last wrote it,
 * so that a later entry for that square, or freed() after the pieces are assembled, marks the
 * right entry as dropped. fill then sorts the entries by their place in the text and hands the
 * dropped ones to the report.
 */
#include "persistence/town_entries.h"

#include <algorithm>
#include <cstring>

namespace {

// The name of a tile or building kind as a report gives it; a number no kind has is given as such.
std::string kindName(const char* name, int32_t kind) {
    // "Unknown" from the name lookup means no kind has this number, so kind 99 is reported as
    // "kind 99".
    return std::strcmp(name, "Unknown") == 0 ? "kind " + std::to_string(kind) : std::string(name);
}

// Appended piece by piece: g++ 12 warns falsely (-Wrestrict) of "(" + std::to_string(...).
std::string at(int32_t col, int32_t row) {
    std::string text = "(";
    text += std::to_string(col);
    text += ", ";
    text += std::to_string(row);
    text += ")";
    return text;
}

std::string gridSize(const World& town) {
    return std::to_string(town.cols()) + " x " + std::to_string(town.rows()) + " squares";
}

}  // namespace

EntryNotes::EntryNotes(std::string_view text, const World& town) : text_(text), squareEntry_(town.grid().size(), NoEntry) {}

std::size_t EntryNotes::lineOf(std::size_t pos) {
    pos = std::min(pos, text_.size());
    if (pos < counted_) counted_ = 0, line_ = 1;
    line_ += static_cast<std::size_t>(std::count(text_.begin() + counted_, text_.begin() + pos, '\n'));
    counted_ = pos;
    return line_;
}

void EntryNotes::tile(std::size_t pos, int32_t col, int32_t row, int32_t kind, const World& town) {
    const std::size_t index = add(pos, kindName(tileTypeName(static_cast<TileType>(kind)), kind) + " square at " + at(col, row));
    if (!town.inGrid(col, row)) {
        entries_[index].why = "outside the grid of " + gridSize(town);
        return;
    }
    // The grid is checked just above, so the index is in range: with 20 columns, square (3, 2) is
    // index 43.
    std::size_t& last = squareEntry_[static_cast<std::size_t>(row) * town.cols() + col];
    // The earlier entry is dropped, and its reason names the line of the entry that replaced it.
    if (last != NoEntry)
        entries_[last].why = "replaced by the entry on line " + std::to_string(entries_[index].line) + " for the same square";
    last = index;
}

void EntryNotes::freed(const std::vector<FreedSquare>& squares, const World& town) {
    for (const FreedSquare& square : squares) {
        const std::size_t entry = squareEntry_[static_cast<std::size_t>(square.row) * town.cols() + square.col];
        // A freed square that no entry wrote has nothing to note.
        if (entry == NoEntry) continue;
        entries_[entry].why = whyFreed(square, town);
    }
}

void EntryNotes::building(std::size_t pos, int32_t col, int32_t row, int32_t kind, bool placed, const World& town) {
    const std::size_t index = add(pos, kindName(buildingTypeName(static_cast<BuildingType>(kind)), kind) + " at " + at(col, row));
    if (placed) return;
    entries_[index].why = "does not fit in the grid of " + gridSize(town);
    // The first building this one would overlap decides the reason, and the loop returns there.
    // Only when the building lies wholly inside the grid does the reason become the overlap;
    // otherwise "does not fit" stays.
    const Building wanted = makeBuilding(static_cast<BuildingType>(kind), col, row);
    for (const Building& other : town.buildings()) {
        if (other.type == BuildingType::None) continue;
        // The sums are taken in 64 bits so that coordinates near the int32_t limits cannot
        // overflow.
        const bool apart = int64_t{other.x} + other.width <= wanted.x || int64_t{wanted.x} + wanted.width <= other.x ||
                           int64_t{other.y} + other.height <= wanted.y || int64_t{wanted.y} + wanted.height <= other.y;
        if (apart) continue;
        // Inside the grid, a building is refused only for standing on another.
        if (wanted.x >= 0 && wanted.y >= 0 && int64_t{wanted.x} + wanted.width <= town.cols() &&
            int64_t{wanted.y} + wanted.height <= town.rows())
            entries_[index].why = "overlaps the " + std::string(buildingTypeName(other.type)) + " at " + at(other.x, other.y);
        return;
    }
}

void EntryNotes::unread(std::size_t pos) { entries_[add(pos, "entry")].why = "not in the \"tiles\" or \"buildings\" list"; }

void EntryNotes::fill(WorldFileReport& report) {
    // Tiles, buildings and unread entries are added in separate passes, so the text order has to
    // be restored; the stable sort keeps entries with equal positions in the order they were
    // added.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.pos < b.pos; });
    for (Entry& entry : entries_)
        if (!entry.why.empty()) report.dropped.push_back({entry.line, std::move(entry.what), std::move(entry.why)});
}

std::size_t EntryNotes::add(std::size_t pos, std::string what) {
    // The line is counted when the entry is added, so lineOf is called in adding order and
    // restarts whenever positions go back.
    entries_.push_back({pos, lineOf(pos), std::move(what), {}});
    return entries_.size() - 1;
}

std::string EntryNotes::whyFreed(const FreedSquare& square, const World& town) {
    switch (square.reason) {
    case FreedSquare::Reason::NoPiece: return "Empty places no piece";
    case FreedSquare::Reason::PastEdge: return "its piece would reach past the edge of the grid";
    case FreedSquare::Reason::Overlaps: {
        const Cell origin = town.cellAt(square.overlapped.col, square.overlapped.row);
        return "its piece would overlap the " + kindName(tileTypeName(origin.type), static_cast<int32_t>(origin.type)) +
               " piece at " + at(square.overlapped.col, square.overlapped.row);
    }
    // Incomplete leaves the switch and takes the return below, which also covers any value no case
    // names.
    case FreedSquare::Reason::Incomplete: break;
    }
    return "its piece is incomplete: a square of it is missing or holds another kind or rotation";
}

void writeEntries(const TownEntries& entries, World& town, EntryNotes* notes) {
    for (const TileEntry& tile : entries.tiles) {
        town.setCellRaw(tile.col, tile.row, static_cast<TileType>(tile.kind), tile.rotation);
        if (notes != nullptr) notes->tile(tile.pos, tile.col, tile.row, tile.kind, town);
    }
    for (const BuildingEntry& building : entries.buildings) {
        const bool placed = town.placeBuilding(static_cast<BuildingType>(building.kind), building.col, building.row);
        if (notes != nullptr) notes->building(building.pos, building.col, building.row, building.kind, placed, town);
    }
    // Unread entries change nothing in the town; they matter only to notes.
    if (notes == nullptr) return;
    for (const std::size_t pos : entries.unread) notes->unread(pos);
}
