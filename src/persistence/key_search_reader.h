#pragma once

// The lenient reading of world file text that is not valid JSON (a file cut short, a hand edit gone
// wrong): entries found by the fixed texts of their keys, as the first world files were read. Defined
// in key_search_reader.cpp.

#include <string_view>

#include "persistence/town_entries.h"

// Finds the entries by the key texts "tiles": and "buildings": and, within their ranges, each entry by
// {"x": with its "y", "type" and (tiles only) "rotation" after it, in the order of the text. False
// when a number cannot be read or an entry has no "y" or "type" after it, with the problem saying
// which. With findUnread, the entries outside both ranges are listed as unread.
bool readEntriesByKeys(std::string_view text, TownEntries& entries, ReadProblem& problem, bool findUnread);
