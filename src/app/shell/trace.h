#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/editing/status_message.h"

// Lines the editor prints on its standard output when asked (BRINDLEWICK_TRACE=1 in its environment):
// the signs a test waits for instead of the clock. Every frame presented, every status message shown
// (each time one is set, also when it reads as before) and cleared, every change of the window's
// title, and the window going out of sight and coming back.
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

private:
    bool on_ = false;
    uint64_t frames_ = 0;
    std::string status_;
    uint64_t serial_ = 0;
    std::string title_;
    bool shown_ = true;
    std::string prompt_;
};
