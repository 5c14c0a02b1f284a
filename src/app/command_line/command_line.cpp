/*
 * Turns the program's arguments into one CommandLine: the editor, a check, or one or more export
 * jobs. Each export job pairs a town file with an output whose extension picks the format from the
 * ExportFormats table. A single pass collects file names and flags. It reads --scale's value at
 * once and takes the values of --seconds, --fps and --seed from the next argument. Checks then run
 * in a fixed order: a missing value, conflicting modes, options outside their mode, and last the
 * pairing of files into jobs. Errors come back as mode Usage with a message, and extensionList
 * feeds both those messages and the usage text from the same table.
 */
#include "app/command_line/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "app/editing/window_scale.h"

namespace {
bool isOption(const std::string& argument) { return argument.size() > 1 && argument[0] == '-'; }

CommandLine usageError(std::string error) {
    CommandLine command;
    command.mode = CommandMode::Usage;
    command.error = std::move(error);
    return command;
}

// Help and Version carry only their mode; every other field keeps its default.
CommandLine only(CommandMode mode) {
    CommandLine command;
    command.mode = mode;
    return command;
}

// Each format --export writes, by the extension that asks for it.
struct FormatByExtension {
    const char* extension;
    ExportFormat format;
};
// A row's order sets its place in extensionList and which row exportFormatOf tries first; no
// extension here ends another, so only the text depends on it.
constexpr FormatByExtension ExportFormats[] = {
    {".png", ExportFormat::Png},
    {".gif", ExportFormat::Gif},
    {".webp", ExportFormat::Webp},
    {".tmj", ExportFormat::Tmj},
    {".tmx", ExportFormat::Tmx},
};

// Only these two formats take the movie settings of --seconds, --fps and --seed.
bool moves(ExportFormat format) { return format == ExportFormat::Gif || format == ExportFormat::Webp; }

// The whole text as a number, or nothing.
template <typename Number>
std::optional<Number> numberIn(const std::string& text) {
    // from_chars accepts no leading space or '+', and stop != end rejects trailing text, so "12x"
    // and " 12" give nothing; out-of-range values come back as an error and give nothing too.
    Number number{};
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, number);
    if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
    return number;
}

// Takes the value of --seconds, --fps or --seed into the settings; why it cannot be taken, or nothing.
std::string readMovieOption(const std::string& option, const std::string& value, MovieSettings& movie) {
    // Only the three movie option names reach this function, so the last branch is always --seed.
    if (option == "--seconds") {
        const std::optional<double> seconds = numberIn<double>(value);
        // from_chars also parses "inf" and "nan" for a double, which isfinite turns away.
        if (!seconds || !std::isfinite(*seconds) || *seconds <= 0.0 || *seconds > LongestMovieSeconds)
            return "--seconds takes a number of seconds more than 0 and at most 60, not " + value;
        movie.seconds = *seconds;
    } else if (option == "--fps") {
        const std::optional<int> fps = numberIn<int>(value);
        if (!fps || *fps < 1 || *fps > MostMovieFps) return "--fps takes a whole number from 1 to 50, not " + value;
        movie.fps = *fps;
    } else {
        const std::optional<uint64_t> seed = numberIn<uint64_t>(value);
        // Any value a uint64_t holds is accepted; "-1" and "18446744073709551616" fail to parse.
        if (!seed) return "--seed takes a whole number from 0 to 18446744073709551615, not " + value;
        movie.seed = *seed;
    }
    return {};
}

std::string lowered(std::string text) {
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// ".png, .tmj or .tmx", as the usage and its errors name them.
std::string extensionList() {
    // With the five rows the list reads ".png, .gif, .webp, .tmj or .tmx": ", " before rows 1 to 3
    // and " or " before the last.
    std::string list;
    const std::size_t count = std::size(ExportFormats);
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) list += i + 1 == count ? " or " : ", ";
        list += ExportFormats[i].extension;
    }
    return list;
}
}  // namespace

