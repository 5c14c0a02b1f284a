#pragma once

#include <cstdint>
#include <string>

constexpr float StatusMessageSeconds = 2.0f;
constexpr float UnsavedTownMessageSeconds = 5.0f;
// A status message counts no frame as longer than this, so that a slow start or a stalled frame does
// not take it away before it has been seen.
constexpr float LongestCountedFrameSeconds = 0.1f;

// How a message is drawn: what was asked for was done (green), could not be done (a warning colour), or
// a plain note.
enum class StatusTone { Done, Failed, Note };

// A message as it is shown: its line, a second and quieter line saying where or why (or nothing), and
// its tone.
struct StatusNote {
    std::string text;
    std::string detail;
    StatusTone tone = StatusTone::Done;
};

// The message at the top of the window.
struct StatusMessage {
    std::string text;            // no message when empty
    std::string detail;          // the second line; none when empty
    StatusTone tone = StatusTone::Done;
    float secondsLeft = 0.0f;    // before the message is cleared
    // The message was set in the last frame. The next frame time is that frame's own length, however
    // long its save or load took, and is not counted against the message.
    bool justSet = false;
    uint64_t serial = 0;         // how many messages were set, for the trace
};

// Shows a message for the given seconds of frame time; text alone is a message of something done.
void showStatus(StatusMessage& status, StatusNote note, float seconds = StatusMessageSeconds);
void showStatus(StatusMessage& status, std::string text, float seconds = StatusMessageSeconds);

// Counts the message down by the frame time, at most LongestCountedFrameSeconds a frame, and clears it
// when its time is up. The first frame time after a message was set measures the frame that set it
// (for a message set at start-up, the start itself), and is not counted.
void countDownStatus(StatusMessage& status, float dt);
