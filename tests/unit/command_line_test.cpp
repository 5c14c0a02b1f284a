// The program's arguments and what --check says of town files on disk.
#include "app/command_line/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line/town_commands.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {
TEST(CommandLine, ReadsEachFormAndRefusesAnythingElse) {
    struct Case {
        std::vector<std::string> arguments;
        CommandMode mode;
        std::string town;
        std::vector<ExportJob> exports;
        bool overlay;
        std::string error;  // for Usage
    };
    const ExportJob aPng{"a.json", "a.png", ExportFormat::Png};
    // A "--" makes the next argument a town even when it starts with a dash, and a lone "-" is
    // itself a town name. --version after a town still gives Version with no town. A town given
    // before --export is its input when --export names only the output, as in the overlay case.
    // Extensions match without regard to case. An output needs a name before its extension, so
    // "out/.png" is refused, and only the last extension counts, so "a.tmx.json" is refused. A
    // second --export without its output fails the whole line.
    const Case cases[] = {
        {{}, CommandMode::Edit, "", {}, false, ""},
        {{"town.json"}, CommandMode::Edit, "town.json", {}, false, ""},
        {{"--", "-odd.json"}, CommandMode::Edit, "-odd.json", {}, false, ""},
        {{"-"}, CommandMode::Edit, "-", {}, false, ""},
        {{"--help"}, CommandMode::Help, "", {}, false, ""},
        {{"-h"}, CommandMode::Help, "", {}, false, ""},
        {{"town.json", "--version"}, CommandMode::Version, "", {}, false, ""},
        {{"--export", "a.json", "a.png"}, CommandMode::Export, "", {aPng}, false, ""},
        {{"a.json", "--overlay", "--export", "a.png"}, CommandMode::Export, "", {aPng}, true, ""},
        {{"--export", "--", "-a.json", "-a.png"}, CommandMode::Export, "", {{"-a.json", "-a.png", ExportFormat::Png}},
         false, ""},
        {{"--export", "a.json", "A.PNG"}, CommandMode::Export, "", {{"a.json", "A.PNG", ExportFormat::Png}}, false, ""},
        {{"--export", "a.json", "maps/a.tmj"}, CommandMode::Export, "", {{"a.json", "maps/a.tmj", ExportFormat::Tmj}}, false, ""},
        {{"--export", "a.json", "A.TMX", "--overlay"}, CommandMode::Export, "", {{"a.json", "A.TMX", ExportFormat::Tmx}}, true, ""},
        {{"--export", "a.json", "a.png", "--export", "a.json", "a.tmx", "--export", "a.json", "a.Tmj"},
         CommandMode::Export,
         "",
         {aPng, {"a.json", "a.tmx", ExportFormat::Tmx}, {"a.json", "a.Tmj", ExportFormat::Tmj}},
         false,
         ""},
        {{"--export", "a.json", "a.png", "--export", "b.json", "out/b.png"},
         CommandMode::Export,
         "",
         {aPng, {"b.json", "out/b.png", ExportFormat::Png}},
         false,
         ""},
        {{"--check", "a.json"}, CommandMode::Check, "a.json", {}, false, ""},
        {{"--bogus"}, CommandMode::Usage, "", {}, false, "unknown option --bogus"},
        {{"-x", "a.json"}, CommandMode::Usage, "", {}, false, "unknown option -x"},
        {{"--export", "a.json"}, CommandMode::Usage, "", {}, false, "--export needs a town file and an output file"},
        {{"--export"}, CommandMode::Usage, "", {}, false, "--export needs a town file and an output file"},
        {{"--export", "a", "b.png", "c"}, CommandMode::Usage, "", {}, false,
         "--export takes one town file and one output file"},
        {{"--export", "a.json", "a.png", "--export", "b.json"}, CommandMode::Usage, "", {}, false,
         "--export needs a town file and an output file"},
        {{"--export", "a.json", "a.jpg"}, CommandMode::Usage, "", {}, false,
         "--export writes .png, .gif, .webp, .tmj or .tmx files, not a.jpg"},
        {{"--export", "a.json", "picture"}, CommandMode::Usage, "", {}, false,
         "--export writes .png, .gif, .webp, .tmj or .tmx files, not picture"},
        {{"--export", "a.json", "out/.png"}, CommandMode::Usage, "", {}, false,
         "--export writes .png, .gif, .webp, .tmj or .tmx files, not out/.png"},
        {{"--export", "a.json", "maps/.tmj"}, CommandMode::Usage, "", {}, false,
         "--export writes .png, .gif, .webp, .tmj or .tmx files, not maps/.tmj"},
        {{"--export", "a.json", "a.tsj"}, CommandMode::Usage, "", {}, false,
         "--export writes .png, .gif, .webp, .tmj or .tmx files, not a.tsj"},
        {{"--export", "a.json", "a.tmx.json"}, CommandMode::Usage, "", {}, false,
         "--export writes .png, .gif, .webp, .tmj or .tmx files, not a.tmx.json"},
        {{"--export", "a.json", ""}, CommandMode::Usage, "", {}, false, "the output file's name is empty"},
        {{"--export", "", "a.png"}, CommandMode::Usage, "", {}, false, "the town file's name is empty"},
        {{"--check"}, CommandMode::Usage, "", {}, false, "--check needs a town file"},
        {{"--check", ""}, CommandMode::Usage, "", {}, false, "the town file's name is empty"},
        {{"--check", "a", "b"}, CommandMode::Usage, "", {}, false, "--check takes one town file"},
        {{"--check", "a", "--export", "b"}, CommandMode::Usage, "", {}, false,
         "--export and --check cannot be given together"},
        {{"--overlay", "a.json"}, CommandMode::Usage, "", {}, false, "--overlay goes with --export"},
        {{"a.json", "b.json"}, CommandMode::Usage, "", {}, false, "the editor takes one town file"},
        {{""}, CommandMode::Usage, "", {}, false, "the town file's name is empty"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Each argument is bracketed in the trace so that empty and dash-led arguments can be told
        // apart on failure.
        for (const std::string& argument : c.arguments) shown += "[" + argument + "] ";
        SCOPED_TRACE(shown);
        const CommandLine command = parseCommandLine(c.arguments);
        EXPECT_EQ(command.mode, c.mode);
        EXPECT_EQ(command.town, c.town);
        EXPECT_EQ(command.exports, c.exports);
        EXPECT_EQ(command.overlay, c.overlay);
        // Usage cases expect an empty town, no exports and no overlay beside the message, so a
        // refused line carries nothing but its error.
        EXPECT_EQ(command.error, c.error);
    }
}

TEST(CommandLine, ScaleGoesWithTheEditorOnly) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<int> scale;
        std::string town;
        std::string error;  // none when the editor is to run
    };
    // "--scale" takes the next argument as its value whatever it is, so "town.json" fails as a
    // number, while after "--" the word "--scale" is a town. The "=" form with nothing after it
    // gives an empty value, which is also refused.
    const Case cases[] = {
        {{"--scale", "2"}, 2, "", ""},
        {{"--scale=3", "town.json"}, 3, "town.json", ""},
        {{"town.json", "--scale", "8"}, 8, "town.json", ""},
        {{"--scale", "1", "--", "--scale"}, 1, "--scale", ""},
        {{"town.json"}, {}, "town.json", ""},
        {{"--scale"}, {}, "", "--scale needs a number from 1 to 8"},
        {{"--scale", "9"}, {}, "", "--scale takes a whole number from 1 to 8, not \"9\""},
        {{"--scale", "0"}, {}, "", "--scale takes a whole number from 1 to 8, not \"0\""},
        {{"--scale=", "town.json"}, {}, "", "--scale takes a whole number from 1 to 8, not \"\""},
        {{"--scale", "town.json"}, {}, "", "--scale takes a whole number from 1 to 8, not \"town.json\""},
        {{"--scale", "2", "--check", "a.json"}, {}, "", "--scale goes with the editor"},
        {{"--export", "a.json", "a.png", "--scale=2"}, {}, "", "--scale goes with the editor"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) shown += "[" + argument + "] ";
        SCOPED_TRACE(shown);
        const CommandLine command = parseCommandLine(c.arguments);
        // Every accepted line here runs the editor, and a --scale beside --check or --export turns
        // the whole line into Usage.
        EXPECT_EQ(command.mode, c.error.empty() ? CommandMode::Edit : CommandMode::Usage);
        EXPECT_EQ(command.error, c.error);
        if (!c.error.empty()) continue;
        // An absent --scale leaves scale empty rather than defaulting to a number.
        EXPECT_EQ(command.scale, c.scale);
        EXPECT_EQ(command.town, c.town);
    }
}

