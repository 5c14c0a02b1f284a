/*
 * Turns the program's arguments into one CommandLine. A single pass sorts them into file names and
 * flags, and --help or --version returns at once. Checks that follow combine the flags and count
 * the files to pick export, check or the editor. Any problem comes back as mode Usage with an
 * error text instead of being thrown. usageText and versionLine give the text for Help and
 * Version, and missingDisplayProblem is a separate check on the two display variables.
 */
#include "app/command_line.h"

namespace {
// A lone "-" has size 1, so it is taken as a file name, while "-x" and "--foo" are options.
bool isOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

// The braces follow the struct's field order: mode, town, picture, overlay, error.
CommandLine usageError(std::string error) { return CommandLine{CommandMode::Usage, {}, {}, false, std::move(error)}; }
}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine command;
    std::vector<std::string> files;
    bool export_ = false, check = false, optionsEnded = false;
    for (const std::string& argument : arguments) {
        // Once "--" has been seen, every later argument is a file, "--help" included.
        if (optionsEnded || !isOption(argument)) {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            // The first --help wins over what follows, so "--help --bogus" gives Help, while
            // "--bogus --help" stops at the unknown option first.
            return CommandLine{CommandMode::Help, {}, {}, false, {}};
        } else if (argument == "--version") {
            return CommandLine{CommandMode::Version, {}, {}, false, {}};
        } else if (argument == "--export") {
            export_ = true;
        } else if (argument == "--check") {
            check = true;
        } else if (argument == "--overlay") {
            command.overlay = true;
        } else {
            return usageError("unknown option " + argument);
        }
    }
    // Conflicting modes are reported before any file count is looked at.
    if (export_ && check) return usageError("--export and --check cannot be given together");
    if (command.overlay && !export_) return usageError("--overlay goes with --export");
    if (export_) {
        // Files are taken by position, whatever options sit between them, so "a.json --export
        // b.png" gives town a.json and picture b.png.
        if (files.size() < 2) return usageError("--export needs a town file and a picture file");
        if (files.size() > 2) return usageError("--export takes one town file and one picture file");
        command.mode = CommandMode::Export;
        command.town = files[0];
        command.picture = files[1];
        return command;
    }
    if (check) {
        if (files.empty()) return usageError("--check needs a town file");
        if (files.size() > 1) return usageError("--check takes one town file");
        command.mode = CommandMode::Check;
        command.town = files[0];
        return command;
    }
    if (files.size() > 1) return usageError("the editor takes one town file");
    // An empty argument is not an option, so it reaches files and is rejected here.
    if (!files.empty() && files[0].empty()) return usageError("the town file's name is empty");
    // With no file, town stays empty, which means the default town.
    if (!files.empty()) command.town = files[0];
    return command;
}

std::string usageText() {
    return "Usage: brindlewick [TOWN.json]\n"
           "       brindlewick --export TOWN.json PICTURE.png [--overlay]\n"
           "       brindlewick --check TOWN.json\n"
           "       brindlewick --help | --version\n"
           "\n"
           "With no file, the editor edits the default town (saves/world.json, or world.json in the user's\n"
           "data folder when started away from its pictures); with one, it edits that file.\n"
           "  --export   write the picture Ctrl+E writes of the town, without a display\n"
           "  --overlay  with --export: draw the path network over the town, as F1 shows it\n"
           "  --check    say which entries of the town file a load drops and why, then sum the town up;\n"
           "             exit status 0 when the file loads whole, 1 otherwise\n"
           "  --help     show this text\n"
           "  --version  show the version\n"
           "Exit status: 0 done, 1 failed (one line on the error stream says why), 2 bad arguments.\n";
}

std::string versionLine() { return std::string("brindlewick ") + BRINDLEWICK_VERSION; }

std::string missingDisplayProblem(const char* display, const char* waylandDisplay) {
    // A variable that is null or empty counts as unset, so DISPLAY="" alone still yields the
    // message.
    const auto set = [](const char* value) { return value != nullptr && value[0] != '\0'; };
    if (set(display) || set(waylandDisplay)) return {};
    return "Brindlewick needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set: run it under a virtual X "
           "server (xvfb-run -a brindlewick), or write a town's picture without one with brindlewick --export "
           "TOWN.json PICTURE.png";
}
