/*
 * Turns Left Control + G and Escape into start and cancel requests for the shell, and folds the
 * shell's news of each frame back into the editor. editor.recording is the state they share:
 * handleRecordingKeys sets it at a start and clears it on cancel, and followRecording raises its
 * progress and clears it when the news says the recording ended.
 */
#include "app/editing/recording_controls.h"

#include <algorithm>

#include "app/editing/file_messages.h"

void followRecording(Editor& editor, const RecordingNews& news) {
    // Progress only grows, whatever a frame without news says.
    if (editor.recording) editor.recording->progress = std::max(editor.recording->progress, news.progress);
    if (!news.ended) return;
    // Also after an Escape that came too late, the file being put in place: it was written.
    editor.recording.reset();
    showStatus(editor.status, movieNote(news.written, news.path, news.problem));
}

std::optional<RecordingRequest> handleRecordingKeys(Editor& editor, const FrameInput& input, EscapeRoute escape) {
    // Checked before the key test, so an Escape routed here cancels even when Control + G goes
    // down in the same frame.
    if (escape == EscapeRoute::CancelRecording && editor.recording) {
        showStatus(editor.status, StatusNote{"Recording cancelled", fileNameOf(editor.recording->path) + " was not written",
                                             StatusTone::Note});
        editor.recording.reset();
        RecordingRequest cancel;
        cancel.cancel = true;
        return cancel;
    }
    if (!input.leftControlDown || !input.gPressed) return std::nullopt;
    if (editor.recording) {
        showStatus(editor.status, StatusNote{"Already recording " + fileNameOf(editor.recording->path),
                                             "Escape cancels it", StatusTone::Note});
        return std::nullopt;
    }
    const std::string& path = editor.town.files().movie;
    // Set before the request goes out, so that a Control + G in a later frame finds it and only
    // reports the recording under way.
    editor.recording = RecordingUnderWay{path, 0.0f};
    showStatus(editor.status, StatusNote{"Recording " + fileNameOf(path), "Escape cancels it", StatusTone::Note});
    return RecordingRequest{.path = path, .overlay = editor.showPathNetwork, .fromPlay = editor.playing};
}
