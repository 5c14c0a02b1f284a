#pragma once

#include <cstddef>
#include <string>

// The question the editor asks about a town file: which one to open, which name to save the town
// under, and whether an existing file may be replaced by the town.
enum class FileQuestion { Open, SaveAs, Replace };

// The editor's own prompt for a file name, in the window, used where the desktop has no file dialog:
// one line of text, the current name to start with, edited with typed characters, Backspace, Left and
// Right; Enter answers, Escape cancels. For Replace it asks only yes (Enter) or no (Escape). The
// drawing is in file_prompt_drawing.cpp.
struct FilePrompt {
    FileQuestion question = FileQuestion::Open;
    std::string text;        // UTF-8
    std::size_t cursor = 0;  // a byte offset into text, at the start of a character
};

// A prompt for the question with the text given, the cursor at its end.
FilePrompt makeFilePrompt(FileQuestion question, std::string text);

// Typed text goes in at the cursor; Backspace takes the character before it; Left and Right move it
// by one character. A Replace prompt takes no text.
void typeIntoPrompt(FilePrompt& prompt, const std::string& typed);
void backspaceInPrompt(FilePrompt& prompt);
void moveLeftInPrompt(FilePrompt& prompt);
void moveRightInPrompt(FilePrompt& prompt);

// The byte offset of the UTF-8 character after the one starting at offset (the text's size at its end).
std::size_t nextCharacter(const std::string& text, std::size_t offset);

// The line the prompt shows: what it asks, then the text (for Replace, the question about the file
// named by text).
std::string promptLine(const FilePrompt& prompt);
// The part of promptLine before the cursor, for placing the cursor.
std::string promptLineBeforeCursor(const FilePrompt& prompt);

// Draws the prompt in a box across the middle of the window; in file_prompt_drawing.cpp.
void drawFilePrompt(const FilePrompt& prompt, int screenWidth, int screenHeight);
