#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"

class World;

// The command line's work on town files, done without the editor's window: brindlewick --check and
// brindlewick --export. runCheck and runExport, which read pictures and draw, are in
// town_commands_raylib.cpp; the rest is logic, in town_commands.cpp.

// What --check says of a town file read into the World (of the grid the background gives).
struct CheckResult {
    std::vector<std::string> lines;  // standard output: each entry dropped, then the summary
    std::string error;               // one line for the error stream when the file cannot be loaded
    int status = 0;                  // 0 when it loads whole, 1 otherwise
};

// Loads the file into the World as the editor's load does, with its report: one line for each entry
// the load drops, "FILE:LINE: WHAT: WHY", then the summary: how many entries were dropped, the grid's
// size, the pieces and the buildings by kind, and the path network's nodes and runs.
CheckResult checkTown(const std::string& path, World& world);

// The line for the error stream when a town file cannot be loaded.
std::string unreadableTownLine(const std::string& path, const std::string& problem, std::size_t line);

// Why the picture could not be written at path, as far as can be told from what is there.
std::string pictureWriteProblem(const std::string& path);

// brindlewick --check TOWN.json: prints what checkTown says; its status.
int runCheck(const CommandLine& command);

// brindlewick --export TOWN.json PICTURE.png [--overlay]: writes the picture that Left Control with E
// writes of the town, without a visible window and without a display: the window is SDL's offscreen
// one whether or not a display is there, so that the pixels are the same either way. The picture is
// written as a save is (replaceFile), whole or not at all. 0 when it was written; 1, with one line on
// the error stream, when the town or a picture could not be read or the picture written.
int runExport(const CommandLine& command);
