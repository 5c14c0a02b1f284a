#include "app/shell/trace.h"

std::vector<std::string> Trace::changes(const StatusMessage& status, const std::string& title) {
    std::vector<std::string> lines;
    if (!on_) return lines;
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
