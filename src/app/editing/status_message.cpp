/*
 * Holds the single status message: showStatus replaces it and marks it just set, and
 * countDownStatus, called once a frame, skips that first frame and then spends its seconds.
 */
#include "app/editing/status_message.h"

#include <algorithm>
#include <utility>

void showStatus(StatusMessage& status, StatusNote note, float seconds) {
    status.text = std::move(note.text);
    status.detail = std::move(note.detail);
    status.tone = note.tone;
    status.secondsLeft = seconds;
    status.justSet = true;
    ++status.serial;
}

void showStatus(StatusMessage& status, std::string text, float seconds) {
    showStatus(status, StatusNote{std::move(text), {}, StatusTone::Done}, seconds);
}

void countDownStatus(StatusMessage& status, float dt) {
    if (status.justSet) {
        status.justSet = false;
        return;
    }
    // A message shown with zero or fewer seconds is never cleared here; it stays until the next
    // showStatus.
    if (status.secondsLeft <= 0.0f) return;
    status.secondsLeft -= std::min(dt, LongestCountedFrameSeconds);
    if (status.secondsLeft <= 0.0f) {
        status.text.clear();
        status.detail.clear();
    }
}
