#pragma once

// The JSON world file: saveWorld and worldFileText are written in world_file_writer.cpp; loadWorld,
// loadWorldFromText, maxWorldFileBytes and readWorldFileSize in world_file_reader.cpp.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class World;

// An entry of a world file that a load leaves out of the town, and why.
struct DroppedEntry {
    std::size_t line = 0;  // where the entry starts, counted from 1
    std::string what;      // the entry, as "Road square at (10, 4)" or "House at (3, 7)"
    std::string why;
};

// What a load made of a world file, told as it loads (brindlewick --check): why it failed, or which
// entries it left out of the town. The load itself decides, so a report cannot disagree with it.
struct WorldFileReport {
    std::string problem;                // why the file was not loaded; empty when it was
    std::size_t problemLine = 0;        // the line the problem is on; 0 when it is about the whole file
    std::vector<DroppedEntry> dropped;  // in the order of the file
};

// Writes the whole World to the JSON world file at path, creating its folder when needed.
// True only when the new file is completely on disk; a failed save leaves any earlier file as it was.
// A symbolic link at path stays, and the file it names is replaced.
bool saveWorld(const World& world, const std::string& path);

// Reads a world file into the World. False, with the World exactly as it was, when the file cannot
// be read or holds a number that cannot be read; true otherwise. Only a regular file (or a link to
// one) of at most maxWorldFileBytes for the World's grid is read; anything else fails at once.
// With report given, it is filled in as well.
bool loadWorld(World& world, const std::string& path, WorldFileReport* report = nullptr);

// The largest world file loadWorld reads for a grid of rows x cols: far more than saveWorld writes
// for any town of that grid, with room for white space added by hand.
std::size_t maxWorldFileBytes(int32_t rows, int32_t cols);

// The text saveWorld writes for the World.
std::string worldFileText(const World& world);

// Reads world file text into the World as loadWorld reads a file's contents, with the same result.
bool loadWorldFromText(World& world, std::string_view text, WorldFileReport* report = nullptr);

// The grid size a world file text gives in its "rows" and "cols", each read as the reader reads the
// numbers of its entries (the first of each key, which must fit in 32 bits). False when either is
// missing or cannot be read.
bool readWorldFileSize(std::string_view text, int32_t& rows, int32_t& cols);
