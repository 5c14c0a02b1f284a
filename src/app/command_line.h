#pragma once

#include <string>
#include <vector>

// What the program was asked to do by its arguments:
//   brindlewick [TOWN.json]                          the editor, on the default town or on that file
//   brindlewick --export TOWN.json PICTURE.png [--overlay]   the town's picture, without a display
//   brindlewick --check TOWN.json                    what a load keeps of the town and what it drops
//   brindlewick --help | --version
enum class CommandMode { Edit, Export, Check, Help, Version, Usage };

struct CommandLine {
    CommandMode mode = CommandMode::Edit;
    std::string town;     // Edit: empty for the default town
    std::string picture;  // Export
    bool overlay = false; // Export: with the path network drawn over the town
    std::string error;    // Usage: what is wrong with the arguments
};

// The exit status of a command line that cannot be used.
constexpr int UsageStatus = 2;

// Reads the arguments after the program's name. Every argument after "--" is a file name, even one
// that starts with '-'.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage text, several lines, each ending with a newline.
std::string usageText();

// The version line of --version.
std::string versionLine();

// Why the editor cannot open a window, from DISPLAY and WAYLAND_DISPLAY: empty when one of them is set.
std::string missingDisplayProblem(const char* display, const char* waylandDisplay);
