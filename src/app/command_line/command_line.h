#pragma once

#include <optional>
#include <string>
#include <vector>

#include "movie/movie_schedule.h"

// What the program was asked to do by its arguments:
//   brindlewick [--scale N] [TOWN.json]                      the editor, on the default town or on that file
//   brindlewick --export TOWN.json OUTPUT [--overlay] [--seconds S] [--fps N] [--seed N] [--export ...]
//                                                            each town written as the output's extension says
//   brindlewick --check TOWN.json                            what a load keeps of the town and what it drops
//   brindlewick --help | --version
enum class CommandMode { Edit, Export, Check, Help, Version, Usage };

// What --export writes, chosen by the output's extension (exportFormatOf).
enum class ExportFormat { Png, Gif, Webp, Tmj, Tmx };

// One town and the file --export writes of it.
struct ExportJob {
    std::string town;
    std::string output;
    ExportFormat format = ExportFormat::Png;

    bool operator==(const ExportJob&) const = default;
};

struct CommandLine {
    CommandMode mode = CommandMode::Edit;
    std::string town;                // Edit: empty for the default town; Check: the file checked
    std::vector<ExportJob> exports;  // Export: one for each --export, in the order given
    bool overlay = false;            // Export: with the path network drawn over the town
    std::optional<int> scale;        // Edit: the window's scale, 1 to 8; none to choose it for the monitor
    MovieSettings movie;             // Export: how a moving picture (.gif, .webp) of the town at play is made
    std::string error;               // Usage: what is wrong with the arguments
};

// The exit status of a command line that cannot be used.
constexpr int UsageStatus = 2;

// The format an output's extension asks for, whatever its case (".png", ".gif", ".webp", ".tmj",
// ".tmx"); none for any other name.
std::optional<ExportFormat> exportFormatOf(const std::string& output);

// Reads the arguments after the program's name. Every argument after "--" is a file name, even one
// that starts with '-'. --scale takes the next argument (or what follows "--scale="), a whole number
// from 1 to 8, and goes with the editor only. The file names of --export go in pairs, town then
// output, in the order given: as many pairs as there are --export options. --seconds, --fps and
// --seed take the argument after them as their value, and go only with an output that moves.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// The usage text, several lines, each ending with a newline.
std::string usageText();

// The version line of --version.
std::string versionLine();

// Why the editor cannot open a window, from DISPLAY and WAYLAND_DISPLAY: empty when one of them is set.
std::string missingDisplayProblem(const char* display, const char* waylandDisplay);