TEST(CommandLine, TheUsageNamesEveryFormat) {
    const std::string usage = usageText();
    for (const char* extension :
         {".png, .gif, .webp, .tmj or .tmx\n", "  .png  ", "  .gif  ", "  .webp  ", "  .tmj  ", "  .tmx  "})
        EXPECT_NE(usage.find(extension), std::string::npos) << extension;
}

TEST(CommandLine, WithoutADisplayTheEditorSaysWhatToDoInstead) {
    // With both arguments null, the message must name an alternative command and the export option
    // on a single line.
    const std::string problem = missingDisplayProblem(nullptr, nullptr);
    EXPECT_NE(problem.find("xvfb-run"), std::string::npos) << problem;
    EXPECT_NE(problem.find("--export"), std::string::npos) << problem;
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
    // Empty strings count the same as unset ones and give the same message.
    EXPECT_EQ(missingDisplayProblem("", ""), problem) << "empty counts as unset";
    // Either argument set to a non-empty value means there is a display, and the empty string
    // reports no problem.
    EXPECT_EQ(missingDisplayProblem(":0", nullptr), "");
    EXPECT_EQ(missingDisplayProblem(nullptr, "wayland-0"), "");
}

// --check against town files on disk: every entry the load drops, with its line, then the summary.
class CheckTown : public ::testing::Test {
protected:
    // Each call writes the text to the same file in this test's temporary folder and loads it into
    // a fresh 45-row, 80-column World.
    CheckResult check(const std::string& text) {
        writeBytes(path, text);
        World world(45, 80);
        return checkTown(path, world);
    }

