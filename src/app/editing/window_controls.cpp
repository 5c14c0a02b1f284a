/*
 * Handles the window steps of the editor's frame. inPicturePixels sets editor.place from the
 * window size, and handleWindowKeys then reads editor.place.scale as the scale shown. The first
 * maps the mouse into the picture's pixels and drops presses and wheel off the picture; the second
 * turns keys into a WindowChange for the shell and a status note.
 */
#include "app/editing/window_controls.h"

#include <algorithm>
#include <string>

#include "app/editing/editing_controls.h"

FrameInput inPicturePixels(Editor& editor, const FrameInput& input) {
    editor.place = fitPicture(editor.picture, input.window);
    FrameInput mapped = input;
    // At scale 1 without a border the window's pixels are the picture's, as they always were.
    if (!(editor.place == PictureInWindow{})) {
        mapped.mousePosition = pictureFromWindow(input.mousePosition, editor.place);
        // Both ends are taken to whole picture pixels, so a move inside one S x S block gives a
        // delta of 0.
        const Vector2 before = pictureFromWindow(
            {input.mousePosition.x - input.mouseDelta.x, input.mousePosition.y - input.mouseDelta.y}, editor.place);
        mapped.mouseDelta = {mapped.mousePosition.x - before.x, mapped.mousePosition.y - before.y};
    }
    if (onPicture(mapped.mousePosition, editor.picture)) return mapped;
    // Only the press is taken out; leftDown and rightDown pass through, so a gesture held from the
    // picture carries on over the border.
    if (input.leftPressed || input.rightPressed) changeMode(editor, ModeEvent::PressRefused);
    mapped.leftPressed = mapped.rightPressed = false;
    mapped.wheelMove = 0.0f;
    return mapped;
}

std::optional<WindowChange> handleWindowKeys(Editor& editor, const FrameInput& input) {
    std::optional<WindowChange> change;
    if (input.f11Pressed) change = WindowChange{std::nullopt, true};
    const bool larger = input.leftControlDown && input.equalsPressed;
    const bool smaller = input.leftControlDown && input.minusPressed;
    // With both keys or neither, there is no scale step, only any F11 request.
    if (larger == smaller) return change;

    const int shown = editor.place.scale;
    int scale = std::clamp(shown + (larger ? 1 : -1), 1, MaxScale);
    std::string limit;
    if (larger && input.screenArea && input.screenArea->known()) {
        // Taking the max with shown means that at 3x on a screen that fits only 2x, larger stays
        // at 3 rather than shrinking.
        const int onScreen = std::max(shown, largestScaleOnScreen(editor.picture, *input.screenArea));
        if (scale > onScreen) {
            scale = onScreen;
            limit = "The largest scale that fits the screen";
        }
    }
    if (scale == shown && limit.empty()) limit = larger ? "The largest scale" : "The smallest scale";
    showStatus(editor.status, StatusNote{"Scale " + std::to_string(scale) + "x", scale == shown ? limit : std::string(),
                                         StatusTone::Note});
    if (!change) change = WindowChange{};
    // With the picture's size unknown, the change carries no size, only the status note and any
    // full-screen toggle.
    if (editor.picture.known()) change->size = PixelSize{editor.picture.width * scale, editor.picture.height * scale};
    return change;
}
