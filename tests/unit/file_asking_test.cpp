// Opening towns and saving them under other names, against real files: the prompt, the dialog
// program, dropped files, and what an undo of an open brings back.
#include "app/editing/file_asking.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "editor_driver.h"
#include "persistence/world_file.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {
// The companion files come from the town's path as given: a lower-case ".json" ending is swapped
// for "-unsaved.json", ".png", ".tmj" and ".gif", and any other ending stays in the stem. So
// "odd.JSON" gives "odd.JSON-unsaved.json", and "plain" gives "plain-unsaved.json".
TEST(TownFiles, ANamedTownKeepsItsCompanionsBesideItAndTheTitleNamesIt) {
    // One row per town path, with the expected companions and the window title with and without
    // unsaved changes.
    struct Case {
        std::string path;
        std::string unsaved;
        std::string picture;
        std::string map;
        std::string movie;
        std::string title;         // saved
        std::string unsavedTitle;  // with changes
    };
    // The rows cover a relative path, an absolute one with a space, one with no suffix and one
    // with an upper-case suffix. Three more already end in a companion's suffix: "town.png" keeps
    // its whole name as the stem, so its picture is "town.png.png" and not the town file itself.
    const Case cases[] = {
        {"towns/harbour.json", "towns/harbour-unsaved.json", "towns/harbour.png", "towns/harbour.tmj",
         "towns/harbour.gif", "Brindlewick - harbour.json", "Brindlewick - harbour.json *"},
        {"/abs/My Town.json", "/abs/My Town-unsaved.json", "/abs/My Town.png", "/abs/My Town.tmj", "/abs/My Town.gif",
         "Brindlewick - My Town.json", "Brindlewick - My Town.json *"},
        {"plain", "plain-unsaved.json", "plain.png", "plain.tmj", "plain.gif", "Brindlewick - plain",
         "Brindlewick - plain *"},
        {"odd.JSON", "odd.JSON-unsaved.json", "odd.JSON.png", "odd.JSON.tmj", "odd.JSON.gif", "Brindlewick - odd.JSON",
         "Brindlewick - odd.JSON *"},
        {"town.png", "town.png-unsaved.json", "town.png.png", "town.png.tmj", "town.png.gif", "Brindlewick - town.png",
         "Brindlewick - town.png *"},
        {"town.tmj", "town.tmj-unsaved.json", "town.tmj.png", "town.tmj.tmj", "town.tmj.gif", "Brindlewick - town.tmj",
         "Brindlewick - town.tmj *"},
        {"town.gif", "town.gif-unsaved.json", "town.gif.png", "town.gif.tmj", "town.gif.gif", "Brindlewick - town.gif",
         "Brindlewick - town.gif *"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // townFilesFor takes only the path, so every companion in a row follows from that one
        // string.
        const TownFiles files = townFilesFor(c.path);
        EXPECT_EQ(files.world, c.path);
        EXPECT_EQ(files.unsaved, c.unsaved);
        EXPECT_EQ(files.picture, c.picture);
        // Each EXPECT_NE checks the collision rows: if a companion equalled the town's path,
        // writing the picture, map or moving picture would overwrite the town.
        EXPECT_NE(files.picture, files.world) << "the picture never lands on the town";
        EXPECT_EQ(files.map, c.map);
        EXPECT_NE(files.map, files.world) << "the map never lands on the town";
        EXPECT_EQ(files.movie, c.movie);
        EXPECT_NE(files.movie, files.world) << "nor does the moving picture";
        // The title takes the file name without its folder ("/abs/My Town.json" shows as "My
        // Town.json") after the program's name, and unsaved changes add " *".
        EXPECT_EQ(windowTitle(files, false), c.title);
        EXPECT_EQ(windowTitle(files, true), c.unsavedTitle);
    }
    // A default TownFiles uses relative paths under saves/. Its picture, map and movie are named
    // town.*, not world.*, and its title is the bare program name.
    const TownFiles defaults;
    EXPECT_EQ(defaults.world, "saves/world.json");
    EXPECT_EQ(defaults.picture, "saves/town.png");
    EXPECT_EQ(defaults.map, "saves/town.tmj");
    EXPECT_EQ(defaults.movie, "saves/town.gif");
    EXPECT_EQ(windowTitle(defaults, false), "Brindlewick");
    EXPECT_EQ(windowTitle(defaults, true), "Brindlewick *");
    // defaultTownFilesIn puts the same default names inside any given folder. The title is still
    // bare, so a town in its default names shows no file name wherever its folder is.
    const TownFiles data = defaultTownFilesIn("/home/ann/.local/share/brindlewick");
    EXPECT_EQ(data.world, "/home/ann/.local/share/brindlewick/world.json");
    EXPECT_EQ(data.unsaved, "/home/ann/.local/share/brindlewick/world-unsaved.json");
    EXPECT_EQ(data.picture, "/home/ann/.local/share/brindlewick/town.png");
    EXPECT_EQ(data.map, "/home/ann/.local/share/brindlewick/town.tmj");
    EXPECT_EQ(data.movie, "/home/ann/.local/share/brindlewick/town.gif");
    EXPECT_EQ(windowTitle(data, false), "Brindlewick");
}

// Cursor moves and backspace step over whole UTF-8 characters, never half of one, while cursor
// stays a byte offset into text.
TEST(FilePrompt, EditsTextByWholeCharacters) {
    // A new prompt puts the cursor at the end of its text, and promptLine puts the question's
    // label in front of the text.
    FilePrompt prompt = makeFilePrompt(FileQuestion::SaveAs, "a\xC3\xA9.json");  // "aé.json"
    EXPECT_EQ(promptLine(prompt), "Save town as: a\xC3\xA9.json");
    // Five steps left pass over the five one-byte characters of ".json", which leaves the cursor
    // just after the two-byte character.
    for (int i = 0; i < 5; ++i) moveLeftInPrompt(prompt);
    EXPECT_EQ(promptLineBeforeCursor(prompt), "Save town as: a\xC3\xA9");
    // One more step jumps both bytes at once: the text before the cursor shrinks from three bytes
    // to one.
    moveLeftInPrompt(prompt);
    EXPECT_EQ(promptLineBeforeCursor(prompt), "Save town as: a") << "the cursor steps over both bytes of the é";
    // Stepping right again puts the cursor after the two-byte character, so the backspace that
    // follows has a whole character to remove.
    moveRightInPrompt(prompt);
    backspaceInPrompt(prompt);
    EXPECT_EQ(prompt.text, "a.json") << "backspace takes the whole é";
    // Typed text goes in at the cursor, which sits after "a" once the backspace is done, and a
    // three-byte character goes in whole.
    typeIntoPrompt(prompt, "\xE2\x82\xAC");  // "€"
    EXPECT_EQ(prompt.text, "a\xE2\x82\xAC.json");
    // Twenty steps left stop at position 0, and a backspace there changes nothing.
    for (int i = 0; i < 20; ++i) moveLeftInPrompt(prompt);
    backspaceInPrompt(prompt);
    EXPECT_EQ(prompt.text, "a\xE2\x82\xAC.json") << "nothing before the cursor at the start";
    // Steps right stop at text.size(), the byte length, not the character count.
    for (int i = 0; i < 20; ++i) moveRightInPrompt(prompt);
    EXPECT_EQ(prompt.cursor, prompt.text.size());

    // A Replace prompt is a yes-or-no question: typing and backspace leave its text alone, and
    // promptLine builds a sentence around the text, not a label in front of it.
    FilePrompt replace = makeFilePrompt(FileQuestion::Replace, "old.json");
    typeIntoPrompt(replace, "x");
    backspaceInPrompt(replace);
    EXPECT_EQ(replace.text, "old.json") << "a yes-or-no question takes no text";
    EXPECT_EQ(promptLine(replace), "old.json exists: Enter replaces it, Escape keeps it");
    EXPECT_EQ(promptLine(makeFilePrompt(FileQuestion::Open, "t.json")), "Open town: t.json");
}

// A folder of executables standing in for the dialog programs.
class DialogPrograms : public ::testing::Test {
protected:
    void makeProgram(const std::string& name, const std::string& script) {
        const std::string path = folder / name;
        writeBytes(path, "#!/bin/sh\n" + script);
        ::chmod(path.c_str(), 0755);
    }

    TempFolder folder;
    // bin is the folder as a string, used both as a PATH entry and as the prefix of the program
    // paths expected back.
    std::string bin = folder.path().string();
};

// chooseDialogTool takes the setting, the PATH value and the desktop value as strings or null,
// with no environment read here, so each case is fixed by its row.
TEST_F(DialogPrograms, TheSettingOrTheDesktopChoosesAndTheEditorsPromptIsTheFallback) {
    makeProgram("zenity", "exit 0\n");
    makeProgram("kdialog", "exit 0\n");
    writeBytes(folder / "plain-file", "not a program");
    // A folder that does not exist comes first in PATH, so the search has to skip it and find the
    // programs in the second entry.
    const std::string bothText = "/nonexistent:" + bin;
    const char* const both = bothText.c_str();
    struct Case {
        const char* setting;
        const char* path;
        const char* desktop;
        DialogKind kind;
    };
    // With no setting or with "auto" or "", the desktop decides. KDE, alone or anywhere in a colon
    // list such as "ubuntu:KDE", picks kdialog, and anything else picks zenity. A named program
    // wins over the desktop, but falls back to the prompt when PATH lacks it, and an empty or
    // unset PATH always gives the prompt.
    const Case cases[] = {
        {nullptr, both, nullptr, DialogKind::Zenity},
        {"auto", both, "GNOME", DialogKind::Zenity},
        {"", both, "KDE", DialogKind::Kdialog},
        {nullptr, both, "ubuntu:KDE", DialogKind::Kdialog},
        {"prompt", both, nullptr, DialogKind::Prompt},
        {"kdialog", both, nullptr, DialogKind::Kdialog},
        {"zenity", both, "KDE", DialogKind::Zenity},
        {"zenity", "/nonexistent", nullptr, DialogKind::Prompt},
        {nullptr, "", nullptr, DialogKind::Prompt},
        {nullptr, nullptr, nullptr, DialogKind::Prompt},
        // A relative folder of PATH (the working folder) is never where a dialog is taken from.
        {nullptr, ".", nullptr, DialogKind::Prompt},
    };
    for (const Case& c : cases) {
        // Null settings and paths are shown as "(unset)", since building a std::string from a null
        // pointer is undefined.
        SCOPED_TRACE(std::string(c.setting ? c.setting : "(unset)") + " PATH=" + (c.path ? c.path : "(unset)"));
        const DialogTool tool = chooseDialogTool(c.setting, c.path, c.desktop);
        EXPECT_EQ(tool.kind, c.kind);
        // The tool carries the full path found on PATH, not the bare name, so the program found is
        // the one later started.
        if (c.kind == DialogKind::Zenity) { EXPECT_EQ(tool.program, bin + "/zenity"); }
        if (c.kind == DialogKind::Kdialog) { EXPECT_EQ(tool.program, bin + "/kdialog"); }
    }
}

// The program's arguments go straight to the new process, with no shell between: the script
// records them, and the test compares them line by line with what dialogArguments built.
TEST_F(DialogPrograms, AFileNameIsPassedAsOneArgumentAndTheAnswerReadAsItCame) {
    // The program writes each argument on a line of its own into a file, and answers with a file name
    // holding a space, a quote and a semicolon: none of it is ever read by a shell.
    makeProgram("zenity", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + (folder / "arguments") +
                              "\"\nprintf '%s\\n' \"/tmp/my town's; rm -rf x.json\"\n");
    // The tool is built directly, so this test does not depend on what chooseDialogTool picks.
    const DialogTool tool{DialogKind::Zenity, bin + "/zenity"};
    // The current name holds a space, a semicolon and a command substitution. A shell would split
    // or expand these, so any change to them shows up in the recorded arguments.
    const std::string current = "/towns/a b;$(x).json";
    const std::vector<std::string> arguments = dialogArguments(tool, FileQuestion::Open, current);
    ASSERT_FALSE(arguments.empty());
    // dialogArguments returns a full argument vector, with the program itself first, as exec
    // expects.
    EXPECT_EQ(arguments[0], tool.program);

    DialogProcess dialog;
    // start launches the program without waiting; running() stays true until a poll sees the
    // process end.
    ASSERT_TRUE(dialog.start(arguments));
    EXPECT_TRUE(dialog.running());
    // It ends on its own; poll as the frame loop does, a generous time at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // poll returns true once the process has ended. The loop sleeps 5 ms between polls and gives
    // up after 60 seconds, so a hung script cannot stall the suite.
    while (!dialog.poll() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(dialog.running());
    // answered() is true here because the script exited 0 after printing a name; the next test
    // shows that a non-zero exit gives no answer.
    EXPECT_TRUE(dialog.answered());
    // The answer is the printed line without its newline, with the quote, semicolon and spaces
    // kept as they came.
    EXPECT_EQ(dialog.answer(), "/tmp/my town's; rm -rf x.json");
    std::string expected;
    // The script wrote arguments[1] onward, one per line, so joining them with newlines must match
    // the recorded file byte for byte.
    for (std::size_t i = 1; i < arguments.size(); ++i) expected += arguments[i] + "\n";
    EXPECT_EQ(readBytes(folder / "arguments"), expected);
    // The current file goes in one argument as "--filename=" followed by the path, without
    // quoting.
    EXPECT_NE(expected.find("--filename=" + current), std::string::npos) << expected;
}

TEST_F(DialogPrograms, ACancelledDialogAnswersNothingAndOneStillRunningIsEndedWhenStopped) {
    // Exit status 1 is how the script stands in for a user cancelling the dialog.
    makeProgram("zenity", "exit 1\n");
    DialogProcess cancelled;
    ASSERT_TRUE(cancelled.start({bin + "/zenity", "--file-selection"}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!cancelled.poll() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(cancelled.answered());

    // "exec sleep 600" replaces the shell, so the started process itself waits ten minutes. The
    // first poll reports it still running, and stop must end it without waiting.
    makeProgram("kdialog", "exec sleep 600\n");
    DialogProcess waiting;
    ASSERT_TRUE(waiting.start({bin + "/kdialog"}));
    EXPECT_FALSE(waiting.poll());
    waiting.stop();
    EXPECT_FALSE(waiting.running());
    EXPECT_FALSE(waiting.answered());

    DialogProcess missing;
    // A program that is not there makes start return false, and nothing is left counted as
    // running.
    EXPECT_FALSE(missing.start({bin + "/no-such-program"}));
    EXPECT_FALSE(missing.running());
}

// Whether the process is gone: ended and reaped, or ended and waiting for its parent to reap it.
bool processGone(pid_t pid) {
    // Signal 0 only checks that the pid can be signalled, so any failure is taken as the process
    // being gone.
    if (::kill(pid, 0) != 0) return true;
    // For a process still present, the stat line's state letter tells a zombie (ended, not yet
    // reaped) from one still running.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The command name sits in parentheses and may itself hold spaces or ')', so the last ')' is
    // searched for. The state letter comes two characters after it, past the space.
    const std::size_t close = line.rfind(')');
    // A stat file that could not be read gives an empty line, so no ')' is found, and that also
    // counts as gone.
    return close == std::string::npos || line.substr(close + 2, 1) == "Z";
}

// Polls the dialog as the frame loop does, a generous time at most; whether it ended.
bool pollUntilEnded(DialogProcess& dialog) {
    // Returns false only when 60 seconds pass without poll reporting the end; between polls it
    // sleeps 5 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!dialog.poll())
        if (std::chrono::steady_clock::now() > deadline) return false;
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return true;
}

// stop has to end the whole process group, including children that outlive their parent and
// programs that ignore SIGTERM.
TEST_F(DialogPrograms, StoppingEndsTheProgramAndAllItStartedWhateverItDoes) {
    struct Case {
        const char* name;
        std::string script;  // writes the pids it wants checked into the file "pids", one a line
    };
    const std::string pids = folder / "pids";
    // $$ is the script's own pid and $! the pid of its last background child. The first case
    // ignores TERM, the second leaves a sleeping child that would be orphaned if only the shell
    // died, and the third does both.
    const Case cases[] = {
        {"a program that ignores SIGTERM", "trap '' TERM\necho $$ > '" + pids + "'\nwhile :; do sleep 1; done\n"},
        {"a wrapper whose child would outlive it",
         "sleep 600 &\necho $! > '" + pids + "'\necho $$ >> '" + pids + "'\nwait\n"},
        {"a wrapper that ignores SIGTERM, and its child",
         "trap '' TERM\n(trap '' TERM; while :; do sleep 1; done) &\necho $! > '" + pids + "'\necho $$ >> '" + pids +
             "'\nwait\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pids file is removed so that the wait below does not read pids left by the previous
        // case.
        std::filesystem::remove(pids);
        makeProgram("zenity", c.script);
        DialogProcess dialog;
        ASSERT_TRUE(dialog.start({bin + "/zenity"}));
        // Its pids, once it has written them.
        std::vector<pid_t> started;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The file is read again until it holds the full count: two when the script appends a
        // second line with ">>", else one. A half-written file is simply read again.
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream file(pids);
            std::vector<pid_t> read;
            for (pid_t pid = 0; file >> pid;) read.push_back(pid);
            if (read.size() == (c.script.find(">>") != std::string::npos ? 2u : 1u)) {
                started = read;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // If no pids were seen there is nothing to check, so the case stops here.
        ASSERT_FALSE(started.empty()) << "the program never wrote its pids";
        // poll is false before stop, so the kill below is what ends the program, not the script
        // ending on its own.
        EXPECT_FALSE(dialog.poll());
        dialog.stop();
        EXPECT_FALSE(dialog.running());
        // Each pid gets its own 60-second wait, because an orphaned child handed to another parent
        // may stay a zombie for a moment, and processGone counts a zombie as gone.
        for (const pid_t pid : started) {
            // The group was sent SIGKILL: gone at once, though an orphan may wait a moment to be reaped.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!processGone(pid) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            EXPECT_TRUE(processGone(pid)) << "process " << pid << " still runs";
        }
    }
}

TEST_F(DialogPrograms, AnAnswerEndedByACarriageReturnAndALineFeedIsTheNameAlone) {
    // The script prints the name followed by a carriage return and a line feed.
    makeProgram("zenity", "printf 'town.json\\r\\n'\n");
    DialogProcess dialog;
    ASSERT_TRUE(dialog.start({bin + "/zenity"}));
    ASSERT_TRUE(pollUntilEnded(dialog));
    EXPECT_EQ(dialog.answer(), "town.json");
}

// The editor's file handling through its one update, with its own prompt, against real files.
class OpenAndSaveAs : public ::testing::Test {
protected:
    // Every test starts with a saves/ folder and a harbour.json in the temporary folder's root.
    // That town has a Path tile at (3,3), which marks it out after an open.
    OpenAndSaveAs() {
        std::filesystem::create_directories(folder / "saves");
        World harbour(8, 8);
        harbour.placeTile(3, 3, TileType::Path, 0);
        EXPECT_TRUE(saveWorld(harbour, folder / "harbour.json"));
    }

    void frame(const FrameInput& input) { driver.frame(input); }
    // Builds one frame with Left Control held and only the given letter pressed. The shift flag
    // turns Ctrl+S into Save As.
    static FrameInput control(char key, bool shift = false) {
        FrameInput input;
        input.leftControlDown = true;
        input.shiftDown = shift;
        input.oPressed = key == 'o';
        input.sPressed = key == 's';
        input.lPressed = key == 'l';
        input.zPressed = key == 'z';
        input.yPressed = key == 'y';
        input.ePressed = key == 'e';
        input.tPressed = key == 't';
        return input;
    }
    static FrameInput typed(const std::string& text) {
        FrameInput input;
        input.typed = text;
        return input;
    }
    static FrameInput enter() {
        FrameInput input;
        input.enterPressed = true;
        return input;
    }
    static FrameInput escape() {
        FrameInput input;
        input.escapePressed = true;
        return input;
    }
    // The editor's own prompt, while it asks.
    FilePrompt* prompt() {
        // Null unless the editor is in Asking mode and that mode holds its own text prompt.
        auto* asking = std::get_if<modes::Asking>(&driver.editor.mode);
        return asking != nullptr && asking->prompt ? &*asking->prompt : nullptr;
    }
    // Clears the prompt's text and types the name, then Enter.
    void answerPrompt(const std::string& name) {
        // An ASSERT in a void helper only leaves the helper, so the calling test carries on and
        // finds the failure in its next check.
        ASSERT_NE(prompt(), nullptr);
        // The prompt starts out holding the current path, so it is emptied directly before the
        // name is typed in one frame and Enter pressed in the next.
        prompt()->text.clear();
        prompt()->cursor = 0;
        frame(typed(name));
        frame(enter());
    }
    const TownFiles& files() const { return driver.editor.town.files(); }
    bool unsaved() { return driver.editor.town.differs(); }
    const std::string& status() const { return driver.status(); }

    TempFolder folder;
    // The driver starts on an empty 8×8 town whose files all sit in saves/ inside the temporary
    // folder, given one by one; the last member is left default-constructed.
    EditorDriver driver{World(8, 8), TownFiles{folder / "saves/world.json", folder / "saves/world-unsaved.json",
                                               folder / "saves/town.png", folder / "saves/town.tmj",
                                               folder / "saves/town.gif", {}}};
    World& world = driver.world();
};

// Opening is one undoable change. Undo brings back both the earlier file name and its unsaved
// edit; redo opens the file again and leaves it clean.
TEST_F(OpenAndSaveAs, OpeningIsOneChangeWhoseUndoBringsBackTheEarlierFile) {
    world.placeTile(1, 1, TileType::Road, 0);  // unsaved work on the default town
    frame(control('o'));
    ASSERT_NE(prompt(), nullptr);
    // The prompt begins with the current town's path so that it can be edited, not typed from
    // scratch.
    EXPECT_EQ(prompt()->text, files().world) << "the prompt starts from the current file";
    answerPrompt(folder / "harbour.json");
    EXPECT_EQ(driver.mode(), ModeKind::Idle);
    EXPECT_EQ(world.cellAt(3, 3).type, TileType::Path);
    EXPECT_EQ(files().world, folder / "harbour.json");
    // No " *" in the title: a town just opened does not differ from its file.
    EXPECT_EQ(windowTitle(files(), unsaved()), "Brindlewick - harbour.json");

    frame(control('z'));
    EXPECT_EQ(world.cellAt(1, 1).type, TileType::Road) << "the unsaved work is back";
    EXPECT_EQ(files().world, folder / "saves/world.json");
    EXPECT_TRUE(unsaved()) << "and still counts as unsaved";
    // After the undo, Ctrl+S writes to saves/world.json, the file the undo brought back.
    frame(control('s'));
    EXPECT_EQ(status(), "World saved!");
    World saved(8, 8);
    ASSERT_TRUE(loadWorld(saved, folder / "saves/world.json"));
    EXPECT_EQ(saved.cellAt(1, 1).type, TileType::Road);
    World harbour(8, 8);
    ASSERT_TRUE(loadWorld(harbour, folder / "harbour.json"));
    // Reloading harbour.json shows (1,1) still Empty, so the save went only to the default file.
    EXPECT_EQ(harbour.cellAt(1, 1).type, TileType::Empty) << "Ctrl+S after the undo never writes the opened town";

    frame(control('y'));
    EXPECT_EQ(files().world, folder / "harbour.json") << "a redo opens it again";
    EXPECT_EQ(world.cellAt(3, 3).type, TileType::Path);
    EXPECT_FALSE(unsaved());
}

// After an open is undone, new edits go on the history as usual and can be undone themselves.
TEST_F(OpenAndSaveAs, UndoGoesOnWorkingAfterAnOpenIsUndone) {
    frame(control('o'));
    answerPrompt(folder / "harbour.json");
    frame(control('z'));
    ASSERT_EQ(files().world, folder / "saves/world.json");
    const std::size_t steps = driver.editor.town.history().undoSteps();
    // The default tool lays Path, so this click adds exactly one step, and the ASSERT below checks
    // that count.
    driver.click(Button::Left, 6, 6);
    EXPECT_EQ(world.cellAt(6, 6).type, TileType::Path);
    ASSERT_EQ(driver.editor.town.history().undoSteps(), steps + 1);
    frame(control('z'));
    EXPECT_NE(status(), "Nothing to undo");
    EXPECT_EQ(world.cellAt(6, 6).type, TileType::Empty) << "the edit after the undone open is undone";
    // Checked after undoing the edit that came after the undone open: the history's byte total has
    // to stay below MemoryBudget.
    EXPECT_LT(driver.editor.town.history().bytes(), EditHistory::MemoryBudget) << "the history's count is whole";
}

// The history holds the open, the paint at (4,4) and the paint at (5,5); neither the Save As nor
// the Ctrl+S adds a step. Three undos therefore take the editor back to the default file, and one
// redo gives back the open alone.
TEST_F(OpenAndSaveAs, ARedoOfAnOpenBringsBackTheFileOpenedAndNeverSavesOverAnother) {
    // Open a.json, paint, Save As c.json, paint, save; undo past the open; redo it once.
    World a(8, 8);
    a.placeTile(0, 0, TileType::Path, 0);
    ASSERT_TRUE(saveWorld(a, folder / "a.json"));
    const std::string aBytes = readBytes(folder / "a.json");
    frame(control('o'));
    answerPrompt(folder / "a.json");
    driver.click(Button::Left, 4, 4);
    // Shift with Ctrl+S asks for a new name, and c.json becomes the current file from then on.
    frame(control('s', true));
    answerPrompt(folder / "c.json");
    ASSERT_EQ(files().world, folder / "c.json");
    driver.click(Button::Left, 5, 5);
    frame(control('s'));
    const std::string cBytes = readBytes(folder / "c.json");
    frame(control('z'));
    frame(control('z'));
    frame(control('z'));
    // All three undos are spent, and the default file is current again.
    ASSERT_EQ(files().world, folder / "saves/world.json");
    frame(control('y'));
    // The redo returns a.json, the file that was open at the time of the open, not c.json, which
    // the later Save As had made current.
    EXPECT_EQ(files().world, folder / "a.json") << "the redo brings back the file the open opened";
    EXPECT_EQ(worldFileText(world), aBytes);
    EXPECT_EQ(driver.editor.title, "Brindlewick - a.json");
    // This Ctrl+S goes to a.json with the world exactly as read from it, so a.json's bytes stay
    // the same and c.json is not touched.
    frame(control('s'));
    EXPECT_EQ(readBytes(folder / "c.json"), cBytes) << "a save never writes a town over a file it did not come from";
    EXPECT_EQ(readBytes(folder / "a.json"), aBytes);
    // The edits after it come back on the same file: a Save As is no step of the history.
    frame(control('y'));
    // Two redos bring back both paints, and the current file stays a.json throughout.
    frame(control('y'));
    EXPECT_EQ(files().world, folder / "a.json");
    EXPECT_EQ(world.cellAt(5, 5).type, TileType::Path);
}

TEST_F(OpenAndSaveAs, ATownThatCannotBeOpenedChangesNothing) {
    world.placeTile(1, 1, TileType::Road, 0);
    // Valid JSON with a tile whose x no 8×8 town has, so the file is refused; missing.json does
    // not exist at all.
    writeBytes(folder / "broken.json", "{\"rows\": 8, \"cols\": 8, \"tiles\": [{\"x\": 99999999999}]}");
    for (const std::string name : {"broken.json", "missing.json"}) {
        SCOPED_TRACE(name);
        frame(control('o'));
        answerPrompt(folder / name);
        // Both kinds of failure give the same status line naming the file, and the unsaved Road
        // and the current file stay as they were.
        EXPECT_EQ(status(), "Failed to open " + name + "!");
        EXPECT_EQ(world.cellAt(1, 1).type, TileType::Road);
        EXPECT_EQ(files().world, folder / "saves/world.json");
    }
}

// Save As writes under the new name and moves every companion to it. Over an existing file it
// first asks a Replace question, which Enter answers yes and Escape answers no.
TEST_F(OpenAndSaveAs, SaveAsMakesTheNewFileCurrentAndAsksBeforeReplacingAnother) {
    world.placeTile(5, 5, TileType::Road, 0);
    frame(control('s', true));
    ASSERT_NE(prompt(), nullptr);
    EXPECT_EQ(prompt()->question, FileQuestion::SaveAs);
    answerPrompt(folder / "new.json");
    // The status line names the new file without its folder, and its picture and map follow as
    // new.png and new.tmj.
    EXPECT_EQ(status(), "Saved as new.json");
    EXPECT_EQ(files().world, folder / "new.json");
    EXPECT_EQ(files().picture, folder / "new.png");
    EXPECT_EQ(files().map, folder / "new.tmj");
    EXPECT_FALSE(unsaved());
    // Save As wrote only new.json; the old default file never came into being.
    EXPECT_FALSE(std::filesystem::exists(folder / "saves/world.json")) << "a Save As is not a Ctrl+S";

    // Over another town: asked first; Escape keeps it.
    const std::string harbourBefore = readBytes(folder / "harbour.json");
    frame(control('s', true));
    answerPrompt(folder / "harbour.json");
    ASSERT_NE(prompt(), nullptr);
    // Because harbour.json already exists, the answer opens a second question instead of writing.
    EXPECT_EQ(prompt()->question, FileQuestion::Replace);
    frame(escape());
    EXPECT_EQ(driver.mode(), ModeKind::Idle);
    // Here Escape answers the question; it does not reach the editor's ways out.
    EXPECT_FALSE(driver.last.exit.end) << "the Escape that keeps the file quits nothing";
    EXPECT_EQ(readBytes(folder / "harbour.json"), harbourBefore);
    EXPECT_EQ(files().world, folder / "new.json");

    // Enter replaces it.
    frame(control('s', true));
    answerPrompt(folder / "harbour.json");
    // Enter on the Replace question writes the file, and the reload below finds the Road that was
    // painted at (5,5).
    frame(enter());
    EXPECT_EQ(status(), "Saved as harbour.json");
    EXPECT_EQ(files().world, folder / "harbour.json");
    World harbour(8, 8);
    ASSERT_TRUE(loadWorld(harbour, folder / "harbour.json"));
    EXPECT_EQ(harbour.cellAt(5, 5).type, TileType::Road);

    // A Save As that cannot write keeps everything.
    frame(control('s', true));
    // harbour.json is a file, so a path under it cannot be written; the status says so and the
    // current file stays.
    answerPrompt(folder / "harbour.json/x.json");  // a file where a folder must be
    EXPECT_EQ(status(), "Failed to save!");
    EXPECT_EQ(files().world, folder / "harbour.json");
}

// While the prompt asks, letter and digit keys go to its text and are not commands. A drop after
// the prompt is closed opens the town and can be undone like an open.
TEST_F(OpenAndSaveAs, WhileThePromptIsUpTheFramesKeysEditNothingAndADroppedFileOpens) {
    frame(control('o'));
    ASSERT_NE(prompt(), nullptr);
    FrameInput keys = control('s');
    keys.typed = "x";
    // digitPressed[3] would choose a tool outside the prompt; the check below finds the default
    // ground tool still chosen.
    keys.digitPressed[3] = true;
    frame(keys);
    EXPECT_FALSE(std::filesystem::exists(folder / "saves/world.json")) << "Ctrl+S typed into the prompt saves nothing";
    EXPECT_EQ(driver.editor.tool, Tool(GroundTool{TileType::Path, 0})) << "nor does a key choose a tool";
    // The prompt began with the current path and the cursor at its end, so the typed "x" lands
    // after it.
    EXPECT_EQ(prompt()->text, files().world + "x");
    frame(escape());
    EXPECT_FALSE(driver.last.exit.end) << "the Escape that closes the prompt does not reach the ways out";
    EXPECT_EQ(prompt(), nullptr);

    FrameInput drop;
    drop.droppedFiles = {folder / "harbour.json"};
    frame(drop);
    EXPECT_EQ(files().world, folder / "harbour.json");
    EXPECT_EQ(world.cellAt(3, 3).type, TileType::Path);
    frame(control('z'));
    EXPECT_EQ(files().world, folder / "saves/world.json") << "a dropped town is undone as an opened one";
}
TEST_F(OpenAndSaveAs, ThePictureAndTheMapGoBesideTheTownsFileAndTheMessageSaysHowItWent) {
    // driver.last holds what the last frame asked for. Ctrl+T asks only for the map, whose path is
    // the town's map companion, with overlay off until F1 is pressed.
    frame(control('t'));
    ASSERT_TRUE(driver.last.map.has_value());
    EXPECT_EQ(driver.last.map->path, folder / "saves/town.tmj");
    EXPECT_FALSE(driver.last.map->overlay);
    EXPECT_FALSE(driver.last.picture.has_value()) << "Ctrl+T asks for the map alone";

    // They follow the town's file, and the path network as shown.
    frame(control('s', true));
    answerPrompt(folder / "harbour2.json");
    // F1 switches on the path network display, and the later picture and map requests carry it as
    // overlay.
    FrameInput f1;
    f1.f1Pressed = true;
    frame(f1);
    frame(control('e'));
    ASSERT_TRUE(driver.last.picture.has_value());
    EXPECT_EQ(driver.last.picture->path, folder / "harbour2.png");
    EXPECT_TRUE(driver.last.picture->overlay);
    frame(control('t'));
    ASSERT_TRUE(driver.last.map.has_value());
    EXPECT_EQ(driver.last.map->path, folder / "harbour2.tmj");
    EXPECT_TRUE(driver.last.map->overlay);

    mapWritten(driver.editor, *driver.last.map, true, "");
    EXPECT_EQ(status(), "Map saved: harbour2.tmj");
    EXPECT_EQ(driver.editor.status.detail, folder / "harbour2.tmj");
    mapWritten(driver.editor, *driver.last.map, false, "the disk is full");
    EXPECT_EQ(status(), "Failed to save map!");
    EXPECT_EQ(driver.editor.status.detail, "harbour2.tmj: the disk is full");
    EXPECT_EQ(driver.editor.status.tone, StatusTone::Failed);

    // While the prompt asks, the keys are the prompt's.
    frame(control('o'));
    ASSERT_NE(prompt(), nullptr);
    frame(control('t'));
    EXPECT_FALSE(driver.last.map.has_value());
    frame(control('e'));
    EXPECT_FALSE(driver.last.picture.has_value());
}

// A backslash is an ordinary character in a file name here, so "towns\harbour.json" is one file
// beside towns/, not a file inside it.
TEST_F(OpenAndSaveAs, ABackslashIsACharacterOfTheNameEverywhere) {
    std::filesystem::create_directories(folder / "towns");
    World harbour(8, 8);
    harbour.placeTile(6, 6, TileType::Track, 90.0f);
    ASSERT_TRUE(saveWorld(harbour, folder / "towns/harbour.json"));
    const std::string harbourBytes = readBytes(folder / "towns/harbour.json");
    world.placeTile(2, 2, TileType::Road, 0.0f);
    const std::string town = worldFileText(world);

    // Save As "towns\harbour.json": a new file of that name beside the folder, asked about as any new
    // name is (not at all), and towns/harbour.json untouched.
    const std::string slashed = folder / "towns\\harbour.json";
    frame(control('s', true));
    answerPrompt(slashed);
    // The status shows the file name with its backslash, because no folder part was split off at
    // it.
    EXPECT_EQ(status(), "Saved as towns\\harbour.json");
    EXPECT_EQ(readBytes(slashed), town);
    EXPECT_EQ(readBytes(folder / "towns/harbour.json"), harbourBytes);
    EXPECT_EQ(files().world, slashed);
    // Ctrl+L reads back the same backslash-named file that Save As wrote.
    frame(control('l'));
    EXPECT_EQ(status(), "World loaded!") << "Ctrl+L reads the file Ctrl+S wrote";

    // A town named "a\b.json": its save is that file, and no folder "a" is made.
    EditorDriver named(World(8, 8), townFilesFor(folder / "a\\b.json"));
    named.world().placeTile(1, 1, TileType::Path, 0.0f);
    // The driver's control helper sends a Ctrl+S frame, which saves to the town's own
    // backslash-named path.
    named.control(&FrameInput::sPressed);
    EXPECT_EQ(named.status(), "World saved!");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "a\\b.json"));
    EXPECT_FALSE(std::filesystem::exists(folder / "a"));
    EXPECT_EQ(named.editor.town.files().unsaved, folder / "a\\b-unsaved.json");
}

// Before an open or a drop replaces a town that differs from its file, the editor writes that town
// to its unsaved companion. If that write fails, the open is refused.
TEST_F(OpenAndSaveAs, OpeningOrDroppingATownFirstKeepsTheUnsavedOne) {
    for (const bool dropped : {false, true}) {
        SCOPED_TRACE(dropped ? "a dropped file" : "Left Control and O");
        // The kept file from the previous pass is removed, so the bytes compared below can only
        // come from this pass.
        std::filesystem::remove(folder / "saves/world-unsaved.json");
        driver.editor = Editor{};
        driver.editor.town = TownDocument(World(8, 8), TownFiles{folder / "saves/world.json",
                                                                 folder / "saves/world-unsaved.json",
                                                                 folder / "saves/town.png", folder / "saves/town.tmj",
                                                                 folder / "saves/town.gif", {}});
        // The click paints Path with the default tool, so the town now differs from its file, and
        // its text is captured before anything is opened.
        driver.click(Button::Left, 5, 5);
        const std::string painted = worldFileText(driver.world());
        if (dropped) {
            FrameInput drop;
            drop.droppedFiles = {folder / "harbour.json"};
            frame(drop);
        } else {
            frame(control('o'));
            answerPrompt(folder / "harbour.json");
        }
        EXPECT_EQ(files().world, folder / "harbour.json");
        EXPECT_EQ(status(), "Opened harbour.json");
        EXPECT_EQ(driver.editor.status.detail, "The unsaved town was kept in " + (folder / "saves/world-unsaved.json"));
        EXPECT_EQ(readBytes(folder / "saves/world-unsaved.json"), painted);
        // Quitting now loses nothing: the opened town is as saved, the painted one is kept.
        frame(escape());
        EXPECT_TRUE(driver.last.exit.end);
        EXPECT_EQ(driver.last.exit.status, 0);
        EXPECT_EQ(readBytes(folder / "saves/world-unsaved.json"), painted);
    }

    // Where the unsaved town cannot be kept, the town is not opened over it.
    driver.editor = Editor{};
    driver.editor.town = TownDocument(World(8, 8), TownFiles{folder / "blocked/world.json",
                                                             folder / "blocked/world-unsaved.json",
                                                             folder / "blocked/town.png", folder / "blocked/town.tmj",
                                                             folder / "blocked/town.gif", {}});
    writeBytes(folder / "blocked", "a file where the folder would be");
    driver.click(Button::Left, 5, 5);
    frame(control('o'));
    answerPrompt(folder / "harbour.json");
    // The open is refused, its detail names the companion that could not be written, and the town,
    // its Path tile and its file all stay.
    EXPECT_EQ(status(), "Failed to open harbour.json!");
    EXPECT_EQ(driver.editor.status.detail, "the unsaved town could not be kept in " + (folder / "blocked/world-unsaved.json"));
    EXPECT_EQ(driver.editor.status.tone, StatusTone::Failed);
    EXPECT_EQ(files().world, folder / "blocked/world.json");
    EXPECT_EQ(driver.world().cellAt(5, 5).type, TileType::Path);
}

// A drop opens its first file; whatever else it held is named in the status line, never left
// without a word.
TEST_F(OpenAndSaveAs, ADropOpensItsFirstFileAndSaysWhatElseWasNotOpened) {
    World other(8, 8);
    ASSERT_TRUE(saveWorld(other, folder / "other.json"));
    const std::string harbour = folder / "harbour.json";
    const std::string missing = folder / "missing.json";
    // A refused drop pairs the item dropped with the reason it names no file.
    const RefusedDrop web{"http://x/a.json", "is not a file"};
    const RefusedDrop relative{"file:a.json", "names no file by its full path"};
    struct Case {
        const char* name;
        std::vector<std::string> files;
        std::vector<RefusedDrop> refused;
        std::string opened;  // the town's file afterwards; empty: nothing opened
        std::string status;
        std::string detail;
    };
    // Only the first dropped file is tried, and the rest are counted. Refused items go in the
    // second line, first by name and reason, then as a count. With no file dropped, the first
    // refused item takes the status line. A first file that cannot be opened means nothing is
    // opened, even with harbour.json dropped after it.
    const Case cases[] = {
        {"one file", {harbour}, {}, harbour, "Opened harbour.json", ""},
        {"two files", {harbour, folder / "other.json"}, {}, harbour, "Opened harbour.json",
         "The other dropped file was not opened"},
        {"files and what names none", {harbour, folder / "other.json", missing}, {web, relative}, harbour,
         "Opened harbour.json", "The other 2 dropped files were not opened; not opened: http://x/a.json is not a file (1 more names no file either)"},
        {"a file after a web address", {harbour}, {web}, harbour, "Opened harbour.json",
         "Not opened: http://x/a.json is not a file"},
        {"nothing but a web address", {}, {web}, "", "Not opened: http://x/a.json is not a file", ""},
        {"nothing that names a file", {}, {web, relative, relative}, "", "Not opened: http://x/a.json is not a file",
         "The other 2 dropped items named no file either"},
        {"a first file that cannot be opened", {missing, harbour}, {}, "", "Failed to open missing.json!",
         "it is missing; the other dropped file was not opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh editor on the default town, so an earlier open cannot
        // change where the next one starts.
        driver.editor = Editor{};
        driver.editor.town = TownDocument(World(8, 8), TownFiles{folder / "saves/world.json",
                                                                 folder / "saves/world-unsaved.json",
                                                                 folder / "saves/town.png",
                                                                 folder / "saves/town.tmj",
                                                                 folder / "saves/town.gif", {}});
        FrameInput drop;
        drop.droppedFiles = c.files;
        drop.refusedDrops = c.refused;
        frame(drop);
        EXPECT_EQ(files().world, c.opened.empty() ? folder / "saves/world.json" : c.opened);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(driver.editor.status.detail, c.detail);
        // The tone is Done only when a town was opened; every refusal or failure is Failed.
        EXPECT_EQ(driver.editor.status.tone, c.opened.empty() ? StatusTone::Failed : StatusTone::Done);
    }

    // Unsaved work kept first: the second line says where, then what else was dropped.
    driver.click(Button::Left, 5, 5);
    FrameInput drop;
    drop.droppedFiles = {folder / "other.json", harbour};
    frame(drop);
    EXPECT_EQ(status(), "Opened other.json");
    EXPECT_EQ(driver.editor.status.detail, "The unsaved town was kept in " + (folder / "saves/world-unsaved.json") +
                                               "; the other dropped file was not opened");

    // While a town file is asked for, a drop opens nothing and says why.
    frame(control('o'));
    ASSERT_NE(prompt(), nullptr);
    FrameInput late;
    late.droppedFiles = {harbour};
    // A drop while the prompt asks opens nothing, says why, and leaves both the prompt and
    // other.json as they were.
    frame(late);
    EXPECT_EQ(status(), "Not opened: a town file is being asked for");
    EXPECT_EQ(files().world, folder / "other.json");
    EXPECT_NE(prompt(), nullptr) << "the question is still asked";
}

TEST_F(OpenAndSaveAs, AskingInTheMiddleOfAGestureEndsItAsAnUndoDoes) {
    // 'S' stands for Ctrl+Shift+S, the Save As keys, so one loop covers both questions that open a
    // prompt.
    for (const char key : {'o', 'S'}) {
        SCOPED_TRACE(key == 'o' ? "Left Control and O" : "Left Control, Shift and S");
        const std::string before = worldFileText(world);
        const std::size_t steps = driver.editor.town.history().undoSteps();
        FrameInput pressed = EditorDriver::leftShift();
        // Shift with the left button pressed at (1,1), then held while moving to (4,4), is a
        // rectangle being dragged and not yet laid.
        pressed.leftPressed = pressed.leftDown = true;
        driver.frame(pressed, 1, 1);
        FrameInput held = EditorDriver::leftShift();
        held.leftDown = true;
        driver.frame(held, 4, 4);
        FrameInput asked = key == 'o' ? control('o') : control('s', true);
        asked.leftDown = true;
        asked.leftShiftDown = true;
        // The question is asked in a frame where the button is still held, which ends the drag
        // without laying anything.
        driver.frame(asked, 5, 5);
        EXPECT_EQ(driver.mode(), ModeKind::Asking);
        EXPECT_EQ(worldFileText(world), before) << "a rectangle not yet released is not laid";
        driver.frame(held, 6, 6);
        FrameInput escapeHeld = held;
        escapeHeld.escapePressed = true;
        // With the button still held, Escape closes the prompt, but the editor then rests and
        // ignores the buttons until they are released.
        driver.frame(escapeHeld, 6, 6);
        driver.frame(held, 6, 6);
        driver.frame(held, 7, 7);
        EXPECT_EQ(driver.mode(), ModeKind::Resting) << "the buttons do nothing until released";
        FrameInput released = EditorDriver::leftShift();
        released.leftReleased = true;
        // The release after resting lays nothing, and the undo count equals the one taken before
        // the press.
        driver.frame(released, 7, 7);
        EXPECT_EQ(worldFileText(world), before) << "nor is it laid later";
        EXPECT_EQ(driver.editor.town.history().undoSteps(), steps);
    }
}
}  // namespace

namespace {
// What is no town is refused by Open and by a drop, with why, and never written over; Ctrl+L reads
// the town's own file leniently, saying where it is damaged.
TEST(TownFilesAsJson, OpenRefusesWhatIsNoTownAndCtrlLReadsBrokenTextAsFarAsItGoes) {
    // Two Path tiles and a house make a small town, and own is the editor's own text for it,
    // compared against every opened result.
    World town(8, 8);
    town.placeTile(1, 1, TileType::Path, 0.0f);
    town.placeTile(2, 1, TileType::Path, 0.0f);
    town.placeBuilding(BuildingType::House, 4, 4);
    const std::string own = worldFileText(town);
    // The same town written differently: CR LF line ends, members in another order, added spaces,
    // and a rotation member on only one tile.
    const std::string pretty =
        "{\r\n  \"tiles\" : [\r\n    {\r\n      \"type\" : 1,\r\n      \"y\" : 1,\r\n      \"x\" : 1\r\n    },\r\n"
        "    { \"rotation\": 0, \"x\": 2, \"y\": 1, \"type\": 1 }\r\n  ],\r\n  \"buildings\" : [ { \"type\" : 2, \"x\" : 4, "
        "\"y\" : 4 } ],\r\n  \"cols\" : 8,\r\n  \"rows\" : 8\r\n}\r\n";
    // Cuts the editor's own text just before the second tile, leaving a valid start with an
    // unfinished array.
    const std::string truncated = own.substr(0, own.find("{\"x\": 2"));
    struct Case {
        const char* name;
        std::string bytes;
        std::string opened;        // the status line after Ctrl+O
        std::string loaded;        // the status line after Ctrl+L of the town's own file
        std::string loadedDetail;  // and its second line; empty for the file's path
    };
    // Open refuses anything that is not a whole town object, and gives a position for broken text.
    // Ctrl+L refuses an array or an object with no tiles or buildings, but loads truncated or
    // empty text as far as it goes and reports the line where the damage starts.
    const Case cases[] = {
        {"the editor's own", own, "Opened t.json", "World loaded!", ""},
        {"pretty-printed, CR LF, members in another order", "\xEF\xBB\xBF" + pretty, "Opened t.json", "World loaded!",
         ""},
        {"truncated", truncated, "Not a town file: t.json: line 6, column 5: unexpected end of the text",
         "World loaded!", "t.json is damaged at line 6: loaded what could be read"},
        {"an array", "[]", "Not a town file: t.json (an array, not an object)", "Failed to load!",
         "Not a town file: t.json (an array, not an object)"},
        {"a package.json", "{\"name\": \"x\", \"version\": \"1.0.0\"}", "Not a town file: t.json (no \"tiles\" or \"buildings\")",
         "Failed to load!", "Not a town file: t.json (no \"tiles\" or \"buildings\")"},
        {"an empty file", "", "Not a town file: t.json (it is empty)", "World loaded!",
         "t.json is damaged at line 1: loaded what could be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own temporary folder, so the bytes of one case never reach another.
        TempFolder folder;
        const std::string path = folder / "t.json";
        writeBytes(path, c.bytes);
        const TownFiles defaults = defaultTownFilesIn(folder / "saves");

        // Opened by a drop from the default town (the prompt asks the same way).
        EditorDriver opening(World(8, 8), defaults);
        FrameInput drop;
        drop.droppedFiles = {path};
        opening.frame(drop);
        EXPECT_EQ(opening.status(), c.opened);
        const bool opened = c.opened.starts_with("Opened");
        EXPECT_EQ(opening.editor.status.tone, opened ? StatusTone::Done : StatusTone::Failed);
        EXPECT_EQ(opening.editor.town.files().world, opened ? path : defaults.world);
        if (opened) {
            // A town opened from other formatting is written back in exactly the editor's own
            // form.
            EXPECT_EQ(worldFileText(opening.world()), own);
        }
        // Painting and then Ctrl+S after a refused open writes to the default town's file, so the
        // refused file keeps its bytes.
        opening.click(Button::Left, 6, 6);
        opening.control(&FrameInput::sPressed);
        if (!opened) {
            EXPECT_EQ(readBytes(path), c.bytes) << "a refused file is never written over";
        }

        // Ctrl+L of the town's own file.
        EditorDriver loading(World(8, 8), townFilesFor(path));
        loading.control(&FrameInput::lPressed);
        EXPECT_EQ(loading.status(), c.loaded);
        // When the load went cleanly, the detail line is just the file's path.
        EXPECT_EQ(loading.editor.status.detail, c.loadedDetail.empty() ? path : c.loadedDetail);
        // After a refused Ctrl+L the town still points at t.json, yet the following Ctrl+S fails
        // and leaves the file's bytes as they were.
        if (c.loaded == "Failed to load!") {
            loading.click(Button::Left, 6, 6);
            loading.control(&FrameInput::sPressed);
            EXPECT_EQ(loading.status(), "Failed to save!");
            EXPECT_EQ(readBytes(path), c.bytes) << "Ctrl+S never writes over a file refused as no town";
        }
    }
}
}  // namespace
