#include "app/shell/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Lines = std::vector<std::string>;

// A message of that text, set that many times so far.
StatusMessage status(const std::string& text, uint64_t serial, const std::string& detail = {}) {
    StatusMessage message;
    message.text = text;
    message.detail = detail;
    message.serial = serial;
    return message;
}

TEST(Trace, SaysEachSignOnceAndNothingWhenOff) {
    Trace trace(true);
    EXPECT_EQ(trace.changes(status("", 0), "Brindlewick"), Lines{"trace: title \"Brindlewick\""});
    EXPECT_EQ(trace.changes(status("", 0), "Brindlewick"), Lines{});
    EXPECT_EQ(trace.changes(status("World saved!", 1), "Brindlewick *"),
              (Lines{"trace: status \"World saved!\"", "trace: title \"Brindlewick *\""}));
    EXPECT_EQ(trace.changes(status("World saved!", 2), "Brindlewick *"), Lines{"trace: status \"World saved!\""})
        << "a second save says so again";
    EXPECT_EQ(trace.changes(status("", 2), "Brindlewick *"), Lines{"trace: status cleared"});
    EXPECT_EQ(trace.changes(status("Opened b.json", 3, "The unsaved town was kept in w.json"), "Brindlewick - b.json"),
              (Lines{"trace: status \"Opened b.json\"", "trace: detail \"The unsaved town was kept in w.json\"",
                     "trace: title \"Brindlewick - b.json\""}))
        << "the second line follows the message's, under a name of its own";
    EXPECT_EQ(trace.framePresented(), Lines{"trace: frame 1 presented"});
    EXPECT_EQ(trace.framePresented(), Lines{"trace: frame 2 presented"});

    EXPECT_EQ(trace.windowShown(true), Lines{}) << "the window starts shown";
    EXPECT_EQ(trace.windowShown(false), Lines{"trace: window hidden"});
    EXPECT_EQ(trace.windowShown(false), Lines{});
    EXPECT_EQ(trace.windowShown(true), Lines{"trace: window shown"});

    Trace off;
    EXPECT_EQ(off.changes(status("World saved!", 1), "Brindlewick *"), Lines{});
    EXPECT_EQ(off.framePresented(), Lines{});
    EXPECT_EQ(off.windowShown(false), Lines{});
}
}  // namespace
