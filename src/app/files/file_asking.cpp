#include "app/files/file_asking.h"

#include <filesystem>
#include <utility>

#include "app/editing/editing_controls.h"
#include "persistence/world_file.h"
#include "world/world.h"

namespace {
std::string nameOf(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    return name.empty() ? path : name;
}

// Whether the two paths name one file: the same path, or the same file reached two ways.
bool sameFile(const std::string& a, const std::string& b) {
    if (a == b) return true;
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// The input of a frame in which a file is being asked for: what the ways out and the hover need only.
FrameInput quiet(const FrameInput& input) {
    FrameInput kept;
    kept.dt = input.dt;
    kept.mousePosition = input.mousePosition;
    kept.closeClicked = input.closeClicked;
    kept.endSignal = input.endSignal;
    return kept;
}

void ask(FileAsking& asking, EditorState& state, FileQuestion question, const std::string& file) {
    asking.question = question;
    if (asking.tool.kind != DialogKind::Prompt &&
        asking.dialog.start(dialogArguments(asking.tool, question, file)))
        return;
    if (asking.tool.kind != DialogKind::Prompt) {
        // The dialog program would not start: the prompt asks instead, from now on.
        asking.tool = DialogTool{};
        showStatus(state, "The file dialog could not be started: asking here instead");
    }
    asking.prompt = makeFilePrompt(question, file);
}

// What to do with an answer: the file named, for the question asked.
void answer(FileAsking& asking, EditorState& state, World& world, EditHistory& history, UnsavedChanges& unsaved,
            TownFiles& files, FileQuestion question, const std::string& file) {
    switch (question) {
    case FileQuestion::Open:
        if (!file.empty()) openTown(state, world, history, unsaved, files, file);
        break;
    case FileQuestion::SaveAs: {
        if (file.empty()) break;
        std::error_code error;
        if (!sameFile(file, files.world) && std::filesystem::exists(file, error)) {
            asking.replacing = file;
            ask(asking, state, FileQuestion::Replace, file);
            break;
        }
        saveTownAs(state, world, unsaved, files, file);
        break;
    }
    case FileQuestion::Replace: saveTownAs(state, world, unsaved, files, asking.replacing); break;
    }
}

// The prompt's keys: true when they answered or cancelled it.
void handlePromptKeys(FileAsking& asking, EditorState& state, World& world, EditHistory& history,
                      UnsavedChanges& unsaved, TownFiles& files, const FrameInput& input) {
    FilePrompt& prompt = *asking.prompt;
    typeIntoPrompt(prompt, input.typed);
    if (input.backspacePressed || input.backspaceRepeated) backspaceInPrompt(prompt);
    if (input.arrowLeftPressed) moveLeftInPrompt(prompt);
    if (input.arrowRightPressed) moveRightInPrompt(prompt);
    if (input.escapePressed) {
        asking.prompt.reset();
    } else if (input.enterPressed) {
        const FilePrompt answered = std::move(prompt);
        asking.prompt.reset();
        answer(asking, state, world, history, unsaved, files, answered.question,
               answered.question == FileQuestion::Replace ? asking.replacing : answered.text);
    }
}
}  // namespace

FrameInput handleTownFileRequests(FileAsking& asking, EditorState& state, World& world, EditHistory& history,
                                  UnsavedChanges& unsaved, TownFiles& files, const FrameInput& input) {
    if (asking.prompt) {
        handlePromptKeys(asking, state, world, history, unsaved, files, input);
        return quiet(input);
    }
    if (asking.dialog.running()) {
        if (asking.dialog.poll() && asking.dialog.answered())
            answer(asking, state, world, history, unsaved, files, asking.question, asking.dialog.answer());
        return quiet(input);
    }
    if (input.leftControlDown && input.oPressed) {
        ask(asking, state, FileQuestion::Open, files.world);
        return quiet(input);
    }
    if (input.leftControlDown && input.shiftDown && input.sPressed) {
        ask(asking, state, FileQuestion::SaveAs, files.world);
        return quiet(input);
    }
    if (!input.droppedFiles.empty()) {
        openTown(state, world, history, unsaved, files, input.droppedFiles.front());
        FrameInput rest = input;
        rest.droppedFiles.clear();
        return rest;
    }
    return input;
}

bool openTown(EditorState& state, World& world, EditHistory& history, UnsavedChanges& unsaved, TownFiles& files,
              const std::string& path) {
    if (world.changeOpen()) history.add(world.endChange());
    world.beginChange();
    const bool loaded = loadWorld(world, path);
    TownChange change = world.endChange();
    if (!loaded) {
        history.add(std::move(change));  // empty: a failed load leaves the town as it was
        showStatus(state, ("Failed to open " + nameOf(path) + "!").c_str());
        return false;
    }
    TownFileState before{std::move(files), std::move(unsaved)};
    files = townFilesFor(path);
    unsaved = UnsavedChanges{};
    unsaved.markSaved(world);
    history.add(std::move(change), std::move(before));
    showStatus(state, ("Opened " + nameOf(path)).c_str());
    return true;
}

bool saveTownAs(EditorState& state, const World& world, UnsavedChanges& unsaved, TownFiles& files,
                const std::string& path) {
    if (!saveWorld(world, path)) {
        showStatus(state, "Failed to save!");
        return false;
    }
    // Saved to its own file, the town keeps its files (the default town its saves/ names); saved to
    // any other, it takes that file's.
    if (!sameFile(path, files.world)) files = townFilesFor(path);
    unsaved.markSaved(world);
    showStatus(state, ("Saved as " + nameOf(path)).c_str());
    return true;
}
