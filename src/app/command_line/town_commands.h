#pragma once

#include <string>
#include <vector>

#include "app/command_line/command_line.h"
#include "persistence/world_file.h"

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

// Loads the file into the World as the editor opens a town, strictly (a file that is no town is
// refused), with its report: one line for each entry the load drops, "FILE:LINE: WHAT: WHY", then the
// summary: how many entries were dropped, the grid's size, the pieces and the buildings by kind, and
// the path network's nodes and runs.
CheckResult checkTown(const std::string& path, World& world);

// Whether the two paths name one file on disk (the same device and inode: the same name, a link to
// it, or another hard link); false when either is missing.
bool sameFileOnDisk(const std::string& a, const std::string& b);

// brindlewick --check TOWN.json: prints what checkTown says; its status.
int runCheck(const CommandLine& command);

// brindlewick --export TOWN.json OUTPUT [--overlay] ...: writes each town in the format its output
// names, in the order given, without a visible window and without a display: where drawing is needed,
// the window is SDL's offscreen one whether or not a display is there, so that the pixels are the same
// either way. A .png is the picture that Left Control with E writes of the town. Each output is written
// as a save is (replaceFile), whole or not at all, and never over its own town. 0 when every output was
// written; 1, with one line on the error stream naming the file, at the first town or picture that
// could not be read or output that could not be written (the outputs written before it stay); when an
// end signal arrives (Ctrl+C, a kill), the output under way is not written and the status is the
// shell's for that signal (statusForSignal).
int runExport(const CommandLine& command);
