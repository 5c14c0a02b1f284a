#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/safe_file.h"
#include "persistence/world_file.h"
#include "world/world.h"

namespace {

constexpr std::size_t NotFound = std::string_view::npos;

// The first occurrence of a key at or after a position. The answer is remembered: it stays the
// answer for every later position up to the occurrence itself, so entries that lack a key, or whose
// key lies far ahead, do not scan the same text again and a whole file is read in linear time.
class KeySearch {
public:
    // anchor: the index of a character of the key that is rare in world files; it is looked for first.
    KeySearch(std::string_view text, std::string_view key, std::size_t anchor)
        : text_(text), key_(key), anchor_(anchor) {}

    std::size_t next(std::size_t pos) {
        if (!searched_ || pos < from_ || pos > at_) {
            from_ = pos;
            at_ = find(pos);
            searched_ = true;
        }
        return at_;
    }

private:
    std::size_t find(std::size_t pos) const {
        if (pos > text_.size() || text_.size() - pos < key_.size()) return NotFound;
        const char* const begin = text_.data();
        // Where the anchor character of a key starting at the last possible position would lie, plus one.
        const char* const stop = begin + (text_.size() - key_.size()) + anchor_ + 1;
        const char* at = begin + pos + anchor_;
        while (at < stop) {
            const void* hit = std::memchr(at, key_[anchor_], static_cast<std::size_t>(stop - at));
            if (hit == nullptr) return NotFound;
            const char* const start = static_cast<const char*>(hit) - anchor_;
            if (std::memcmp(start, key_.data(), key_.size()) == 0) return static_cast<std::size_t>(start - begin);
            at = static_cast<const char*>(hit) + 1;
        }
        return NotFound;
    }

