/*
 * Reads a town from world file text by plain substring search rather than a parser. load finds the
 * "tiles" and "buildings" keys and walks each object opening with {"x": through readEntry, which
 * reads x, y and type with readInt; a tile's rotation goes through readFloat. Tiles are bounded by
 * the buildings key, while buildings run to the text's end. All of it goes into a copy of the
 * world, so the caller's world is replaced only when every entry reads.
 */
#pragma once

#include <charconv>
#include <cstdint>
#include <string_view>

#include "world/world.h"

// A plain reading of world file text, written to be obviously right rather than fast: every search
// starts afresh from its entry with string_view::find, and the World's own clear, setCellRaw,
// placeBuilding and refreshConnections do the rest. Tests compare the real reader against it.
namespace reference {

inline bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
inline bool digit(char c) { return c >= '0' && c <= '9'; }

// Digits are summed in 64 bits and stop once past 2^31, so "-2147483648" (magnitude INT32_MAX + 1)
// is kept while "2147483648" fails the range check. Anything after the digits is ignored.
inline bool readInt(std::string_view text, std::size_t pos, int32_t& value) {
    while (pos < text.size() && space(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    if (pos == text.size() || !digit(text[pos])) return false;
    int64_t magnitude = 0;
    for (; pos < text.size() && digit(text[pos]); ++pos) {
        magnitude = magnitude * 10 + (text[pos] - '0');
        if (magnitude > int64_t{INT32_MAX} + 1) return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX || signedValue < INT32_MIN) return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

// from_chars sees the number without its sign, which is put back afterward, so both "+" and "-"
// work. A digit is needed before or after the point. An e belongs to the number only when digits
// follow it: in "2e+" only "2" is read. A value out of float range fails.
inline bool readFloat(std::string_view text, std::size_t pos, float& value) {
    while (pos < text.size() && space(text[pos])) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
    const std::size_t start = pos;
    bool anyDigit = false;
    while (pos < text.size() && digit(text[pos])) ++pos, anyDigit = true;
    if (pos < text.size() && text[pos] == '.')
        for (++pos; pos < text.size() && digit(text[pos]); ++pos) anyDigit = true;
    if (!anyDigit) return false;
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t exponent = pos + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (exponent < text.size() && digit(text[exponent])) {
            while (exponent < text.size() && digit(text[exponent])) ++exponent;
            pos = exponent;
        }
    }
    float magnitude = 0;
    const auto [end, error] = std::from_chars(text.data() + start, text.data() + pos, magnitude);
    if (error != std::errc{} || end != text.data() + pos) return false;
    value = negative ? -magnitude : magnitude;
    return true;
}

// entry sits on {"x": and its five characters put entry + 5 past the colon. The y and type keys
// are searched from entry to the end of the text, not only up to the entry's closing brace.
inline bool readEntry(std::string_view text, std::size_t entry, int32_t& col, int32_t& row, int32_t& kind) {
    const std::size_t y = text.find("\"y\":", entry);
    const std::size_t type = text.find("\"type\":", entry);
    return readInt(text, entry + 5, col) && y != text.npos && readInt(text, y + 4, row) && type != text.npos &&
           readInt(text, type + 7, kind);
}

inline bool load(World& world, std::string_view text) {
    World result = world;
    // Read whole with one rebuild of the path network, which the batch gives at its end.
    const bool read = [&] {
        World::Batch batch(result);
        result.clear();
        const std::size_t tileKey = text.find("\"tiles\":");
        const std::size_t buildingKey = text.find("\"buildings\":");
        // If "buildings" comes before "tiles", the first tile entry found lies past tileEnd, so no
        // tile is read.
        const std::size_t tileEnd = buildingKey != text.npos ? buildingKey : text.size();
        if (tileKey != text.npos) {
            for (std::size_t pos = tileKey;;) {
                const std::size_t entry = text.find("{\"x\":", pos);
                if (entry == text.npos || entry >= tileEnd) break;
                int32_t col, row, kind;
                if (!readEntry(text, entry, col, row, kind)) return false;
                std::size_t entryEnd = text.find('}', entry);
                if (entryEnd == text.npos) entryEnd = text.size();
                const std::size_t rotationKey = text.find("\"rotation\":", entry);
                float rotation = 0;
                // A rotation key counts only before the entry's first closing brace; without one,
                // the tile keeps rotation 0.
                if (rotationKey != text.npos && rotationKey < entryEnd && !readFloat(text, rotationKey + 11, rotation))
                    return false;
                // Tiles outside the grid are dropped without failing the read, while buildings go
                // to placeBuilding wherever they fall.
                if (col >= 0 && col < result.cols() && row >= 0 && row < result.rows())
                    result.setCellRaw(col, row, static_cast<TileType>(kind), rotation);
                pos = entry + 1;
            }
        }
        if (buildingKey != text.npos) {
            for (std::size_t pos = buildingKey;;) {
                const std::size_t entry = text.find("{\"x\":", pos);
                if (entry == text.npos) break;
                int32_t col, row, kind;
                if (!readEntry(text, entry, col, row, kind)) return false;
                result.placeBuilding(static_cast<BuildingType>(kind), col, row);
                pos = entry + 1;
            }
        }
        result.assemblePieces();
        result.refreshConnections();
        return true;
    }();
    if (!read) return false;
    world = result;
    return true;
}

}  // namespace reference
