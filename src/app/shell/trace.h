#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/editing/status_message.h"

// Lines the editor prints on its standard output when asked (BRINDLEWICK_TRACE=1 in its environment):
// the signs a test waits for instead of the clock. Every frame presented, every status message shown
// (each time one is set, also when it reads as before) and cleared, every change of the window's
// title, the window going out of sight and coming back, and a recording of the town at play starting,
// passing each tenth of its way and ending.
class Trace {
public:
    Trace() = default;
    explicit Trace(bool on) : on_(on) {}
    bool on() const { return on_; }

    // The lines for what changed since the last call: the status message (and its second line, as
    // "trace: detail "DETAIL""), and the title. None when tracing is off.
    std::vector<std::string> changes(const StatusMessage& status, const std::string& title);
    // The line for a frame presented.
    std::vector<std::string> framePresented();
    // The line for the window going out of sight (minimised, hidden, unmapped) or coming back, when
    // that changed since the last call; the window starts shown.
    std::vector<std::string> windowShown(bool shown);
    // The line for the file prompt's text when it changed since the last call ("trace: prompt "LINE""),
    // or for the prompt gone ("trace: prompt closed"); line is empty while there is no prompt.
    std::vector<std::string> prompt(const std::string& line);
    // The lines for a recording (Left Control + G) since the last call: "trace: recording started",
    // "trace: recording 10%" for each tenth it passed (10% to 100%), and "trace: recording ended"
    // (written, failed or cancelled). underWay: whether one is under way now; progress: its progress,
    // from 0 to 1, which a new recording starts again from.
    std::vector<std::string> recording(bool underWay, float progress);

private:
    bool on_ = false;
    uint64_t frames_ = 0;
    std::string status_;
    uint64_t serial_ = 0;
    std::string title_;
    bool shown_ = true;
    std::string prompt_;
    bool recording_ = false;
    float recordingProgress_ = 0.0f;
    int recordingTenths_ = 0;
};
