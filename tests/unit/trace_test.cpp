/*
 * Checks that a Trace built with true turns the editor's state, handed in each frame, into
 * "trace:" lines that name only what changed since the last call, while a default-built Trace says
 * nothing at all. Each method keeps its own last-seen value: changes() compares the status message
 * and the window title, windowShown() the window's visibility, recording() whether a recording
 * runs and how many tenths it has passed, and framePresented() a running frame count. The calls in
 * each test build on one another, so every expectation depends on the ones before it.
 */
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
    // An empty message at serial 0 raises no status line, so the first call reports the title
    // alone; the same pair again reports nothing.
    EXPECT_EQ(trace.changes(status("", 0), "Brindlewick"), Lines{"trace: title \"Brindlewick\""});
    EXPECT_EQ(trace.changes(status("", 0), "Brindlewick"), Lines{});
    // When several things change at once, the status line comes first and the title line last.
    EXPECT_EQ(trace.changes(status("World saved!", 1), "Brindlewick *"),
              (Lines{"trace: status \"World saved!\"", "trace: title \"Brindlewick *\""}));
    EXPECT_EQ(trace.changes(status("World saved!", 2), "Brindlewick *"), Lines{"trace: status \"World saved!\""})
        << "a second save says so again";
    // The serial is unchanged but the text is now empty: that is a change, reported as cleared
    // rather than as an empty quoted text.
    EXPECT_EQ(trace.changes(status("", 2), "Brindlewick *"), Lines{"trace: status cleared"});
    EXPECT_EQ(trace.changes(status("Opened b.json", 3, "The unsaved town was kept in w.json"), "Brindlewick - b.json"),
              (Lines{"trace: status \"Opened b.json\"", "trace: detail \"The unsaved town was kept in w.json\"",
                     "trace: title \"Brindlewick - b.json\""}))
        << "the second line follows the message's, under a name of its own";
    // Frames are numbered from 1, one more on each call, with nothing compared.
    EXPECT_EQ(trace.framePresented(), Lines{"trace: frame 1 presented"});
    EXPECT_EQ(trace.framePresented(), Lines{"trace: frame 2 presented"});

    EXPECT_EQ(trace.windowShown(true), Lines{}) << "the window starts shown";
    // Only a change of visibility is reported; the same state again returns no lines.
    EXPECT_EQ(trace.windowShown(false), Lines{"trace: window hidden"});
    EXPECT_EQ(trace.windowShown(false), Lines{});
    EXPECT_EQ(trace.windowShown(true), Lines{"trace: window shown"});

    // A default-built Trace is off: each call below returns no lines, even for input that the
    // enabled one reports.
    Trace off;
    EXPECT_EQ(off.recording(true, 0.5f), Lines{});
    EXPECT_EQ(off.changes(status("World saved!", 1), "Brindlewick *"), Lines{});
    EXPECT_EQ(off.framePresented(), Lines{});
    EXPECT_EQ(off.windowShown(false), Lines{});
}

TEST(Trace, ARecordingSaysItStartedEachTenthItPassedAndItsEnd) {
    Trace trace(true);
    EXPECT_EQ(trace.recording(false, 0.0f), Lines{});
    EXPECT_EQ(trace.recording(true, 0.0f), Lines{"trace: recording started"});
    // Progress is a fraction from 0 to 1; 0.05 has not yet reached the first tenth.
    EXPECT_EQ(trace.recording(true, 0.05f), Lines{});
    EXPECT_EQ(trace.recording(true, 0.1f), Lines{"trace: recording 10%"}) << "a tenth reached exactly (12 of 120)";
    // Going from 0.1 to 0.35 crosses both 20% and 30%, and each gets its own line in order; 40% is
    // not reached.
    EXPECT_EQ(trace.recording(true, 0.35f), (Lines{"trace: recording 20%", "trace: recording 30%"}))
        << "each tenth passed, none left out, so that a test can wait for any";
    EXPECT_EQ(trace.recording(true, 0.35f), Lines{});
    // Stopping reports the end once; while stopped, nothing more is said.
    EXPECT_EQ(trace.recording(false, 0.0f), Lines{"trace: recording ended"});
    EXPECT_EQ(trace.recording(false, 0.0f), Lines{});
    EXPECT_EQ(trace.recording(true, 0.0f), Lines{"trace: recording started"}) << "counted afresh";
    EXPECT_EQ(trace.recording(true, 0.12f), Lines{"trace: recording 10%"});
    // A jump to 1.0 lists every tenth from 20% to 100% in the one call.
    EXPECT_EQ(trace.recording(true, 1.0f), (Lines{"trace: recording 20%", "trace: recording 30%", "trace: recording 40%",
                                                  "trace: recording 50%", "trace: recording 60%", "trace: recording 70%",
                                                  "trace: recording 80%", "trace: recording 90%", "trace: recording 100%"}));
    // A fraction lower than the last while recording still reads true ends the old recording and
    // begins a new one at 0.
    EXPECT_EQ(trace.recording(true, 0.0f), (Lines{"trace: recording ended", "trace: recording started"}))
        << "one ended and another started in the same frame";
}
}  // namespace