    // folder is declared before path, so it is built first and path can be made from it.
    TempFolder folder;
    std::string path = folder / "town.json";
};

TEST_F(CheckTown, AWholeTownIsSummedUp) {
    const CheckResult result = check(R"({
  "rows": 45,
  "cols": 80,
  "tiles": [
    {"x": 0, "y": 0, "type": 1, "rotation": 0},
    {"x": 1, "y": 0, "type": 1, "rotation": 0},
    {"x": 2, "y": 0, "type": 1, "rotation": 0},
    {"x": 2, "y": 1, "type": 1, "rotation": 0},
    {"x": 10, "y": 10, "type": 2, "rotation": 0},
    {"x": 11, "y": 10, "type": 2, "rotation": 0},
    {"x": 10, "y": 11, "type": 2, "rotation": 0},
    {"x": 11, "y": 11, "type": 2, "rotation": 0},
    {"x": 20, "y": 5, "type": 3, "rotation": 90}
  ],
  "buildings": [
    {"x": 4, "y": 4, "type": 1},
    {"x": 30, "y": 4, "type": 3},
    {"x": 40, "y": 4, "type": 3}
  ]
})");
    // Status 0 means nothing was dropped. The lines give the load, the grid, piece counts by kind,
    // building counts by kind, and then the path network.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.error, "");
    const std::vector<std::string> expected = {
        path + ": loads whole",
        "grid: 80 x 45 squares",
        "pieces: 4 Path, 1 Road, 1 Track",
        "buildings: 1 Red House, 2 Pizza Shop",
        // An L of four path squares: its two ends and the corner are nodes, joined by two runs.
        "path network: 3 nodes, 2 runs",
    };
    EXPECT_EQ(result.lines, expected);
}

TEST_F(CheckTown, EachDroppedEntryIsNamedWithItsLineAndWhy) {
    const CheckResult result = check(R"({
  "rows": 45,
  "cols": 80,
  "tiles": [
    {"x": 1, "y": 1, "type": 1, "rotation": 0},
    {"x": 200, "y": 1, "type": 1, "rotation": 0},
    {"x": 1, "y": 1, "type": 1, "rotation": 0},
    {"x": 79, "y": 44, "type": 2, "rotation": 0}
  ],
  "buildings": [
    {"x": 10, "y": 10, "type": 1},
    {"x": 11, "y": 10, "type": 2},
    {"x": 79, "y": 44, "type": 3}
  ]
})");
    // Any dropped entry makes the status 1, even though the rest of the town still loads.
    EXPECT_EQ(result.status, 1);
    const std::vector<std::string> expected = {
        path + ":5: Path square at (1, 1): replaced by the entry on line 7 for the same square",
        path + ":6: Path square at (200, 1): outside the grid of 80 x 45 squares",
        path + ":8: Road square at (79, 44): its piece would reach past the edge of the grid",
        path + ":12: House at (11, 10): overlaps the Red House at (10, 10)",
        path + ":13: Pizza Shop at (79, 44): does not fit in the grid of 80 x 45 squares",
        path + ": 5 entries dropped",
        "grid: 80 x 45 squares",
        "pieces: 1 Path",
        "buildings: 1 Red House",
        "path network: 1 node, 0 runs",
    };
    EXPECT_EQ(result.lines, expected);
}

