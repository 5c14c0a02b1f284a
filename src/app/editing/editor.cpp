#include "app/editing/editor.h"

#include "app/editing/editing_controls.h"
#include "app/editing/exit_controls.h"
#include "app/editing/file_asking.h"
#include "app/editing/file_messages.h"
#include "app/editing/recording_controls.h"
#include "app/editing/view_controls.h"
#include "app/editing/window_controls.h"

namespace {
// The input of a frame whose keys and buttons were the asking's: what the ways out and the hover need,
// and which buttons are held, so that a gesture the asking ended rests until they are released.
FrameInput quiet(const FrameInput& input) {
    FrameInput kept;
    kept.dt = input.dt;
    kept.mousePosition = input.mousePosition;
    kept.leftDown = input.leftDown;
    kept.rightDown = input.rightDown;
    kept.closeClicked = input.closeClicked;
    kept.endSignal = input.endSignal;
    return kept;
}
}  // namespace

FrameEffects updateEditor(Editor& editor, const FrameInput& windowInput) {
    FrameEffects effects;
    // Every step works in the picture's pixels, whatever its scale in the window.
    const FrameInput frameInput = inPicturePixels(editor, windowInput);
    EscapeRoute escape = routeEscape(editor, frameInput);
    // Asking for a town file comes first: while it asks, the other steps see no keys or buttons.
    const bool asked = handleTownFileRequests(editor, frameInput, escape);
    if (asked) escape = EscapeRoute::None;
    const FrameInput input = asked ? quiet(frameInput) : frameInput;

    updateView(editor.view, input);
    countDownStatus(editor.status, input.dt);
    // The recording goes on while a file is asked for.
    followRecording(editor, frameInput.recording);
    handleFileKeys(editor, input);
    effects.picture = handlePictureKey(editor, input);
    effects.map = handleMapKey(editor, input);
    effects.recording = handleRecordingKeys(editor, input, escape);
    handleUndoAndRedo(editor, input);
    handleToolKeys(editor, input);
    effects.window = handleWindowKeys(editor, input);
    handleEscape(editor, escape);
    // The answer is taken also while a file is asked for: its block then waits in hand.
    takeClipboardAnswer(editor, frameInput.clipboard);
    ClipboardRequests clipboard = handleLayoutKeys(editor, input);
    effects.clipboardText = std::move(clipboard.text);
    effects.readClipboard = clipboard.read;
    editor.toyboxShown = updateToybox(editor.toybox, input, editor.toyboxPictures);
    const GridPoint square = screenToGrid(input.mousePosition, editor.view);
    editor.hover = HoverSquare{square.col, square.row, editor.town.world().inGrid(square.col, square.row)};
    handleMouseEdits(editor, input);
    if (editor.playing) editor.simulation.step(editor.town.world(), input.dt);

    effects.exit = handleExitRequests(editor, input, escape);
    if (effects.exit.end) return effects;
    if (std::string title = windowTitle(editor.town.files(), editor.town.differs()); title != editor.title) {
        editor.title = title;
        effects.title = std::move(title);
    }
    return effects;
}

void pictureWritten(Editor& editor, const PictureRequest& request, bool saved) {
    showStatus(editor.status, pictureNote(saved, request.path, saved ? std::string() : fileWriteProblem(request.path)));
}

void mapWritten(Editor& editor, const PictureRequest& request, bool saved, const std::string& problem) {
    showStatus(editor.status, mapNote(saved, request.path, problem));
}
