#include "app/editing/file_asking.h"

#include "app/editing/file_messages.h"

#include <filesystem>
#include <utility>

namespace {
// A dropped URI as the status line shows it: control bytes as '?', and a long one cut in its middle.
std::string shownUri(const std::string& uri) {
    constexpr std::size_t Longest = 72;
    std::string shown = uri;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    if (shown.size() > Longest)
        shown = shown.substr(0, Longest / 2 - 2) + "..." + shown.substr(shown.size() - (Longest / 2 - 1));
    return shown;
}

std::string refusal(const RefusedDrop& refused) { return "Not opened: " + shownUri(refused.uri) + " " + refused.why; }

std::string count(std::size_t n, const char* one, const char* many) {
    return n == 1 ? one : std::to_string(n) + " " + many;
}

// Two things to say on one line.
std::string joined(const std::string& first, std::string second) {
    if (first.empty() || second.empty()) return first + second;
    if (second.front() >= 'A' && second.front() <= 'Z') second.front() = static_cast<char>(second.front() - 'A' + 'a');
    return first + "; " + second;
}

// What the status line says of the rest of a drop whose first file was taken: the other files, and
// what names no file.
std::string restOfDrop(const FrameInput& input) {
    std::string rest;
    if (const std::size_t others = input.droppedFiles.size() - 1; others > 0)
        rest = "The other " + count(others, "dropped file was", "dropped files were") + " not opened";
    if (!input.refusedDrops.empty()) {
        std::string refused = refusal(input.refusedDrops.front());
        if (const std::size_t more = input.refusedDrops.size() - 1; more > 0)
            refused += " (" + count(more, "1 more names", "more name") + " no file either)";
        rest = joined(rest, std::move(refused));
    }
    return rest;
}

// Opens the town at path and says so, with more to say on the second line.
bool openTownSaying(Editor& editor, const std::string& path, const std::string& more) {
    const FileOutcome outcome = editor.town.open(path);
    StatusNote note = openNote(outcome, path);
    note.detail = joined(note.detail, more);
    showStatus(editor.status, std::move(note));
    return outcome.done;
}

// A drop: its first file is opened, and the status line says what else was dropped and not opened.
void openDropped(Editor& editor, const FrameInput& input) {
    if (input.droppedFiles.empty()) {
        const std::size_t others = input.refusedDrops.size() - 1;
        const std::string rest =
            others == 0 ? std::string() : "The other " + count(others, "dropped item", "dropped items") + " named no file either";
        showStatus(editor.status, StatusNote{refusal(input.refusedDrops.front()), rest, StatusTone::Failed});
        return;
    }
    openTownSaying(editor, input.droppedFiles.front(), restOfDrop(input));
}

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
    const bool dropped = !input.droppedFiles.empty() || !input.refusedDrops.empty();
    if (auto* asking = std::get_if<modes::Asking>(&editor.mode)) {
        if (dropped)
            showStatus(editor.status, StatusNote{"Not opened: a town file is being asked for", {}, StatusTone::Note});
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
    if (dropped) openDropped(editor, input);
    return false;
}

bool openTown(Editor& editor, const std::string& path) { return openTownSaying(editor, path, {}); }

bool saveTownAs(Editor& editor, const std::string& path) {
    const FileOutcome outcome = editor.town.saveAs(path);
    showStatus(editor.status, saveAsNote(outcome, path));
    return outcome.done;
}