TEST_F(CheckTown, AFileThatCannotBeLoadedIsOneLineWithItsReason) {
    struct Case {
        const char* name;
        std::string text;  // written as the file; empty: no file at all
        std::string error;
    };
    const Case cases[] = {
        {"missing", "", "brindlewick: cannot load " + path + ": it is missing"},
        {"a number too large on line 5",
         "{\n \"rows\": 45,\n \"cols\": 80,\n \"tiles\": [\n  {\"x\": 99999999999, \"y\": 1, \"type\": 1}\n ]\n}\n",
         "brindlewick: cannot load " + path + ": line 5: the \"x\" of this entry is out of range"},
        {"an entry without its type on line 3",
         "{\"tiles\": [\n  {\"x\": 1, \"y\": 1, \"type\": 1},\n  {\"x\": 2, \"y\": 1}\n]}\n",
         "brindlewick: cannot load " + path + ": line 3: this entry has no \"type\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The file is removed first, so the missing case cannot find one left behind by an earlier
        // case.
        std::filesystem::remove(path);
        World world(45, 80);
        if (!c.text.empty()) writeBytes(path, c.text);
        // A load failure gives one error line naming the file and the reason, status 1, and no
        // summary lines.
        const CheckResult result = checkTown(path, world);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.lines.empty());
    }
}

// The issue's table for --check: every file that is no town is one line naming why, with status 1,
// and every formatting of a town's JSON is the town.
TEST_F(CheckTown, AFileThatIsNoTownIsRefusedWithWhyAndAnyFormattingOfATownLoads) {
    // own is laid out as the editor writes it. pretty, sorted and crlf hold the same town written
    // differently, and each must give the same summary.
    const std::string own = "{\n  \"rows\": 45,\n  \"cols\": 80,\n  \"tiles\": [\n"
                            "    {\"x\": 0, \"y\": 0, \"type\": 1, \"rotation\": 0},\n"
                            "    {\"x\": 1, \"y\": 0, \"type\": 1, \"rotation\": 0}\n  ],\n  \"buildings\": [\n"
                            "    {\"x\": 4, \"y\": 4, \"type\": 2}\n  ]\n}\n";
    const std::string pretty = "{\n    \"rows\": 45,\n    \"cols\": 80,\n    \"tiles\": [\n        {\n"
                               "            \"x\": 0,\n            \"y\": 0,\n            \"type\": 1,\n"
                               "            \"rotation\": 0\n        },\n        {\n            \"x\": 1,\n"
                               "            \"y\": 0,\n            \"type\": 1,\n            \"rotation\": 0\n"
                               "        }\n    ],\n    \"buildings\": [\n        {\n            \"x\": 4,\n"
                               "            \"y\": 4,\n            \"type\": 2\n        }\n    ]\n}\n";
    const std::string sorted = R"({"buildings": [{"type": 2, "x": 4, "y": 4}], "cols": 80, "rows": 45,
 "tiles": [{"rotation": 0, "type": 1, "x": 0, "y": 0}, {"rotation": 0, "type": 1, "x": 1, "y": 0}]})";
    std::string crlf;
    // Every "\n" becomes "\r\n", so the file differs from own only in its line ends.
    for (const char c : own) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::vector<std::string> loaded = {path + ": loads whole", "grid: 80 x 45 squares", "pieces: 2 Path",
                                             "buildings: 1 House", "path network: 2 nodes, 1 run"};
    const std::string refused = "brindlewick: cannot load " + path + ": not a town file: ";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        std::string error;
    };
    const Case cases[] = {
        {"the editor's own", own, loaded, ""},
        {"pretty-printed", pretty, loaded, ""},
        {"sorted keys", sorted, loaded, ""},
        {"CR LF", crlf, loaded, ""},
        {"a byte order mark", "\xEF\xBB\xBF" + own, loaded, ""},
        {"truncated", own.substr(0, own.find("{\"x\": 1")), {}, refused + "line 6, column 5: unexpected end of the text"},
        {"[]", "[]", {}, refused + "an array, not an object"},
        {"[1,2,3]", "[1,2,3]\n", {}, refused + "an array, not an object"},
        {"{}",
         "{}\n",
         {path + ": loads whole", "grid: 80 x 45 squares", "pieces: none", "buildings: none",
          "path network: 0 nodes, 0 runs"},
         ""},
        {"a package.json", "{\n  \"name\": \"brindlewick\",\n  \"version\": \"0.1.0\"\n}\n", {},
         refused + "no \"tiles\" or \"buildings\""},
        {"a number", "12\n", {}, refused + "a number, not an object"},
        {"an empty file", std::string(), {}, refused + "it is empty"},
        {"binary bytes", std::string("\x7f" "ELF\x02\x01\x01\0\0\0", 10), {}, refused + "line 1, column 1: invalid literal"},
        {"a missing comma", "{\"tiles\": [\n  {\"x\": 0, \"y\": 0, \"type\": 1}\n  {\"x\": 1, \"y\": 0, \"type\": 1}\n]}", {},
         refused + "line 3, column 3: expected ',' or ']'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text still writes a file here, which is refused as empty, unlike the missing
        // file of the previous test.
        writeBytes(path, c.text);
        World world(45, 80);
        const CheckResult result = checkTown(path, world);
        EXPECT_EQ(result.lines, c.lines);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.status, c.error.empty() ? 0 : 1);
    }
}
}  // namespace