std::optional<ExportFormat> exportFormatOf(const std::string& output) {
    // Matching is on the lowered name, so "TOWN.PNG" gives Png.
    const std::string name = lowered(output);
    for (const FormatByExtension& known : ExportFormats) {
        // A match needs at least one character before the extension that is not '/', so
        // "maps/.tmx" gives nothing while "a.tmx" gives Tmx.
        const std::string_view extension = known.extension;
        // A name that is only the extension (".png") names no picture.
        if (name.size() > extension.size() && name.ends_with(extension) && name[name.size() - extension.size() - 1] != '/')
            return known.format;
    }
    return std::nullopt;
}

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine command;
    std::vector<std::string> files;
    // Each --export asks for two more files, but the pairs are cut from all files by position, not
    // from where each --export stands.
    std::size_t exports = 0;
    bool check = false, optionsEnded = false;
    // The options of moving pictures, each waiting for its value in the next argument.
    std::string awaitingValue, firstMovieOption;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!awaitingValue.empty()) {
            if (std::string error = readMovieOption(awaitingValue, argument, command.movie); !error.empty())
                return usageError(error);
            awaitingValue.clear();
        } else if (optionsEnded || !isOption(argument)) {
            files.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            return only(CommandMode::Help);
        } else if (argument == "--version") {
            return only(CommandMode::Version);
        } else if (argument == "--export") {
            ++exports;
        } else if (argument == "--check") {
            check = true;
        } else if (argument == "--overlay") {
            command.overlay = true;
        } else if (argument == "--scale" || argument.starts_with("--scale=")) {
            const bool joined = argument != "--scale";
            if (!joined && i + 1 == arguments.size()) return usageError("--scale needs a number from 1 to 8");
            // "--scale=" gives an empty value, which goes to scaleFromText like any other.
            const std::string value = joined ? argument.substr(std::string_view("--scale=").size()) : arguments[++i];
            command.scale = scaleFromText(value);
            if (!command.scale) return usageError("--scale takes a whole number from 1 to 8, not \"" + value + "\"");
        } else if (argument == "--seconds" || argument == "--fps" || argument == "--seed") {
            awaitingValue = argument;
            if (firstMovieOption.empty()) firstMovieOption = argument;
        } else {
            return usageError("unknown option " + argument);
        }
    }
    // Set only when a movie option was the last argument.
    if (!awaitingValue.empty()) return usageError(awaitingValue + " needs a value");
    if (exports > 0 && check) return usageError("--export and --check cannot be given together");
    // The scale only applies to the editor, never to export or check.
    if (command.scale && (exports > 0 || check)) return usageError("--scale goes with the editor");
    if (command.overlay && exports == 0) return usageError("--overlay goes with --export");
    if (!firstMovieOption.empty() && exports == 0)
        return usageError(firstMovieOption + " goes with a .gif or .webp output");
    if (exports > 0) {
        // The count must be exactly twice the exports: two --export options with three files gives
        // "needs", with five gives "takes one".
        if (files.size() < 2 * exports) return usageError("--export needs a town file and an output file");
        if (files.size() > 2 * exports) return usageError("--export takes one town file and one output file");
        // Jobs are cut from consecutive pairs: files[0] and files[1], then files[2] and files[3],
        // and so on.
        for (std::size_t i = 0; i < files.size(); i += 2) {
            const std::string& town = files[i];
            const std::string& output = files[i + 1];
            if (town.empty()) return usageError("the town file's name is empty");
            if (output.empty()) return usageError("the output file's name is empty");
            const std::optional<ExportFormat> format = exportFormatOf(output);
            if (!format) return usageError("--export writes " + extensionList() + " files, not " + output);
            command.exports.push_back({town, output, *format});
        }
        const auto movingOutput = [](const ExportJob& job) { return moves(job.format); };
        // Movie options need at least one .gif or .webp among the jobs; a run with a .png and a
        // .gif accepts them, and every job shares the one command.movie.
        if (!firstMovieOption.empty() && std::none_of(command.exports.begin(), command.exports.end(), movingOutput))
            return usageError(firstMovieOption + " goes with a .gif or .webp output");
        command.mode = CommandMode::Export;
        return command;
    }
    if (check) {
        if (files.empty()) return usageError("--check needs a town file");
        if (files.size() > 1) return usageError("--check takes one town file");
        // The name has to be checked here too, since an empty argument is not an option and lands
        // in files.
        if (files[0].empty()) return usageError("the town file's name is empty");
        command.mode = CommandMode::Check;
        command.town = files[0];
        return command;
    }
    if (files.size() > 1) return usageError("the editor takes one town file");
    if (!files.empty() && files[0].empty()) return usageError("the town file's name is empty");
    // With no file, town stays empty for the default town.
    if (!files.empty()) command.town = files[0];
    return command;
}

