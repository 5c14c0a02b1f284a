/*
 * Decides each frame whether the program ends. An end signal always ends it; Escape or the close
 * button ends it once the town was kept, or when the keep-failed message was already showing.
 */
#include "app/editing/exit_controls.h"

namespace {
// Only the very message that recorded the failure counts; a newer or cleared message makes the
// next request start over.
bool keepFailedShowing(const Editor& editor) {
    return editor.keepFailedSerial != 0 && editor.keepFailedSerial == editor.status.serial &&
           !editor.status.text.empty();
}
}  // namespace

ExitDecision handleExitRequests(Editor& editor, const FrameInput& input, EscapeRoute escape) {
    if (input.endSignal) {
        KeepResult kept = editor.town.keepUnsavedSomewhere(editor.fallbacks);
        return {true, kept.safe ? 0 : TownLostStatus, std::move(kept.line)};
    }
    if (escape != EscapeRoute::Quit && !input.closeClicked) return {};
    const bool askedAgain = keepFailedShowing(editor);
    KeepResult kept = editor.town.keepUnsaved();
    // Even on the second request the town is tried once more before quitting.
    if (kept.safe || askedAgain) return {true, 0, std::move(kept.line)};
    showStatus(editor.status, StatusNote{KeepFailedMessage, {}, StatusTone::Failed}, KeepFailedMessageSeconds);
    editor.keepFailedSerial = editor.status.serial;
    return {false, 0, std::move(kept.line)};
}
