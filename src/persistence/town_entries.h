#pragma once

// The entries of a world file on their way into the town, whichever reader found them, and the notes
// a report keeps of them; defined in town_entries.cpp.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/world_file.h"
#include "world/world.h"

// Why a reader stopped: what could not be read, and where in the text (the start of the entry), or
// NoPlace when it is about the whole text.
struct ReadProblem {
    static constexpr std::size_t NoPlace = std::numeric_limits<std::size_t>::max();
    std::string what;
    std::size_t pos = NoPlace;
};

// What a load learns of each entry, for a report: where it stands and, when the load leaves it out,
// why. Kept only when a report is asked for, so that a plain load does no more than it must.
class EntryNotes {
public:
    EntryNotes(std::string_view text, const World& town);

    // The line of a position of the text, counted from 1. Quick for positions that grow from one call
    // to the next, as the entries of a file do.
    std::size_t lineOf(std::size_t pos);

    // A tile entry written into the town, or left out for lying outside the grid. An earlier entry for
    // the same square is replaced.
    void tile(std::size_t pos, int32_t col, int32_t row, int32_t kind, const World& town);
    // The squares that putting the pieces together freed: the entry that wrote each last goes too.
    void freed(const std::vector<FreedSquare>& squares, const World& town);
    // A building entry, placed or not; one that was not did not fit in the grid or stood on another.
    void building(std::size_t pos, int32_t col, int32_t row, int32_t kind, bool placed, const World& town);
    // An entry that neither list holds, so that nothing reads it.
    void unread(std::size_t pos);

    // Every entry left out, in the order of the text.
    void fill(WorldFileReport& report);

private:
    static constexpr std::size_t NoEntry = std::numeric_limits<std::size_t>::max();

    struct Entry {
        std::size_t pos = 0;
        std::size_t line = 0;
        std::string what;
        std::string why;  // empty while the entry is in the town
    };

    std::size_t add(std::size_t pos, std::string what);
    static std::string whyFreed(const FreedSquare& square, const World& town);

    std::string_view text_;
    std::size_t counted_ = 0;
    std::size_t line_ = 1;
    std::vector<Entry> entries_;
    std::vector<std::size_t> squareEntry_;  // for each square, the entry that wrote it last
};

// The entries a reader found, each with where it starts in the text.
struct TileEntry {
    std::size_t pos = 0;
    int32_t col = 0, row = 0, kind = 0;
    float rotation = 0.0f;
};
struct BuildingEntry {
    std::size_t pos = 0;
    int32_t col = 0, row = 0, kind = 0;
};
struct TownEntries {
    std::vector<TileEntry> tiles;          // in the order they go into the town
    std::vector<BuildingEntry> buildings;  // likewise
    std::vector<std::size_t> unread;       // entries found outside both lists (damaged text only)
};

// Writes the entries into an empty town: each tile with setCellRaw, then each building with
// placeBuilding, noting each when notes are kept.
void writeEntries(const TownEntries& entries, World& town, EntryNotes* notes);
