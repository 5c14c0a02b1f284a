#pragma once

// World file text read as JSON, with simdjson; defined in json_town_reader.cpp.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persistence/town_entries.h"

// The readable bytes simdjson needs after the text's end (their values do not matter).
constexpr std::size_t JsonPadding = 64;

// What the text turned out to be.
enum class JsonTown {
    Read,        // a town: its entries are listed, in the order of their lists
    NotJson,     // not JSON: the problem is simdjson's reason, with no place (json_error.h finds one)
    NotATown,    // JSON, but no town: the problem says why
    Unreadable,  // a town, but an entry of it cannot be read: the problem says why, at the entry
};

// Reads the text, which must be followed by JsonPadding readable bytes, as JSON (RFC 8259, checked
// whole by simdjson). A town is an object with a "tiles" or a "buildings" array (or both), or the
// empty object; any other JSON is no town, and so is an object whose "tiles" or "buildings" is no
// array. Of a member given twice, the first counts.
//
// Each tile entry is an object with the numbers "x", "y", "type" and, if it likes, "rotation" (0 when
// missing); a building entry has "x", "y" and "type". For "x", "y" and "type" a number with a fraction
// or an exponent is cut toward zero (2.7 reads as 2, 1e3 as 1000) and must then fit in 32 bits. A
// rotation is the number (read as a double) to the nearest 32-bit float, which must not be too large
// for one or round a number that is not zero to zero; -0 reads as 0. Other members are not looked at.
// An entry that is no object, lacks "x", "y" or "type", or holds one that is no number or out of range
// makes the text Unreadable. With findPlaces, each entry comes with where it starts in the text (for a
// report; it costs a second walk over the text).
JsonTown readJsonTown(std::string_view paddedText, bool findPlaces, TownEntries& entries, ReadProblem& problem);

// The "rows" and "cols" of a JSON object, each read as an entry's "x" is. False when the text is no
// JSON object, or either is missing or cannot be read. The text must be followed by JsonPadding bytes.
bool readJsonGridSize(std::string_view paddedText, int32_t& rows, int32_t& cols);
