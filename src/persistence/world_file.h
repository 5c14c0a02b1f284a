#pragma once

// The town file, JSON text laid out as docs/town-file.md describes: saving it, loading it, and what a
// load made of it. Defined in world_file.cpp; the text is formatted by world_file_writer.h, and read by
// json_town_reader.h or, for damaged text read leniently, key_search_reader.h.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class World;

// How strictly a town file's text is taken.
enum class TownReading {
    // Only a town loads: text that is not valid JSON, and JSON that is no town, are refused. For
    // files the user names: Open, a dropped file, a file on the command line, --check, --export.
    Strict,
    // Text that is not valid JSON (a file cut short, a hand edit gone wrong) is read as the first
    // world files were, by the fixed texts of its keys, and the report says where the JSON breaks.
    // For the town's own file: Ctrl+L, and Ctrl+R of the town kept at an unsaved exit. Valid JSON
    // that is no town is refused here too.
    Lenient,
};

// An entry of a world file that a load leaves out of the town, and why.
struct DroppedEntry {
    std::size_t line = 0;  // where the entry starts, counted from 1
    std::string what;      // the entry, as "Road square at (10, 4)" or "House at (3, 7)"
    std::string why;
};

// What a load made of a world file, told as it loads (brindlewick --check, the editor's messages):
// why it failed, or which entries it left out of the town. The load itself decides, so a report
// cannot disagree with it.
struct WorldFileReport {
    std::string problem;             // why the file was not loaded, in a few words; empty when it was
    std::size_t problemLine = 0;     // the line the problem is on, from 1; 0 when about the whole file
    std::size_t problemColumn = 0;   // its column, from 1, in characters; 0 when not known
    bool notATown = false;           // it was read, and it is no town file (problem says why)
    std::size_t damagedLine = 0;     // a Lenient load of text that is not valid JSON: where it breaks
    std::vector<DroppedEntry> dropped;  // in the order of the file
};

// The problem with its place before it: "line 12, column 5: expected ',' or ']'", "line 5: the "x"
// of this entry is out of range", or the problem alone.
std::string problemWithPlace(const WorldFileReport& report);

// Writes the whole World to the world file at path, creating its folder when needed.
// True only when the new file is completely on disk; a failed save leaves any earlier file as it was,
// and with problem given says why in a few words (the disk is full, no permission, ...).
// A symbolic link at path stays, and the file it names is replaced.
bool saveWorld(const World& world, const std::string& path, std::string* problem = nullptr);

// Reads a world file into the World. False, with the World exactly as it was, when the file cannot
// be read, is refused (see TownReading) or holds an entry that cannot be read; true otherwise. Only a
// regular file (or a link to one) of at most maxWorldFileBytes for the World's grid is read; anything
// else fails at once. With report given, it is filled in as well.
bool loadWorld(World& world, const std::string& path, WorldFileReport* report = nullptr,
               TownReading reading = TownReading::Lenient);

// The largest world file loadWorld reads for a grid of rows x cols: far more than saveWorld writes
// for any town of that grid, with room for white space added by hand or by a JSON tool.
std::size_t maxWorldFileBytes(int32_t rows, int32_t cols);

// The text saveWorld writes for the World.
std::string worldFileText(const World& world);

// Reads world file text into the World as loadWorld reads a file's contents, with the same result.
bool loadWorldFromText(World& world, std::string_view text, WorldFileReport* report = nullptr,
                       TownReading reading = TownReading::Lenient);

// The grid size a world file text gives in its "rows" and "cols", each read as an entry's "x" is
// read. False when the text is not a JSON object (a byte order mark aside), or either is missing or
// cannot be read.
bool readWorldFileSize(std::string_view text, int32_t& rows, int32_t& cols);
