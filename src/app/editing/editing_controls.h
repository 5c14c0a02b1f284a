#pragma once

#include <cstdint>

#include "app/editing/editor_state.h"
#include "app/editing/layout_tools.h"
#include "app/files/town_files.h"

struct FrameInput;
struct Toybox;
class EditHistory;
class World;

constexpr float StatusMessageSeconds = 2.0f;
constexpr float UnsavedTownMessageSeconds = 5.0f;
// A status message counts no frame as longer than this, so that a slow start or a stalled frame does
// not take it away before it has been seen.
constexpr float LongestCountedFrameSeconds = 0.1f;

// The square under the cursor this frame.
struct HoverSquare {
    int32_t col = 0;
    int32_t row = 0;
    bool inGrid = false;
};

// Shows a status message for the given seconds of frame time.
void showStatus(EditorState& state, const char* text, float seconds = StatusMessageSeconds);

// Counts the status message down by the frame time, at most LongestCountedFrameSeconds a frame, and
// clears it when its time is up. The first frame time after a message was set measures the frame that
// set it (for a message set at start-up, the start itself), and is not counted.
void countDownStatus(EditorState& state, float dt);

// Left Control with S saves, with L loads, with R restores the town kept at an unsaved exit; each sets
// the status message. A load or a restore is one change in the history.
void handleSaveAndLoad(EditorState& state, World& world, EditHistory& history, UnsavedChanges& unsaved,
                       const FrameInput& input, const TownFiles& files);

// Left Control with Z undoes the last change; with Y, or with Shift and Z, redoes it. A gesture still
// held is first closed as a change, and its buttons then do nothing more until they are released.
void handleUndoAndRedo(EditorState& state, World& world, EditHistory& history, const FrameInput& input);

// Keys 1 to 5 choose a tile, 6 to 8 a building, F1 shows or hides the path network, F2 the key
// sheet, P starts and stops the town's play.
void handleToolKeys(EditorState& state, const FrameInput& input);

// Escape drops the selection and the block in hand. True when there was one of them: the Escape is
// then taken, and does not end the editor.
bool handleEscape(EditorState& state, const FrameInput& input);

// Left Control with C copies the selection (its pieces and the buildings whose top-left square lies in
// it) and hands it to the clipboard as text; with X cuts it, copying it and erasing what it copied; with
// V takes the clipboard's block in hand (or, when the clipboard holds no text, the block copied last).
// Delete or Backspace erase what the selection holds. A cut and an erase are each one change; a
// gesture still held is closed first, and its buttons then rest until released.
void handleLayoutKeys(EditorState& state, World& world, EditHistory& history, const FrameInput& input);

// What a rectangle dragged now lays down or erases, with the tool chosen now.
RectangleTool rectangleToolOf(const EditorState& state);

// Left button places and paints, right button erases, removes or turns track; whatever the frame
// changes rebuilds the path network at most once. The toy box, updated earlier in the frame, keeps its presses and drags.
// Everything one gesture of the buttons changes, from the press to the release of both, is one change
// in the history; while a button is held, every square on the line from the one under the cursor in
// the gesture's previous frame to the one under it now is painted or erased.
// What the gesture does is settled at its press, which must land on the grid and not on the toy box:
// with a block in hand, each press of the left button places it (and drops the selection) and the
// right button drops it, doing nothing else; with Left Shift, the left button drags a rectangle laid down at the
// release and the right button one erased at the release (a press of the other button cancels it);
// with Left Control, the left button drags the selection; with Left Alt, a left click picks what
// stands on the square as the tool. A plain left click outside the selection drops it.
void handleMouseEdits(EditorState& state, World& world, EditHistory& history, const FrameInput& input,
                      const HoverSquare& hover, bool overToybox, const Toybox& toybox);
