#pragma once

#include <string>
#include <string_view>

class World;

// Writes the whole World to the JSON world file at path, creating its folder when needed.
// True only when the new file is completely on disk; a failed save leaves any earlier file as it was.
bool saveWorld(const World& world, const std::string& path);

// Reads a world file into the World. False, with the World exactly as it was, when the file cannot
// be read or holds a number that cannot be read; true otherwise.
bool loadWorld(World& world, const std::string& path);

// The text saveWorld writes for the World.
std::string worldFileText(const World& world);

// Reads world file text into the World as loadWorld reads a file's contents, with the same result.
bool loadWorldFromText(World& world, std::string_view text);
