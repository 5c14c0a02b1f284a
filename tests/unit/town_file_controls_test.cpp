// Opening towns and saving them under other names, against real files: the prompt, the dialog
// program, dropped files, and what an undo of an open brings back.
#include "app/files/file_asking.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/editing/editing_controls.h"
#include "persistence/world_file.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {
// Each case derives the companion files from the town path. The unsaved copy is the path with a
// trailing lowercase .json removed plus -unsaved.json, and the picture is the same stem plus .png.
// Any other ending is kept whole, which is why odd.JSON and town.png become odd.JSON.png and
// town.png.png rather than overwriting themselves.
TEST(TownFiles, ANamedTownKeepsItsCompanionsBesideItAndTheTitleNamesIt) {
    struct Case {
        std::string path;
        std::string unsaved;
        std::string picture;
        std::string title;         // saved
        std::string unsavedTitle;  // with changes
    };
    const Case cases[] = {
        {"towns/harbour.json", "towns/harbour-unsaved.json", "towns/harbour.png", "Brindlewick - harbour.json",
         "Brindlewick - harbour.json *"},
        {"/abs/My Town.json", "/abs/My Town-unsaved.json", "/abs/My Town.png", "Brindlewick - My Town.json",
         "Brindlewick - My Town.json *"},
        {"plain", "plain-unsaved.json", "plain.png", "Brindlewick - plain", "Brindlewick - plain *"},
        {"odd.JSON", "odd.JSON-unsaved.json", "odd.JSON.png", "Brindlewick - odd.JSON", "Brindlewick - odd.JSON *"},
        {"town.png", "town.png-unsaved.json", "town.png.png", "Brindlewick - town.png", "Brindlewick - town.png *"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const TownFiles files = townFilesFor(c.path);
        EXPECT_EQ(files.world, c.path);
        EXPECT_EQ(files.unsaved, c.unsaved);
        EXPECT_EQ(files.picture, c.picture);
        EXPECT_NE(files.picture, files.world) << "the picture never lands on the town";
        EXPECT_EQ(windowTitle(files, false), c.title);
        EXPECT_EQ(windowTitle(files, true), c.unsavedTitle);
    }
    // A default-built TownFiles points into saves. Its title names no file, with a star added when
    // there are changes.
    const TownFiles defaults;
    EXPECT_EQ(defaults.world, "saves/world.json");
    EXPECT_EQ(defaults.picture, "saves/town.png");
    EXPECT_EQ(windowTitle(defaults, false), "Brindlewick");
    EXPECT_EQ(windowTitle(defaults, true), "Brindlewick *");
    // A data folder given as text gets world.json, world-unsaved.json and town.png inside it. The
    // title still names no file, as for the defaults.
    const TownFiles data = defaultTownFilesIn("/home/ann/.local/share/brindlewick");
    EXPECT_EQ(data.world, "/home/ann/.local/share/brindlewick/world.json");
    EXPECT_EQ(data.unsaved, "/home/ann/.local/share/brindlewick/world-unsaved.json");
    EXPECT_EQ(data.picture, "/home/ann/.local/share/brindlewick/town.png");
    EXPECT_EQ(windowTitle(data, false), "Brindlewick");
}

TEST(FilePrompt, EditsTextByWholeCharacters) {
    // The é is two bytes in UTF-8, so byte positions and character positions differ from here on.
    FilePrompt prompt = makeFilePrompt(FileQuestion::SaveAs, "a\xC3\xA9.json");  // "aé.json"
    EXPECT_EQ(promptLine(prompt), "Save town as: a\xC3\xA9.json");
    // Five steps left from the end pass over the five characters of .json and land just after the
    // é.
    for (int i = 0; i < 5; ++i) moveLeftInPrompt(prompt);
    EXPECT_EQ(promptLineBeforeCursor(prompt), "Save town as: a\xC3\xA9");
    moveLeftInPrompt(prompt);
    EXPECT_EQ(promptLineBeforeCursor(prompt), "Save town as: a") << "the cursor steps over both bytes of the é";
    // One step right puts the cursor back after the é, so the backspace below removes that whole
    // two-byte character.
    moveRightInPrompt(prompt);
    backspaceInPrompt(prompt);
    EXPECT_EQ(prompt.text, "a.json") << "backspace takes the whole é";
    // The euro sign is three bytes and is inserted at the cursor, between a and .json.
    typeIntoPrompt(prompt, "\xE2\x82\xAC");  // "€"
    EXPECT_EQ(prompt.text, "a\xE2\x82\xAC.json");
    for (int i = 0; i < 20; ++i) moveLeftInPrompt(prompt);
    // Twenty steps left stop at the start without going below zero, so the backspace has nothing
    // to remove.
    backspaceInPrompt(prompt);
    EXPECT_EQ(prompt.text, "a\xE2\x82\xAC.json") << "nothing before the cursor at the start";
    for (int i = 0; i < 20; ++i) moveRightInPrompt(prompt);
    // The cursor counts bytes. After twenty steps right it rests at text.size() and goes no
    // further.
    EXPECT_EQ(prompt.cursor, prompt.text.size());

    // A Replace question shows the file name and accepts only Enter or Escape, so typing and
    // backspace leave the text alone.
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
    // Writes a shell script headed by a shebang and makes it executable, so it can stand in for a
    // dialog program when its folder is on PATH.
    void makeProgram(const std::string& name, const std::string& script) {
        const std::string path = folder / name;
        writeBytes(path, "#!/bin/sh\n" + script);
        ::chmod(path.c_str(), 0755);
    }

    TempFolder folder;
    // The folder's path as text, used both as a PATH entry and to build the program paths expected
    // back.
    std::string bin = folder.path().string();
};

TEST_F(DialogPrograms, TheSettingOrTheDesktopChoosesAndTheEditorsPromptIsTheFallback) {
    makeProgram("zenity", "exit 0\n");
    makeProgram("kdialog", "exit 0\n");
    writeBytes(folder / "plain-file", "not a program");
    // A folder that does not exist comes first on PATH, so the search has to move past an entry it
    // cannot use.
    const std::string bothText = "/nonexistent:" + bin;
    const char* const both = bothText.c_str();
    struct Case {
        const char* setting;
        const char* path;
        const char* desktop;
        DialogKind kind;
    };
    // With the setting unset, empty or "auto", the desktop decides: a desktop list holding KDE
    // picks kdialog, and anything else, no desktop included, picks zenity. A named tool is taken
    // whatever the desktop. The editor's prompt is used when it is asked for or when the chosen
    // program is not found on an absolute PATH folder.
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
        SCOPED_TRACE(std::string(c.setting ? c.setting : "(unset)") + " PATH=" + (c.path ? c.path : "(unset)"));
        const DialogTool tool = chooseDialogTool(c.setting, c.path, c.desktop);
        EXPECT_EQ(tool.kind, c.kind);
        // The chosen program is reported as the full path found on PATH, not the bare name.
        if (c.kind == DialogKind::Zenity) { EXPECT_EQ(tool.program, bin + "/zenity"); }
        if (c.kind == DialogKind::Kdialog) { EXPECT_EQ(tool.program, bin + "/kdialog"); }
    }
}

