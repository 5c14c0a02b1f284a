#include "app/shell/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Lines = std::vector<std::string>;

TEST(Trace, SaysEachSignOnceAndNothingWhenOff) {
    Trace trace(true);
    EXPECT_EQ(trace.changes("", 0, "Brindlewick"), Lines{"trace: title \"Brindlewick\""});
    EXPECT_EQ(trace.changes("", 0, "Brindlewick"), Lines{});
    EXPECT_EQ(trace.changes("World saved!", 1, "Brindlewick *"),
              (Lines{"trace: status \"World saved!\"", "trace: title \"Brindlewick *\""}));
    EXPECT_EQ(trace.changes("World saved!", 2, "Brindlewick *"), Lines{"trace: status \"World saved!\""})
        << "a second save says so again";
    EXPECT_EQ(trace.changes("", 2, "Brindlewick *"), Lines{"trace: status cleared"});
    EXPECT_EQ(trace.framePresented(), Lines{"trace: frame 1 presented"});
    EXPECT_EQ(trace.framePresented(), Lines{"trace: frame 2 presented"});

    EXPECT_EQ(trace.windowShown(true), Lines{}) << "the window starts shown";
    EXPECT_EQ(trace.windowShown(false), Lines{"trace: window hidden"});
    EXPECT_EQ(trace.windowShown(false), Lines{});
    EXPECT_EQ(trace.windowShown(true), Lines{"trace: window shown"});

    Trace off;
    EXPECT_EQ(off.changes("World saved!", 1, "Brindlewick *"), Lines{});
    EXPECT_EQ(off.framePresented(), Lines{});
    EXPECT_EQ(off.windowShown(false), Lines{});
}
}  // namespace
