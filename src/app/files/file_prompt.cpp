/*
 * Edits a FilePrompt's UTF-8 text by whole characters and builds the line it shows. The cursor
 * stays at a character start because each move and erase steps over continuation bytes.
 */
#include "app/files/file_prompt.h"

#include <utility>

namespace {
// UTF-8 continuation bytes have the form 10xxxxxx.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

const char* askingText(FileQuestion question) {
    switch (question) {
    case FileQuestion::Open: return "Open town: ";
    case FileQuestion::SaveAs: return "Save town as: ";
    // Replace has no asking text; promptLine builds its whole line itself.
    case FileQuestion::Replace: break;
    }
    return "";
}
}  // namespace

FilePrompt makeFilePrompt(FileQuestion question, std::string text) {
    FilePrompt prompt{question, std::move(text), 0};
    prompt.cursor = prompt.text.size();
    return prompt;
}

void typeIntoPrompt(FilePrompt& prompt, const std::string& typed) {
    // A Replace prompt is yes or no, so its text stays the file name.
    if (prompt.question == FileQuestion::Replace || typed.empty()) return;
    prompt.text.insert(prompt.cursor, typed);
    prompt.cursor += typed.size();
}

void backspaceInPrompt(FilePrompt& prompt) {
    if (prompt.question == FileQuestion::Replace || prompt.cursor == 0) return;
    // With a two-byte character just before a cursor at 5, start goes from 4, a continuation byte,
    // to 3, and both bytes are erased.
    std::size_t start = prompt.cursor - 1;
    while (start > 0 && continuationByte(prompt.text[start])) --start;
    prompt.text.erase(start, prompt.cursor - start);
    prompt.cursor = start;
}

void moveLeftInPrompt(FilePrompt& prompt) {
    if (prompt.cursor == 0) return;
    --prompt.cursor;
    while (prompt.cursor > 0 && continuationByte(prompt.text[prompt.cursor])) --prompt.cursor;
}

std::size_t nextCharacter(const std::string& text, std::size_t offset) {
    // At or past the end it returns the size, so Right at the end leaves the cursor where it is.
    if (offset >= text.size()) return text.size();
    ++offset;
    while (offset < text.size() && continuationByte(text[offset])) ++offset;
    return offset;
}

void moveRightInPrompt(FilePrompt& prompt) { prompt.cursor = nextCharacter(prompt.text, prompt.cursor); }

std::string promptLine(const FilePrompt& prompt) {
    if (prompt.question == FileQuestion::Replace)
        return prompt.text + " exists: Enter replaces it, Escape keeps it";
    return askingText(prompt.question) + prompt.text;
}

std::string promptLineBeforeCursor(const FilePrompt& prompt) {
    return askingText(prompt.question) + prompt.text.substr(0, prompt.cursor);
}