TEST_F(DialogPrograms, AFileNameIsPassedAsOneArgumentAndTheAnswerReadAsItCame) {
    // The program writes each argument on a line of its own into a file, and answers with a file name
    // holding a space, a quote and a semicolon: none of it is ever read by a shell.
    makeProgram("zenity", "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + (folder / "arguments") +
                              "\"\nprintf '%s\\n' \"/tmp/my town's; rm -rf x.json\"\n");
    const DialogTool tool{DialogKind::Zenity, bin + "/zenity"};
    // The current file holds a space, a semicolon and $(...), any of which would split or change
    // the name if it were interpreted on the way.
    const std::string current = "/towns/a b;$(x).json";
    const std::vector<std::string> arguments = dialogArguments(tool, FileQuestion::Open, current);
    ASSERT_FALSE(arguments.empty());
    // arguments[0] is the program itself. The rest are what the script sees as "$@", which is why
    // the expected text below starts at index 1.
    EXPECT_EQ(arguments[0], tool.program);

    DialogProcess dialog;
    ASSERT_TRUE(dialog.start(arguments));
    EXPECT_TRUE(dialog.running());
    // It ends on its own; poll as the frame loop does, a generous time at most.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // poll becomes true once the program has ended. The 5 ms sleep keeps the wait from spinning,
    // and the deadline keeps a stuck program from hanging the test.
    while (!dialog.poll() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(dialog.running());
    EXPECT_TRUE(dialog.answered());
    EXPECT_EQ(dialog.answer(), "/tmp/my town's; rm -rf x.json");
    std::string expected;
    for (std::size_t i = 1; i < arguments.size(); ++i) expected += arguments[i] + "\n";
    EXPECT_EQ(readBytes(folder / "arguments"), expected);
    // The current file travels whole inside a single --filename= argument.
    EXPECT_NE(expected.find("--filename=" + current), std::string::npos) << expected;
}

TEST_F(DialogPrograms, ACancelledDialogAnswersNothingAndOneStillRunningIsEndedWhenStopped) {
    // Exit status 1 with no output is how the script acts out a cancel.
    makeProgram("zenity", "exit 1\n");
    DialogProcess cancelled;
    ASSERT_TRUE(cancelled.start({bin + "/zenity", "--file-selection"}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!cancelled.poll() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(cancelled.answered());

    // exec makes sleep replace the shell, so the process that was started is the one stop has to
    // end.
    makeProgram("kdialog", "exec sleep 600\n");
    DialogProcess waiting;
    ASSERT_TRUE(waiting.start({bin + "/kdialog"}));
    // poll returns false straight away while the program still runs, rather than waiting for it to
    // finish.
    EXPECT_FALSE(waiting.poll());
    waiting.stop();
    EXPECT_FALSE(waiting.running());
    EXPECT_FALSE(waiting.answered());

    DialogProcess missing;
    // start reports failure for a program that does not exist, and nothing is left running.
    EXPECT_FALSE(missing.start({bin + "/no-such-program"}));
    EXPECT_FALSE(missing.running());
}

// One frame of the editor's file handling, in the order the editor runs it.
class OpenAndSaveAs : public ::testing::Test {
protected:
    // Each test gets its own temporary folder. A saves folder stands for the default location, and
    // harbour.json holds a town with one path at (3, 3) that opening should bring in.
    void SetUp() override {
        std::filesystem::create_directories(folder / "saves");
        files = TownFiles{folder / "saves/world.json", folder / "saves/world-unsaved.json", folder / "saves/town.png", {}};
        World harbour(8, 8);
        harbour.placeTile(3, 3, TileType::Path, 0);
        ASSERT_TRUE(saveWorld(harbour, folder / "harbour.json"));
    }

    // Runs the handlers in the editor's order. The file requests go first and pass on only the
    // input they did not take, so save, load and undo never see keys meant for the prompt.
    // Swapping files last lets the current file follow an undo or redo within the same frame.
    void frame(const FrameInput& input) {
        const FrameInput rest = handleTownFileRequests(asking, state, world, history, unsaved, files, input);
        handleSaveAndLoad(state, world, history, unsaved, rest, files);
        handleUndoAndRedo(state, world, history, rest);
        swapFilesBroughtBack(history, files, unsaved);
    }
    // Ctrl plus one letter; shift turns Ctrl+S into Save As.
    static FrameInput control(char key, bool shift = false) {
        FrameInput input;
        input.leftControlDown = true;
        input.shiftDown = shift;
        input.oPressed = key == 'o';
        input.sPressed = key == 's';
        input.zPressed = key == 'z';
        input.yPressed = key == 'y';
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
    // Clears the prompt's text and types the name, then Enter.
    void answerPrompt(const std::string& name) {
        // The prompt must already be open. Otherwise the test stops here rather than typing into
        // nothing.
        ASSERT_TRUE(asking.prompt.has_value());
        asking.prompt->text.clear();
        asking.prompt->cursor = 0;
        // Typing and Enter are given as two separate frames.
        frame(typed(name));
        frame(enter());
    }

    TempFolder folder;
    TownFiles files;
    FileAsking asking;  // the editor's own prompt
    EditorState state;
    World world{8, 8};
    EditHistory history;
    UnsavedChanges unsaved;
};

TEST_F(OpenAndSaveAs, OpeningIsOneChangeWhoseUndoBringsBackTheEarlierFile) {
    // A road placed without saving, so the undo below has unsaved work to restore.
    world.placeTile(1, 1, TileType::Road, 0);  // unsaved work on the default town
    history.add(TownChange{});
    frame(control('o'));
    ASSERT_TRUE(asking.prompt.has_value());
    EXPECT_EQ(asking.prompt->text, files.world) << "the prompt starts from the current file";
    answerPrompt(folder / "harbour.json");
    EXPECT_FALSE(asking.active());
    EXPECT_EQ(state.statusText, "Opened harbour.json");
    EXPECT_EQ(world.cellAt(3, 3).type, TileType::Path);
    EXPECT_EQ(files.world, folder / "harbour.json");
    EXPECT_EQ(windowTitle(files, unsaved.differ(world)), "Brindlewick - harbour.json");

    // One undo reverses the whole open: the grid, the current file and the unsaved state together.
    frame(control('z'));
    EXPECT_EQ(world.cellAt(1, 1).type, TileType::Road) << "the unsaved work is back";
    EXPECT_EQ(files.world, folder / "saves/world.json");
    EXPECT_TRUE(unsaved.differ(world)) << "and still counts as unsaved";
    // Ctrl+S writes to the default file again, because the undo restored files.world.
    frame(control('s'));
    EXPECT_EQ(state.statusText, "World saved!");
    World saved(8, 8);
    ASSERT_TRUE(loadWorld(saved, folder / "saves/world.json"));
    EXPECT_EQ(saved.cellAt(1, 1).type, TileType::Road);
    World harbour(8, 8);
    ASSERT_TRUE(loadWorld(harbour, folder / "harbour.json"));
    EXPECT_EQ(harbour.cellAt(1, 1).type, TileType::Empty) << "Ctrl+S after the undo never writes the opened town";

    // Redo loads harbour again, and the town counts as saved because it matches the file just
    // opened.
    frame(control('y'));
    EXPECT_EQ(files.world, folder / "harbour.json") << "a redo opens it again";
    EXPECT_EQ(world.cellAt(3, 3).type, TileType::Path);
    EXPECT_FALSE(unsaved.differ(world));
}

TEST_F(OpenAndSaveAs, ATownThatCannotBeOpenedChangesNothing) {
    world.placeTile(1, 1, TileType::Road, 0);
    // The x value is too large for a 32-bit integer and far outside the 8 x 8 grid, so this file
    // is expected to fail to open.
    writeBytes(folder / "broken.json", "{\"rows\": 8, \"cols\": 8, \"tiles\": [{\"x\": 99999999999}]}");
    // A file that does not load and one that does not exist must both leave the grid and the
    // current file as they were, with the file's name in the status.
    for (const std::string name : {"broken.json", "missing.json"}) {
        SCOPED_TRACE(name);
        frame(control('o'));
        answerPrompt(folder / name);
        EXPECT_EQ(state.statusText, "Failed to open " + name + "!");
        EXPECT_EQ(world.cellAt(1, 1).type, TileType::Road);
        EXPECT_EQ(files.world, folder / "saves/world.json");
    }
}

TEST_F(OpenAndSaveAs, SaveAsMakesTheNewFileCurrentAndAsksBeforeReplacingAnother) {
    world.placeTile(5, 5, TileType::Road, 0);
    // Ctrl+Shift+S asks for a new name instead of saving to the current file.
    frame(control('s', true));
    ASSERT_TRUE(asking.prompt.has_value());
    EXPECT_EQ(asking.prompt->question, FileQuestion::SaveAs);
    answerPrompt(folder / "new.json");
    EXPECT_EQ(state.statusText, "Saved as new.json");
    EXPECT_EQ(files.world, folder / "new.json");
    // The picture follows the new town name, so new.png sits beside new.json.
    EXPECT_EQ(files.picture, folder / "new.png");
    EXPECT_FALSE(unsaved.differ(world));
    EXPECT_FALSE(std::filesystem::exists(folder / "saves/world.json")) << "a Save As is not a Ctrl+S";

    // Over another town: asked first; Escape keeps it.
    const std::string harbourBefore = readBytes(folder / "harbour.json");
    // Save As onto an existing file raises a Replace question instead of writing.
    frame(control('s', true));
    answerPrompt(folder / "harbour.json");
    ASSERT_TRUE(asking.prompt.has_value());
    EXPECT_EQ(asking.prompt->question, FileQuestion::Replace);
    FrameInput escape;
    escape.escapePressed = true;
    frame(escape);
    EXPECT_FALSE(asking.active());
    EXPECT_EQ(readBytes(folder / "harbour.json"), harbourBefore);
    EXPECT_EQ(files.world, folder / "new.json");

    // Enter replaces it.
    frame(control('s', true));
    answerPrompt(folder / "harbour.json");
    // Enter answers the Replace question. The town is then written to harbour.json, which becomes
    // current.
    frame(enter());
    EXPECT_EQ(state.statusText, "Saved as harbour.json");
    EXPECT_EQ(files.world, folder / "harbour.json");
    World harbour(8, 8);
    ASSERT_TRUE(loadWorld(harbour, folder / "harbour.json"));
    EXPECT_EQ(harbour.cellAt(5, 5).type, TileType::Road);

    // A Save As that cannot write keeps everything.
    frame(control('s', true));
    // harbour.json is a file, so a path beneath it cannot be created and the save fails.
    answerPrompt(folder / "harbour.json/x.json");  // a file where a folder must be
    EXPECT_EQ(state.statusText, "Failed to save!");
    EXPECT_EQ(files.world, folder / "harbour.json");
}

TEST_F(OpenAndSaveAs, WhileThePromptIsUpTheFramesKeysEditNothingAndADroppedFileOpens) {
    frame(control('o'));
    ASSERT_TRUE(asking.prompt.has_value());
    FrameInput keys = control('s');
    keys.typed = "x";
    // Called directly so the input it passes on can be inspected.
    const FrameInput rest = handleTownFileRequests(asking, state, world, history, unsaved, files, keys);
    EXPECT_FALSE(rest.leftControlDown || rest.sPressed) << "Ctrl+S typed into the prompt saves nothing";
    // Typed text goes in at the cursor, which starts at the end of the current file's path.
    EXPECT_EQ(asking.prompt->text, files.world + "x");
    FrameInput escape;
    escape.escapePressed = true;
    EXPECT_FALSE(handleTownFileRequests(asking, state, world, history, unsaved, files, escape).escapePressed)
        << "the Escape that closes the prompt does not reach the ways out";
    EXPECT_FALSE(asking.active());

    FrameInput drop;
    // A dropped file opens at once, without a prompt.
    drop.droppedFiles = {folder / "harbour.json"};
    frame(drop);
    EXPECT_EQ(files.world, folder / "harbour.json");
    EXPECT_EQ(world.cellAt(3, 3).type, TileType::Path);
    frame(control('z'));
    EXPECT_EQ(files.world, folder / "saves/world.json") << "a dropped town is undone as an opened one";
}
}  // namespace
