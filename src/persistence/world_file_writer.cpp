/*
 * Formats a World as world-file text into one buffer whose size is worked out up front from the
 * count of non-Empty cells and non-None buildings times fixed per-entry bounds. The put helpers
 * write through a raw pointer and check no bounds, so every piece they write must stay within
 * those bounds. Tiles go row by row and buildings in list order, with ",\n" written before every
 * entry but the first of its list.
 */
#include "persistence/world_file_writer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "world/world.h"

namespace {

// Upper bounds of one entry's text, separator included: an int32 takes at most 11 characters and a
// rotation at most 16 ("-1.17549e-38", "-nan").
constexpr std::size_t MaxTileEntry = 96;
constexpr std::size_t MaxBuildingEntry = 64;
// The fixed text plus two 11-character integers comes to under 160 characters; a building entry
// comes to at most 63 with its separator.
constexpr std::size_t MaxFrame = 160;

// No terminator is written; the returned pointer is where the next piece starts.
char* put(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

// The limit of 11 characters fits "-2147483648", the longest int32.
char* putInt(char* out, int32_t value) { return std::to_chars(out, out + 11, value).ptr; }

// The rotation as printf's "%g" writes it, whatever the locale.
char* putRotation(char* out, float value) {
    // Whole degrees below a million, which is all that editing makes, read the same as plain integers.
    if (std::fabs(value) < 1e6f) {
        // Below a million the cast cannot overflow; 90.0f is written as "90", while 90.5f falls
        // through.
        const auto whole = static_cast<int32_t>(value);
        // Negative zero is left to the general format so that its sign is kept.
        if (static_cast<float>(whole) == value && !(whole == 0 && std::signbit(value))) return putInt(out, whole);
    }
    // General format with precision 6 matches "%g".
    return std::to_chars(out, out + 16, value, std::chars_format::general, 6).ptr;
}

}  // namespace

FormattedWorld formatWorld(const World& world) {
    std::size_t tileCount = 0;
    // Each comparison adds 0 or 1.
    for (const Cell& cell : world.grid()) tileCount += cell.type != TileType::Empty;
    std::size_t buildingCount = 0;
    for (const Building& building : world.buildings()) buildingCount += building.type != BuildingType::None;

    FormattedWorld text;
    text.data = std::make_unique_for_overwrite<char[]>(MaxFrame + tileCount * MaxTileEntry +
                                                       buildingCount * MaxBuildingEntry);
    char* out = text.data.get();
    out = put(out, "{\n  \"rows\": ");
    out = putInt(out, world.rows());
    out = put(out, ",\n  \"cols\": ");
    out = putInt(out, world.cols());
    out = put(out, ",\n  \"tiles\": [\n");
    bool first = true;
    for (int32_t row = 0; row < world.rows(); ++row) {
        const Cell* cells = world.grid().data() + static_cast<std::size_t>(row) * world.cols();
        for (int32_t col = 0; col < world.cols(); ++col) {
            const Cell& cell = cells[col];
            if (cell.type == TileType::Empty) continue;
            if (!first) out = put(out, ",\n");
            first = false;
            out = put(out, "    {\"x\": ");
            out = putInt(out, col);
            out = put(out, ", \"y\": ");
            out = putInt(out, row);
            out = put(out, ", \"type\": ");
            out = putInt(out, static_cast<int32_t>(cell.type));
            out = put(out, ", \"rotation\": ");
            out = putRotation(out, cell.rotation);
            out = put(out, "}");
        }
    }
    out = put(out, "\n  ],\n  \"buildings\": [\n");
    first = true;
    for (const Building& building : world.buildings()) {
        if (building.type == BuildingType::None) continue;
        if (!first) out = put(out, ",\n");
        first = false;
        out = put(out, "    {\"x\": ");
        out = putInt(out, building.x);
        out = put(out, ", \"y\": ");
        out = putInt(out, building.y);
        out = put(out, ", \"type\": ");
        out = putInt(out, static_cast<int32_t>(building.type));
        out = put(out, "}");
    }
    out = put(out, "\n  ]\n}\n");
    // Only the bytes written count; the rest of the buffer stays uninitialised.
    text.size = static_cast<std::size_t>(out - text.data.get());
    return text;
}