// .gif and .webp outputs are moving pictures. --seconds, --fps and --seed each take the next
// argument as their value, and they are allowed only when at least one export is .gif or .webp.
TEST(CommandLine, MovingPicturesTakeTheirFormatFromTheExtensionAndTheirOptionsWithAValue) {
    struct Case {
        std::vector<std::string> arguments;
        std::vector<ExportJob> exports;
        MovieSettings movie;
        std::string error;  // a usage error when not empty
    };
    const MovieSettings defaults;
    const ExportJob gif{"a.json", "a.gif", ExportFormat::Gif};
    // Options may come before or after --export. The largest seed is 2 to the 64 minus 1. A .png
    // mixed with a .webp is enough to allow --fps, and the unset --seconds and --seed keep 6.0 and
    // DefaultMovieSeed. In the last case --fps takes "--seed" as its value and refuses it.
    const Case cases[] = {
        {{"--export", "a.json", "a.gif"}, {gif}, defaults, ""},
        {{"--export", "a.json", "Town.WebP"}, {{"a.json", "Town.WebP", ExportFormat::Webp}}, defaults, ""},
        {{"--export", "a.json", "a.gif", "--seconds", "2.5", "--fps", "50", "--seed", "18446744073709551615"},
         {gif},
         {2.5, 50, 18446744073709551615u},
         ""},
        {{"--seconds", "60", "--fps", "1", "--export", "a.json", "a.gif", "--seed", "0"}, {gif}, {60.0, 1, 0}, ""},
        {{"--fps", "10", "--export", "a.json", "a.png", "--export", "b.json", "b.webp"},
         {{"a.json", "a.png", ExportFormat::Png}, {"b.json", "b.webp", ExportFormat::Webp}},
         {6.0, 10, DefaultMovieSeed},
         ""},
        {{"--export", "a.json", "a.png", "--fps", "10"}, {}, defaults, "--fps goes with a .gif or .webp output"},
        {{"--seed", "3", "a.json"}, {}, defaults, "--seed goes with a .gif or .webp output"},
        {{"--check", "a.json", "--seconds", "2"}, {}, defaults, "--seconds goes with a .gif or .webp output"},
        {{"--export", "a.json", "a.gif", "--fps"}, {}, defaults, "--fps needs a value"},
        {{"--export", "a.json", "a.gif", "--fps", "--seed", "2"}, {}, defaults,
         "--fps takes a whole number from 1 to 50, not --seed"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& argument : c.arguments) shown += "[" + argument + "] ";
        SCOPED_TRACE(shown);
        const CommandLine command = parseCommandLine(c.arguments);
        EXPECT_EQ(command.error, c.error);
        // Every accepted line in this table is an export.
        EXPECT_EQ(command.mode, c.error.empty() ? CommandMode::Export : CommandMode::Usage);
        EXPECT_EQ(command.exports, c.exports);
        if (c.error.empty()) {
            // Movie settings are compared only when the line was accepted.
            EXPECT_EQ(command.movie, c.movie);
        }
    }
    // Each value out of its range, or no number at all.
    const std::pair<const char*, std::vector<std::string>> badValues[] = {
        {"--seconds", {"0", "-1", "60.5", "61", "nan", "inf", "", "2s", "two", "0x10"}},
        {"--fps", {"0", "51", "-5", "2.5", "", "20fps", "+20"}},
        {"--seed", {"-1", "18446744073709551616", "1.5", "", "seed"}},
    };
    for (const auto& [option, values] : badValues)
        for (const std::string& value : values) {
            SCOPED_TRACE(std::string(option) + " [" + value + "]");
            const CommandLine command = parseCommandLine({"--export", "a.json", "a.gif", option, value});
            EXPECT_EQ(command.mode, CommandMode::Usage);
            // Only the option's name at the start and the refused value at the end are checked, so
            // the range wording in between may change.
            EXPECT_TRUE(command.error.starts_with(std::string(option) + " takes ")) << command.error;
            EXPECT_TRUE(command.error.ends_with(", not " + value)) << command.error;
        }
}
