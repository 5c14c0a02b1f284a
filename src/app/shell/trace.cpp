/*
 * Turns the editor's state in each frame into trace lines, remembering what it last reported so
 * that each call tells only what changed. When tracing is off, every method returns nothing and
 * keeps no state.
 */
#include "app/shell/trace.h"

std::vector<std::string> Trace::changes(const StatusMessage& status, const std::string& title) {
    std::vector<std::string> lines;
    if (!on_) return lines;
    // The serial catches the same text being set again, which is reported once more.
    if (status.serial != serial_ || status.text != status_) {
        lines.push_back(status.text.empty() ? "trace: status cleared" : "trace: status \"" + status.text + "\"");
        if (!status.text.empty() && !status.detail.empty()) lines.push_back("trace: detail \"" + status.detail + "\"");
        status_ = status.text;
        serial_ = status.serial;
    }
    if (title != title_) {
        lines.push_back("trace: title \"" + title + "\"");
        title_ = title;
    }
    return lines;
}

std::vector<std::string> Trace::framePresented() {
    if (!on_) return {};
    // Pre-increment, so the first frame presented is frame 1.
    return {"trace: frame " + std::to_string(++frames_) + " presented"};
}

std::vector<std::string> Trace::prompt(const std::string& line) {
    if (!on_ || line == prompt_) return {};
    prompt_ = line;
    return {line.empty() ? "trace: prompt closed" : "trace: prompt \"" + line + "\""};
}

std::vector<std::string> Trace::windowShown(bool shown) {
    if (!on_ || shown == shown_) return {};
    shown_ = shown;
    return {shown ? "trace: window shown" : "trace: window hidden"};
}

std::vector<std::string> Trace::recording(bool underWay, float progress) {
    std::vector<std::string> lines;
    if (!on_) return lines;
    // Progress only grows: less than before is another recording, started in the frame the last ended.
    if (recording_ && (!underWay || progress < recordingProgress_)) {
        lines.emplace_back("trace: recording ended");
        recording_ = false;
    }
    if (!underWay) return lines;
    if (!recording_) {
        lines.emplace_back("trace: recording started");
        recording_ = true;
        // The tenths count again from zero, so a new recording reports its own 10% to 100%.
        recordingTenths_ = 0;
    }
    recordingProgress_ = progress;
    // From 0 tenths, progress 0.35 adds 10%, 20% and 30% in one call and leaves 3; the cap at 10
    // stops any line past 100%.
    for (; recordingTenths_ < 10 && progress >= static_cast<float>(recordingTenths_ + 1) / 10.0f; ++recordingTenths_)
        lines.push_back("trace: recording " + std::to_string((recordingTenths_ + 1) * 10) + "%");
    return lines;
}