std::string usageText() {
    // The extension line comes from extensionList and so follows the table, while the line for
    // each format below it is written by hand.
    return "Usage: brindlewick [--scale N] [TOWN.json]\n"
           "       brindlewick --export TOWN.json OUTPUT [--overlay] [--seconds S] [--fps N] [--seed N]\n"
           "                   [--export TOWN.json OUTPUT ...]\n"
           "       brindlewick --check TOWN.json\n"
           "       brindlewick --help | --version\n"
           "\n"
           "With no file, the editor edits the default town (saves/world.json, or world.json in the user's\n"
           "data folder when started away from its pictures); with one, it edits that file.\n"
           "  --scale N  show the editor N times as large, N from 1 to 8, each pixel a block of N x N;\n"
           "             by default the largest scale whose window fits the screen (BRINDLEWICK_SCALE\n"
           "             sets it too)\n"
           "  --export   write the town to OUTPUT, without a display, in the format its extension names:\n"
           "             " + extensionList() + "\n"
           "               .png   the picture Ctrl+E writes of the town\n"
           "               .gif   the town at play as a moving picture that loops, as P shows it\n"
           "               .webp  the same, lossless\n"
           "               .tmj   the town as a Tiled map (JSON), its pictures beside it\n"
           "               .tmx   the same map in Tiled's XML format\n"
           "             Several --export options write several towns in one run; the first that fails\n"
           "             stops the run, and what was written before it stays\n"
           "  --overlay  with --export: draw the path network over the town, as F1 shows it (in a map:\n"
           "             show its paths layer)\n"
           "  --seconds S, --fps N, --seed N\n"
           "             with a .gif or .webp: the play lasts S seconds (more than 0, at most 60, decimals\n"
           "             allowed; 6 unless given) at N frames a second (1 to 50; 20 unless given), played\n"
           "             from the seed N (1 unless given): the same town and seed give the same bytes\n"
           "  --check    say which entries of the town file a load drops and why, then sum the town up;\n"
           "             exit status 0 when the file loads whole, 1 otherwise\n"
           "  --help     show this text\n"
           "  --version  show the version\n"
           "Exit status: 0 done, 1 failed (one line on the error stream says why), 2 bad arguments,\n"
           "130 or 143 when --export was interrupted (Ctrl+C, SIGTERM) and wrote nothing more.\n";
}

std::string versionLine() { return std::string("brindlewick ") + BRINDLEWICK_VERSION; }

std::string missingDisplayProblem(const char* display, const char* waylandDisplay) {
    // A variable that is null or empty counts as unset.
    const auto set = [](const char* value) { return value != nullptr && value[0] != '\0'; };
    if (set(display) || set(waylandDisplay)) return {};
    return "Brindlewick needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set: run it under a virtual X "
           "server (xvfb-run -a brindlewick), or write a town's picture without one with brindlewick --export "
           "TOWN.json PICTURE.png";
}
