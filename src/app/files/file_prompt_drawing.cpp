/*
 * Draws the file prompt with raylib as a box centred in the window, holding one text line, a hint
 * line and, for Open and SaveAs, a cursor bar. It draws one frame's worth and so belongs between
 * raylib's BeginDrawing and EndDrawing.
 */
#include "app/files/file_prompt.h"

#include <algorithm>

#include "raylib.h"

namespace {
constexpr int FontSize = 20;
constexpr int HintFontSize = 10;
constexpr int Padding = 12;
constexpr Color Gold{250, 210, 90, 255};

const char* hintFor(FileQuestion question) {
    switch (question) {
    case FileQuestion::Open: return "Enter: open this town   Escape: cancel";
    case FileQuestion::SaveAs: return "Enter: save the town under this name   Escape: cancel";
    case FileQuestion::Replace: break;
    }
    return "Enter: replace the file   Escape: keep it";
}
}  // namespace

void drawFilePrompt(const FilePrompt& prompt, int screenWidth, int screenHeight) {
    const std::string line = promptLine(prompt);
    // The box is at least three quarters of the window, widened to fit the text but never past the
    // window less a padding each side: with 800 wide and text 700 wide, max(600, min(776, 724))
    // gives 724.
    const int boxWidth = std::max(screenWidth * 3 / 4, std::min(screenWidth - 2 * Padding,
                                                                MeasureText(line.c_str(), FontSize) + 2 * Padding));
    // One line of each font with padding above, between and below: 20 + 10 + 36 = 66.
    const int boxHeight = FontSize + HintFontSize + 3 * Padding;
    const int left = (screenWidth - boxWidth) / 2;
    const int top = (screenHeight - boxHeight) / 2;
    DrawRectangle(left, top, boxWidth, boxHeight, Color{20, 24, 32, 235});
    DrawRectangleLines(left, top, boxWidth, boxHeight, Gold);
    // A line longer than the box shows its end, where the name is typed.
    std::size_t skip = 0;
    // Drops whole characters from the start, nextCharacter keeping UTF-8 intact, until what is
    // left fits inside the padding.
    while (skip < line.size() && MeasureText(line.c_str() + skip, FontSize) > boxWidth - 2 * Padding)
        skip = nextCharacter(line, skip);
    DrawText(line.c_str() + skip, left + Padding, top + Padding, FontSize, RAYWHITE);
    DrawText(hintFor(prompt.question), left + Padding, top + 2 * Padding + FontSize, HintFontSize,
             Color{200, 200, 200, 255});
    // Replace takes no text, so it has no cursor.
    if (prompt.question == FileQuestion::Replace) return;
    // The cursor: a bar before the character it stands at.
    const std::string before = promptLineBeforeCursor(prompt);
    // Measured from skip, so the bar moves with the visible text; a cursor inside the dropped part
    // sits at the box's left edge.
    const int beforeWidth = before.size() > skip ? MeasureText(before.c_str() + skip, FontSize) : 0;
    DrawRectangle(left + Padding + beforeWidth + 1, top + Padding - 2, 2, FontSize + 4, Gold);
}
