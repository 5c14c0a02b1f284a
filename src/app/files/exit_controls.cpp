/*
 * An end signal always ends, after keeping the unsaved town where it can; Escape or the close
 * button end once the town is kept, or when asked again.
 */
#include "app/files/exit_controls.h"

#include "app/editing/editing_controls.h"
#include "app/shell/frame_input.h"

namespace {
bool keepFailedShowing(const EditorState& state) {
    // Zero means no keep has failed; the serial must still match the warning's, and its text must
    // remain, for a second request to end without keeping.
    return state.keepFailedSerial != 0 && state.keepFailedSerial == state.statusSerial && !state.statusText.empty();
}
}  // namespace

ExitDecision handleExitRequests(EditorState& state, const World& world, bool differs, const TownFiles& files,
                                const FallbackFolders& fallbacks, const FrameInput& input) {
    if (input.endSignal) {
        KeepResult kept = keepUnsavedTownSomewhere(world, differs, files, fallbacks);
        return {true, kept.safe ? 0 : TownLostStatus, std::move(kept.line)};
    }
    if (!input.escapePressed && !input.closeClicked) return {};
    const bool askedAgain = keepFailedShowing(state);
    KeepResult kept = keepUnsavedTown(world, differs, files);
    if (kept.safe || askedAgain) return {true, 0, std::move(kept.line)};
    showStatus(state, KeepFailedMessage, KeepFailedMessageSeconds);
    state.keepFailedSerial = state.statusSerial;
    return {false, 0, std::move(kept.line)};
}
