#pragma once

// The editor driven as the shell drives it: one updateEditor a frame, with the cursor in the middle of
// a square of the grid, so that what a test sees is what runs, in the order it runs.

#include <string>
#include <utility>
#include <vector>

#include "app/editing/editor.h"
#include "app/editing/frame_input.h"
#include "world/world.h"

enum class Button { Left, Right };

class EditorDriver {
public:
    explicit EditorDriver(World town = World(20, 30), TownFiles files = {}) {
        editor.town = TownDocument(std::move(town), std::move(files));
    }

    World& world() { return editor.town.world(); }
    const std::string& status() const { return editor.status.text; }
    ModeKind mode() const { return kindOf(editor.mode); }

    // One frame with the cursor in the middle of the square (col, row).
    FrameEffects frame(FrameInput input, int32_t col, int32_t row) {
        cursor = {col, row};
        const Vector2 corner = gridToScreen(col, row, editor.view.offset, editor.view.zoom);
        const float half = TileSize * editor.view.zoom / 2.0f;
        input.mousePosition = {corner.x + half, corner.y + half};
        last = updateEditor(editor, input);
        return last;
    }
    // One frame with the cursor where it was.
    FrameEffects frame(FrameInput input = {}) { return frame(std::move(input), cursor.col, cursor.row); }

    // A gesture: the button goes down over the first square, is held over the others, and is released
    // over the last; the keys held in `keys` are held throughout.
    void sweep(Button button, const std::vector<GridPoint>& squares, const FrameInput& keys = {}) {
        FrameInput down = keys;
        (button == Button::Left ? down.leftDown : down.rightDown) = true;
        FrameInput pressed = down;
        (button == Button::Left ? pressed.leftPressed : pressed.rightPressed) = true;
        frame(pressed, squares.front().col, squares.front().row);
        for (std::size_t i = 1; i < squares.size(); ++i) frame(down, squares[i].col, squares[i].row);
        FrameInput released = keys;
        if (button == Button::Left) released.leftReleased = true;
        frame(released, squares.back().col, squares.back().row);
    }
    void click(Button button, int32_t col, int32_t row, const FrameInput& keys = {}) { sweep(button, {{col, row}}, keys); }
    // Key 1 to 8.
    void tool(int key) {
        FrameInput input;
        input.digitPressed[key] = true;
        frame(input);
    }
    // A key going down in one frame, with the keys in `keys` held.
    void press(bool FrameInput::*key, const FrameInput& keys = {}) {
        FrameInput input = keys;
        input.*key = true;
        frame(input);
    }
    void control(bool FrameInput::*key, bool shift = false) {
        FrameInput keys = leftControl();
        keys.shiftDown = shift;
        press(key, keys);
    }
    void undo() { control(&FrameInput::zPressed); }
    void redo(bool withShiftZ = false) {
        withShiftZ ? control(&FrameInput::zPressed, true) : control(&FrameInput::yPressed);
    }
    void escape() { press(&FrameInput::escapePressed); }
    // Left Control and V, then the frame in which the clipboard's answer comes (by default: no text, so
    // that the block copied last is taken).
    void paste(ClipboardAnswer answer = {}) {
        control(&FrameInput::vPressed);
        FrameInput answered;
        answered.clipboard = std::move(answer);
        frame(answered);
    }

    static FrameInput leftShift() {
        FrameInput keys;
        keys.leftShiftDown = keys.shiftDown = true;
        return keys;
    }
    static FrameInput leftControl() {
        FrameInput keys;
        keys.leftControlDown = true;
        return keys;
    }
    static FrameInput leftAlt() {
        FrameInput keys;
        keys.leftAltDown = true;
        return keys;
    }

    Editor editor;
    GridPoint cursor;
    FrameEffects last;
};
