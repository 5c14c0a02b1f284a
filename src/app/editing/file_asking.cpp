#include "app/editing/file_asking.h"

#include "app/editing/file_messages.h"

#include <filesystem>
#include <utility>

namespace {
// Starts asking the question: the desktop's dialog when there is one and it starts, else the prompt. A
// block in hand waits for the answer.
void ask(Editor& editor, FileQuestion question, const std::string& file) {
    modes::Asking asking;
    asking.question = question;
    if (question == FileQuestion::Replace) asking.replacing = file;
    if (auto* holding = std::get_if<modes::HoldingBlock>(&editor.mode)) asking.heldBlock = std::move(holding->block);
    const bool dialog = editor.dialogTool.kind != DialogKind::Prompt;
    if (!dialog || !asking.dialog.start(dialogArguments(editor.dialogTool, question, file))) {
        if (dialog) {
            // The dialog program would not start: the prompt asks instead, from now on.
            editor.dialogTool = DialogTool{};
            showStatus(editor.status, StatusNote{"The file dialog could not be started: asking here instead", {},
                                                 StatusTone::Note});
        }
        asking.prompt = makeFilePrompt(question, file);
    }
    changeMode(editor, ModeEvent::Ask, std::move(asking));
}

// Ends the asking; a block in hand before it is in hand again.
void endAsking(Editor& editor) {
    auto& asking = std::get<modes::Asking>(editor.mode);
    if (asking.heldBlock) {
        TownBlock block = std::move(*asking.heldBlock);
        changeMode(editor, ModeEvent::AskingEndedWithBlock, modes::HoldingBlock{std::move(block)});
    } else {
        changeMode(editor, ModeEvent::AskingEnded);
    }
}

// What to do with an answer, once the asking has ended: the file named, for the question asked.
void answer(Editor& editor, FileQuestion question, const std::string& file) {
    if (file.empty()) return;
    switch (question) {
    case FileQuestion::Open: openTown(editor, file); break;
    case FileQuestion::SaveAs: {
        std::error_code error;
        if (!sameFile(file, editor.town.files().world) && std::filesystem::exists(file, error))
            ask(editor, FileQuestion::Replace, file);
        else
            saveTownAs(editor, file);
        break;
    }
    case FileQuestion::Replace: saveTownAs(editor, file); break;
    }
}

// The prompt's keys.
void handlePromptKeys(Editor& editor, const FrameInput& input, EscapeRoute escape) {
    auto& asking = std::get<modes::Asking>(editor.mode);
    FilePrompt& prompt = *asking.prompt;
    typeIntoPrompt(prompt, input.typed);
    if (input.backspacePressed || input.backspaceRepeated) backspaceInPrompt(prompt);
    if (input.arrowLeftPressed) moveLeftInPrompt(prompt);
    if (input.arrowRightPressed) moveRightInPrompt(prompt);
    if (escape == EscapeRoute::ClosePrompt) {
        endAsking(editor);
    } else if (input.enterPressed) {
        const FileQuestion question = asking.question;
        const std::string file = question == FileQuestion::Replace ? asking.replacing : prompt.text;
        endAsking(editor);
        answer(editor, question, file);
    }
}

// The dialog program, once it has ended: what it answered, if anything.
void handleDialog(Editor& editor) {
    auto& asking = std::get<modes::Asking>(editor.mode);
    if (!asking.dialog.poll()) return;
    const FileQuestion question = asking.question;
    std::string file;
    if (asking.dialog.answered()) file = question == FileQuestion::Replace ? asking.replacing : asking.dialog.answer();
    endAsking(editor);
    answer(editor, question, file);
}
}  // namespace

bool handleTownFileRequests(Editor& editor, const FrameInput& input, EscapeRoute escape) {
    if (auto* asking = std::get_if<modes::Asking>(&editor.mode)) {
        if (asking->prompt)
            handlePromptKeys(editor, input, escape);
        else
            handleDialog(editor);
        return true;
    }
    if (input.leftControlDown && input.oPressed) {
        ask(editor, FileQuestion::Open, editor.town.files().world);
        return true;
    }
    if (input.leftControlDown && input.shiftDown && input.sPressed) {
        ask(editor, FileQuestion::SaveAs, editor.town.files().world);
        return true;
    }
    if (!input.droppedFiles.empty()) openTown(editor, input.droppedFiles.front());
    return false;
}

bool openTown(Editor& editor, const std::string& path) {
    const FileOutcome outcome = editor.town.open(path);
    showStatus(editor.status, openNote(outcome, path));
    return outcome.done;
}

bool saveTownAs(Editor& editor, const std::string& path) {
    const FileOutcome outcome = editor.town.saveAs(path);
    showStatus(editor.status, saveAsNote(outcome, path));
    return outcome.done;
}
