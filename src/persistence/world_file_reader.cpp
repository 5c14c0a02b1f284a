#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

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

// Finds the entries of a world file by the fixed texts of its keys and writes them into an empty
// World: each tile with setCellRaw, each building with placeBuilding. False when a number cannot be
// read or an entry has no "y" or "type" after it.
bool readWorldText(std::string_view text, World& town) {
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
        return readInt(text, entry + 5, col) && readAfter(rowNumber, rowKeys.next(entry), 4, row) &&
               readAfter(kindNumber, typeKeys.next(entry), 7, kind);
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
                if (!lastRotationOk) return false;
                rotation = lastRotation;
            }
            town.setCellRaw(col, row, static_cast<TileType>(kind), rotation);
            pos = entry + 1;
        }
    }

    if (buildingKey != NotFound) {
        for (std::size_t pos = buildingKey;;) {
            const std::size_t entry = entries.next(pos);
            if (entry == NotFound) break;
            int32_t col = 0, row = 0, kind = 0;
            if (!readEntry(entry, col, row, kind)) return false;
            town.placeBuilding(static_cast<BuildingType>(kind), col, row);
            pos = entry + 1;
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

bool loadWorldFromText(World& world, std::string_view text) {
    try {
        World town(world.rows(), world.cols());
        {
            // One rebuild of the path network, when the town is whole.
            World::Batch batch(town);
            if (!readWorldText(text, town)) return false;
            town.assemblePieces();
            town.refreshConnections();
        }
        // Everything is read and checked: only now does the World change, and nothing below can fail.
        world.swapTown(town);
        return true;
    } catch (...) {
        return false;
    }
}

bool readWorldFileSize(std::string_view text, int32_t& rows, int32_t& cols) {
    const std::size_t rowsKey = KeySearch(text, "\"rows\":", 1).next(0);
    const std::size_t colsKey = KeySearch(text, "\"cols\":", 1).next(0);
    return rowsKey != NotFound && colsKey != NotFound && readInt(text, rowsKey + 7, rows) &&
           readInt(text, colsKey + 7, cols);
}

bool loadWorld(World& world, const std::string& path) {
    try {
        FileBytes file;
        if (!readRegularFile(path, maxWorldFileBytes(world.rows(), world.cols()), file)) return false;
        return loadWorldFromText(world, file.text());
    } catch (...) {
        return false;
    }
}
