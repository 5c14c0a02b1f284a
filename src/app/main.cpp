// Brindlewick: a small editor for a toy town on a square grid, and its command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line/command_line.h"
#include "app/shell/editor_app.h"
#include "app/shell/end_signals.h"
#include "app/command_line/town_commands.h"

int main(int argc, char** argv) {
    // argv[0] is the program's name, so only the arguments after it are parsed.
    const CommandLine command = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (command.mode) {
    case CommandMode::Help: std::fputs(usageText().c_str(), stdout); return 0;
    case CommandMode::Version: std::printf("%s\n", versionLine().c_str()); return 0;
    case CommandMode::Usage:
        std::fprintf(stderr, "brindlewick: %s\n%s", command.error.c_str(), usageText().c_str());
        // A command line that cannot be parsed prints its error and the usage to stderr, and ends
        // with UsageStatus.
        return UsageStatus;
    case CommandMode::Check: return runCheck(command);
    case CommandMode::Export: return runExport(command);
    case CommandMode::Edit: break;
    }
    // Only the Edit mode reaches this point and opens a window; both the X and the Wayland
    // variables are checked, and any problem text ends the run with status 1.
    const std::string noDisplay = missingDisplayProblem(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (!noDisplay.empty()) {
        std::fprintf(stderr, "%s\n", noDisplay.c_str());
        return 1;
    }
    holdEndSignals();
    EditorApp app;
    if (!startEditor(app, command.town, command.scale)) return 1;
    return runEditor(app);
}
