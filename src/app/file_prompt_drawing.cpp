/*
 * Draws the file prompt in a centred box with its text and, for typed questions, a cursor bar.
 */
#include "app/file_prompt.h"

#include <algorithm>

#include "raylib.h"

namespace {
constexpr int FontSize = 20;
constexpr int Padding = 12;
}  // namespace

void drawFilePrompt(const FilePrompt& prompt, int screenWidth, int screenHeight) {
    const std::string line = promptLine(prompt);
    // At least three quarters of the screen wide, wider when the text needs it: on an 800-pixel
    // screen a 700-pixel line makes the box 724.
    const int boxWidth = std::max(screenWidth * 3 / 4, MeasureText(line.c_str(), FontSize) + 2 * Padding);
    const int boxHeight = FontSize + 2 * Padding;
    const int left = (screenWidth - boxWidth) / 2;
    const int top = (screenHeight - boxHeight) / 2;
    DrawRectangle(left, top, boxWidth, boxHeight, Color{20, 24, 32, 235});
    DrawRectangleLines(left, top, boxWidth, boxHeight, Color{250, 210, 90, 255});
    DrawText(line.c_str(), left + Padding, top + Padding, FontSize, RAYWHITE);
    // Replace takes no typing, so it draws no cursor.
    if (prompt.question == FileQuestion::Replace) return;
    // The cursor: a bar before the character it stands at.
    const int cursorX = left + Padding + MeasureText(promptLineBeforeCursor(prompt).c_str(), FontSize) + 1;
    DrawRectangle(cursorX, top + Padding - 2, 2, FontSize + 4, Color{250, 210, 90, 255});
}
