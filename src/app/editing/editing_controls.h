#pragma once

#include <optional>
#include <string>

#include "app/editing/editor.h"

// The steps of the editor's frame that read keys and buttons (updateEditor runs them in order). Each
// takes the editor and the frame's input.

// What Escape does this frame, decided once at the start of the frame by routeEscape: the prompt takes
// it first, then a recording under way, then a block in hand or the selection; only when none of them
// is there does it ask to quit.
enum class EscapeRoute {
    None,           // not pressed, or a dialog program has it
    ClosePrompt,
    CancelRecording,
    DropBlock,      // and the selection with it
    DropSelection,
    Quit,
};
EscapeRoute routeEscape(const Editor& editor, const FrameInput& input);

// Changes the mode by an event, doing what leaving the old mode and entering the new one do: a gesture
// left closes its change in the history, a rectangle is laid down only at its release, a selection
// dragged stays. next gives the new mode its contents; the kind is nextMode's.
void changeMode(Editor& editor, ModeEvent event, Mode next = modes::Idle{});

// Left Control with S saves, with L loads, with R restores the town kept at an unsaved exit; each sets
// the status message. A load or a restore is one change in the history.
void handleFileKeys(Editor& editor, const FrameInput& input);

// Left Control with E asks for the town's picture beside its file, with the path network as shown.
std::optional<PictureRequest> handlePictureKey(const Editor& editor, const FrameInput& input);
// Left Control with T asks for the town as a Tiled map beside its file, its paths layer shown as the
// path network is.
std::optional<PictureRequest> handleMapKey(const Editor& editor, const FrameInput& input);

// Left Control with Z undoes the last change; with Y, or with Shift and Z, redoes it. A gesture still
// held is first closed as a change, and its buttons then do nothing more until they are released.
void handleUndoAndRedo(Editor& editor, const FrameInput& input);

// Keys 1 to 5 choose a ground piece, 6 to 8 a building, F1 shows or hides the path network, F2 the key
// sheet, Tab the panels, P starts and stops the town's play.
void handleToolKeys(Editor& editor, const FrameInput& input);

// What Escape's route says of the block in hand and the selection: dropped.
void handleEscape(Editor& editor, EscapeRoute route);

// What the layout keys ask of the system clipboard: to take a block's text (a copy or a cut), or to be
// read (a paste).
struct ClipboardRequests {
    std::optional<std::string> text;
    bool read = false;
};

// Left Control with C copies the selection (its pieces and the buildings whose top-left square lies in
// it) and gives back its text for the clipboard; with X cuts it, copying it and erasing what it copied;
// with V asks for the clipboard to be read, unless a read asked for earlier is still under way (its
// answer is takeClipboardAnswer's). Delete or Backspace erase what the selection holds. A cut and an
// erase are each one change; a gesture still held is closed first, and its buttons then rest until
// released.
ClipboardRequests handleLayoutKeys(Editor& editor, const FrameInput& input);

// The answer of the clipboard read, in the frame it came: the block its text holds goes in hand (while
// a file is asked for, it waits in hand until the asking ends); when the clipboard holds no text, the
// block copied last does. Text that is no block, a read that failed or a text too large puts nothing
// in hand and says so.
void takeClipboardAnswer(Editor& editor, const std::optional<ClipboardAnswer>& answer);

// What a rectangle dragged now lays down or erases, with the tool chosen now.
RectangleTool rectangleToolOf(const Tool& tool, bool erases);

// The buttons. Left places and paints, right erases, removes or turns track; whatever the frame
// changes rebuilds the path network at most once. The toy box, updated earlier in the frame, keeps its
// presses and drags. Everything one gesture of the buttons changes, from the press to the release of
// both, is one change in the history; while a button is held, every square on the line from the one
// under the cursor in the gesture's previous frame to the one under it now is painted or erased.
// What the gesture does is settled at its press, which must land on the grid and not on the toy box:
// with a block in hand, each press of the left button places it (and drops the selection) and the
// right button drops it, doing nothing else; with Left Shift, the left button drags a rectangle laid
// down at the release and the right button one erased at the release (a press of the other button
// cancels it); with Left Control, the left button drags the selection; with Left Alt, a left click
// picks what stands on the square as the tool. A plain left click outside the selection drops it.
void handleMouseEdits(Editor& editor, const FrameInput& input);