    std::string_view text_;
    std::string_view key_;
    std::size_t anchor_;
    bool searched_ = false;
    std::size_t from_ = 0;
    std::size_t at_ = NotFound;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

const char* skipSpace(const char* at, const char* end) {
    while (at < end && isSpace(*at)) ++at;
    return at;
}

// The integer after a key: white space, an optional sign, digits; whatever follows is not looked at
// (so 2.7 reads as 2). It must fit in 32 bits.
bool readInt(std::string_view text, std::size_t pos, int32_t& value) {
    const char* const end = text.data() + text.size();
    const char* at = skipSpace(text.data() + pos, end);
    // from_chars takes a minus sign but no plus sign; after a plus only digits may follow.
    if (at < end && *at == '+') {
        ++at;
        if (at == end || !isDigit(*at)) return false;
    }
    return std::from_chars(at, end, value).ec == std::errc{};
}

// The decimal number after "rotation": white space, an optional sign, digits with an optional point
// and fraction (one digit at least), an optional exponent. It must fit in a 32-bit float (from_chars
// refuses values too large for one, and non-zero values that would come out as zero).
bool readRotation(std::string_view text, std::size_t pos, float& value) {
    const char* const end = text.data() + text.size();
    const char* at = skipSpace(text.data() + pos, end);
    bool negative = false;
    if (at < end && (*at == '+' || *at == '-')) {
        negative = *at == '-';
        ++at;
    }
    const char* const number = at;
    std::size_t digits = 0;
    while (at < end && isDigit(*at)) ++at, ++digits;
    if (at < end && *at == '.') {
        ++at;
        while (at < end && isDigit(*at)) ++at, ++digits;
    }
    if (digits == 0) return false;
    if (at < end && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent < end && (*exponent == '+' || *exponent == '-')) ++exponent;
        if (exponent < end && isDigit(*exponent)) {
            while (exponent < end && isDigit(*exponent)) ++exponent;
            at = exponent;
        }
    }
    float magnitude = 0.0f;
    const auto result = std::from_chars(number, at, magnitude, std::chars_format::general);
    if (result.ec != std::errc{} || result.ptr != at) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// The name of a tile or building kind as a report gives it; a number no kind has is given as such.
std::string kindName(const char* name, int32_t kind) {
    return std::string(name) == "Unknown" ? "kind " + std::to_string(kind) : std::string(name);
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

// What the reading learns of each entry, for a report: where it stands and, when the load leaves it
// out, why. Kept only when a report is asked for, so that a plain load does no more than before.
class EntryNotes {
public:
    EntryNotes(std::string_view text, const World& town)
        : text_(text), squareEntry_(town.grid().size(), NoEntry) {}

    std::size_t lineOf(std::size_t pos) {
        if (pos < counted_) counted_ = 0, line_ = 1;
        line_ += static_cast<std::size_t>(std::count(text_.begin() + counted_, text_.begin() + pos, '\n'));
        counted_ = pos;
        return line_;
    }

    // A tile entry written into the town, or left out for lying outside the grid. An earlier entry for
    // the same square is replaced.
    void tile(std::size_t pos, int32_t col, int32_t row, int32_t kind, const World& town) {
        const std::size_t index = add(pos, kindName(tileTypeName(static_cast<TileType>(kind)), kind) + " square at " + at(col, row));
        if (!town.inGrid(col, row)) {
            entries_[index].why = "outside the grid of " + std::to_string(town.cols()) + " x " + std::to_string(town.rows()) + " squares";
            return;
        }
        std::size_t& last = squareEntry_[static_cast<std::size_t>(row) * town.cols() + col];
        if (last != NoEntry)
            entries_[last].why = "replaced by the entry on line " + std::to_string(entries_[index].line) + " for the same square";
        last = index;
    }

    // The squares that putting the pieces together freed: the entry that wrote each last goes too.
    void freed(const std::vector<FreedSquare>& squares, const World& town) {
        for (const FreedSquare& square : squares) {
            const std::size_t entry = squareEntry_[static_cast<std::size_t>(square.row) * town.cols() + square.col];
            if (entry == NoEntry) continue;
            entries_[entry].why = whyFreed(square, town);
        }
    }

    // A building entry, placed or not; one that was not did not fit in the grid or stood on another.
    void building(std::size_t pos, int32_t col, int32_t row, int32_t kind, bool placed, const World& town) {
        const std::size_t index = add(pos, kindName(buildingTypeName(static_cast<BuildingType>(kind)), kind) + " at " + at(col, row));
        if (placed) return;
        entries_[index].why = "does not fit in the grid of " + std::to_string(town.cols()) + " x " +
                              std::to_string(town.rows()) + " squares";
        const Building wanted = makeBuilding(static_cast<BuildingType>(kind), col, row);
        for (const Building& other : town.buildings()) {
            if (other.type == BuildingType::None) continue;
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

    // An entry that neither list holds, so that nothing reads it.
    void unread(std::size_t pos) { entries_[add(pos, "entry")].why = "not in the \"tiles\" or \"buildings\" list"; }

    void fill(WorldFileReport& report) {
        std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.pos < b.pos; });
        for (Entry& entry : entries_)
            if (!entry.why.empty()) report.dropped.push_back({entry.line, std::move(entry.what), std::move(entry.why)});
    }

private:
    static constexpr std::size_t NoEntry = std::numeric_limits<std::size_t>::max();

    struct Entry {
        std::size_t pos = 0;
        std::size_t line = 0;
        std::string what;
        std::string why;  // empty while the entry is in the town
    };

    std::size_t add(std::size_t pos, std::string what) {
        entries_.push_back({pos, lineOf(pos), std::move(what), {}});
        return entries_.size() - 1;
    }

    static std::string whyFreed(const FreedSquare& square, const World& town) {
        switch (square.reason) {
        case FreedSquare::Reason::NoPiece: return "Empty places no piece";
        case FreedSquare::Reason::PastEdge: return "its piece would reach past the edge of the grid";
        case FreedSquare::Reason::Overlaps: {
            const Cell origin = town.cellAt(square.overlapped.col, square.overlapped.row);
            return "its piece would overlap the " + kindName(tileTypeName(origin.type), static_cast<int32_t>(origin.type)) +
                   " piece at " + at(square.overlapped.col, square.overlapped.row);
        }
        case FreedSquare::Reason::Incomplete: break;
        }
        return "its piece is incomplete: a square of it is missing or holds another kind or rotation";
    }

    std::string_view text_;
    std::size_t counted_ = 0;
    std::size_t line_ = 1;
    std::vector<Entry> entries_;
    std::vector<std::size_t> squareEntry_;  // for each square, the entry that wrote it last
};

// Why reading stopped: what could not be read, and where.
struct ReadProblem {
    std::string what;
    std::size_t pos = 0;
};

// Finds the entries of a world file by the fixed texts of its keys and writes them into an empty
// World: each tile with setCellRaw, each building with placeBuilding. False when a number cannot be
// read or an entry has no "y" or "type" after it, with problem saying which. With notes given, each
// entry is noted as it is read.
bool readWorldText(std::string_view text, World& town, EntryNotes* notes, ReadProblem& problem) {
    const std::size_t tileKey = KeySearch(text, "\"tiles\":", 3).next(0);
    const std::size_t buildingKey = KeySearch(text, "\"buildings\":", 1).next(0);
    const std::size_t tileRangeEnd = buildingKey != NotFound ? buildingKey : text.size();

    KeySearch entries(text, "{\"x\":", 0);
    KeySearch rowKeys(text, "\"y\":", 1);
    KeySearch typeKeys(text, "\"type\":", 3);
    KeySearch entryEnds(text, "}", 0);
    KeySearch rotationKeys(text, "\"rotation\":", 1);

    // Several entries may find the same "y", "type" or "rotation" key (when theirs is missing): the
    // number after each key is read once, however much white space stands before it.
    struct IntAfterKey {
        std::size_t key = NotFound;
        bool ok = false;
        int32_t value = 0;
    } rowNumber, kindNumber;
    const auto readAfter = [&](IntAfterKey& last, std::size_t key, std::size_t keyLength, int32_t& value) {
        if (key == NotFound) return false;
        if (key != last.key) {
            last.key = key;
            last.ok = readInt(text, key + keyLength, last.value);
        }
        value = last.value;
        return last.ok;
    };
    // Column, row and kind of the entry that starts at entry; y and type may come in any order.
    const auto readEntry = [&](std::size_t entry, int32_t& col, int32_t& row, int32_t& kind) {
        problem.pos = entry;
        if (!readInt(text, entry + 5, col)) return problem.what = "the \"x\" of this entry cannot be read", false;
        if (!readAfter(rowNumber, rowKeys.next(entry), 4, row))
            return problem.what = "this entry has no \"y\" after it that can be read", false;
        if (!readAfter(kindNumber, typeKeys.next(entry), 7, kind))
            return problem.what = "this entry has no \"type\" after it that can be read", false;
        return true;
    };
    std::size_t lastRotationKey = NotFound;
    bool lastRotationOk = false;
    float lastRotation = 0.0f;

    if (tileKey != NotFound) {
        for (std::size_t pos = tileKey;;) {
            const std::size_t entry = entries.next(pos);
            if (entry == NotFound || entry >= tileRangeEnd) break;
            int32_t col = 0, row = 0, kind = 0;
            if (!readEntry(entry, col, row, kind)) return false;
            float rotation = 0.0f;
            const std::size_t entryEnd = entryEnds.next(entry);
            const std::size_t rotationKey = rotationKeys.next(entry);
            if (rotationKey < entryEnd) {
                if (rotationKey != lastRotationKey) {
                    lastRotationKey = rotationKey;
                    lastRotationOk = readRotation(text, rotationKey + 11, lastRotation);
                }
                if (!lastRotationOk) return problem.what = "the \"rotation\" of this entry cannot be read", false;
                rotation = lastRotation;
            }
            town.setCellRaw(col, row, static_cast<TileType>(kind), rotation);
            if (notes != nullptr) notes->tile(entry, col, row, kind, town);
            pos = entry + 1;
        }
    }

    if (buildingKey != NotFound) {
        for (std::size_t pos = buildingKey;;) {
            const std::size_t entry = entries.next(pos);
            if (entry == NotFound) break;
            int32_t col = 0, row = 0, kind = 0;
            if (!readEntry(entry, col, row, kind)) return false;
            const bool placed = town.placeBuilding(static_cast<BuildingType>(kind), col, row);
            if (notes != nullptr) notes->building(entry, col, row, kind, placed, town);
            pos = entry + 1;
        }
    }

    if (notes != nullptr) {
        // Entries before both lists, or before the tiles when the buildings come first, are never read.
        for (std::size_t entry = text.find("{\"x\":"); entry != NotFound; entry = text.find("{\"x\":", entry + 1)) {
            const bool tile = tileKey != NotFound && entry >= tileKey && entry < tileRangeEnd;
            const bool building = buildingKey != NotFound && entry >= buildingKey;
            if (!tile && !building) notes->unread(entry);
        }
    }
    return true;
}

}  // namespace

std::size_t maxWorldFileBytes(int32_t rows, int32_t cols) {
    // The writer's longest entries (ten-digit coordinates, eleven-digit kinds, twelve-character
    // rotations) come to under 90 bytes a tile and 65 a building, and each square holds at most one
    // of each: a kilobyte a square leaves ample room for white space added by hand.
    constexpr std::size_t Fixed = 64 * 1024, PerSquare = 1024;
    const std::size_t squares =
        static_cast<std::size_t>(std::max(rows, 0)) * static_cast<std::size_t>(std::max(cols, 0));
    const std::size_t most = std::numeric_limits<std::size_t>::max();
    return squares > (most - Fixed) / PerSquare ? most : Fixed + squares * PerSquare;
}

bool loadWorldFromText(World& world, std::string_view text, WorldFileReport* report) {
    try {
        World town(world.rows(), world.cols());
        std::optional<EntryNotes> notes;
        if (report != nullptr) notes.emplace(text, town);
        {
            // One rebuild of the path network, when the town is whole.
            World::Batch batch(town);
            ReadProblem problem;
            if (!readWorldText(text, town, notes ? &*notes : nullptr, problem)) {
                if (report != nullptr) {
                    report->problem = problem.what;
                    report->problemLine = notes->lineOf(problem.pos);
                }
                return false;
            }
            std::vector<FreedSquare> freed;
            town.assemblePieces(notes ? &freed : nullptr);
            if (notes) notes->freed(freed, town);
            town.refreshConnections();
        }
        if (notes) notes->fill(*report);
        // Everything is read and checked: only now does the World change, and nothing below can fail.
        world.swapTown(town);
        return true;
    } catch (...) {
        if (report != nullptr) *report = WorldFileReport{"there was not enough memory to read it", 0, {}};
        return false;
    }
}

bool readWorldFileSize(std::string_view text, int32_t& rows, int32_t& cols) {
    const std::size_t rowsKey = KeySearch(text, "\"rows\":", 1).next(0);
    const std::size_t colsKey = KeySearch(text, "\"cols\":", 1).next(0);
    return rowsKey != NotFound && colsKey != NotFound && readInt(text, rowsKey + 7, rows) &&
           readInt(text, colsKey + 7, cols);
}

bool loadWorld(World& world, const std::string& path, WorldFileReport* report) {
    try {
        FileBytes file;
        const std::size_t most = maxWorldFileBytes(world.rows(), world.cols());
        if (!readRegularFile(path, most, file)) {
            if (report != nullptr) {
                report->problem = regularFileProblem(path, most);
                if (report->problem.empty()) report->problem = "it could not be read";
            }
            return false;
        }
        return loadWorldFromText(world, file.text(), report);
    } catch (...) {
        if (report != nullptr) *report = WorldFileReport{"there was not enough memory to read it", 0, {}};
        return false;
    }
}
