// The ways out of the editor, frame by frame, against real files: Escape and the close button quit
// once the town is kept, or hold the window open when it cannot be, until asked again while the
// message says so; an end signal keeps the town wherever it can and ends.
#include "app/editing/exit_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor_driver.h"
#include "persistence/world_file.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {
enum class Step {
    Escape,
    Close,
    Signal,
    OtherMessage,  // another status message takes the place of the last
    ASecond,       // a second of frames
    SixSeconds,    // six seconds of frames: past any message
    Unblock,       // saves/ can be written again
    Save,          // the town is saved: it no longer differs
};

class ExitRequests : public ::testing::Test {
protected:
    // A new editor on a town that differs from its last save, or not.
    void start(bool differs) {
        driver.editor = Editor{};
        driver.editor.town = TownDocument(World(10, 10), files);
        driver.editor.fallbacks = fallbacks;
        if (differs) world().placeTile(4, 4, TileType::Path, 0.0f);
    }
    World& world() { return driver.world(); }
    const StatusMessage& status() const { return driver.editor.status; }

    // Runs the steps, a frame of the editor each (or a second's frames); the decision of the last.
    ExitDecision run(const std::vector<Step>& steps) {
        ExitDecision decision;
        for (const Step step : steps) {
            FrameInput input;
            input.escapePressed = step == Step::Escape;
            input.closeClicked = step == Step::Close;
            input.endSignal = step == Step::Signal;
            if (step == Step::OtherMessage) showStatus(driver.editor.status, "World loaded!");
            if (step == Step::Unblock) std::filesystem::remove(folder / "saves");
            if (step == Step::Save) driver.editor.town = TownDocument(World(world()), files);
            if (step == Step::ASecond || step == Step::SixSeconds) {
                input.dt = 1.0f / 60.0f;
                const int frames = step == Step::ASecond ? 60 : 360;
                for (int frame = 0; frame < frames; ++frame) driver.frame(input);
            }
            decision = driver.frame(input).exit;
            if (decision.end) break;
        }
        return decision;
    }

    TempFolder folder;
    TownFiles files = defaultTownFilesIn(folder / "saves");
    FallbackFolders fallbacks{folder / "data/brindlewick", folder / "tmp"};
    EditorDriver driver;
};

TEST_F(ExitRequests, EscapeAndTheCloseButtonHoldTheWindowOnlyWhileTheTownCannotBeKept) {
    const std::string failed = "Brindlewick: the unsaved town could not be kept: writing " + files.unsaved + " failed";
    const std::string kept = "Brindlewick: the unsaved town was kept in " + files.unsaved + " (Ctrl+R restores it)";
    using enum Step;
    struct Case {
        const char* name;
        bool differs;
        bool savesBlocked;
        std::vector<Step> steps;
        bool ends;             // after the last step; else the window stays, saying why
        std::string lastLine;  // of the last step
        bool keptInSaves;
    };
    const Case cases[] = {
        {"Escape, nothing to keep", false, true, {Escape}, true, "", false},
        {"the close button, nothing to keep", false, true, {Close}, true, "", false},
        {"Escape keeps the town and quits", true, false, {Escape}, true, kept, true},
        {"the close button keeps the town and quits", true, false, {Close}, true, kept, true},
        {"Escape, the keep fails: the window stays", true, true, {Escape}, false, failed, false},
        {"the close button, the keep fails: the window stays", true, true, {Close}, false, failed, false},
        {"a second Escape while the message shows quits", true, true, {Escape, ASecond, Escape}, true, failed, false},
        {"Escape, then the close button, quits", true, true, {Escape, Close}, true, failed, false},
        {"Escape once the message has gone asks again", true, true, {Escape, SixSeconds, Escape}, false, failed,
         false},
        {"Escape after another message asks again", true, true, {Escape, OtherMessage, Escape}, false, failed,
         false},
        {"the second Escape tries once more, and keeps", true, true, {Escape, Unblock, Escape}, true, kept, true},
        {"saved after the warning: Escape quits at once", true, true, {Escape, Save, SixSeconds, Escape}, true, "",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder / "saves");
        if (c.savesBlocked) std::ofstream(folder / "saves") << "in the way";
        start(c.differs);
        const ExitDecision decision = run(c.steps);
        EXPECT_EQ(decision.end, c.ends);
        EXPECT_EQ(decision.status, 0);
        EXPECT_EQ(decision.line, c.lastLine);
        if (!decision.end) {
            EXPECT_EQ(status().text, KeepFailedMessage);
            EXPECT_EQ(status().secondsLeft, KeepFailedMessageSeconds);
        }
        EXPECT_EQ(std::filesystem::exists(files.unsaved), c.keptInSaves);
        EXPECT_FALSE(std::filesystem::exists(fallbacks.data)) << "Escape and the close button ask instead";
    }
}

TEST_F(ExitRequests, AnEndSignalKeepsTheTownWhereverItCanAndEndsWithoutAsking) {
    struct Case {
        const char* name;
        bool differs;
        bool savesBlocked, dataBlocked, temporaryBlocked;
        int status;
        const char* keptIn;  // relative to the scratch folder; empty when nowhere
    };
    const Case cases[] = {
        {"nothing to keep", false, true, true, true, 0, ""},
        {"kept in saves/", true, false, false, false, 0, "saves/world-unsaved.json"},
        {"saves/ blocked: kept in the data folder", true, true, false, false, 0, "data/brindlewick/world-unsaved.json"},
        {"everything blocked", true, true, true, true, TownLostStatus, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder place;
        files = defaultTownFilesIn(place / "saves");
        fallbacks = {place / "data/brindlewick", place / "tmp"};
        if (c.savesBlocked) std::ofstream(place / "saves") << "in the way";
        if (c.dataBlocked) std::ofstream(place / "data") << "in the way";
        if (!c.temporaryBlocked) std::filesystem::create_directory(place.path() / "tmp");
        start(c.differs);
        const ExitDecision decision = run({Step::Signal});
        EXPECT_TRUE(decision.end);
        EXPECT_EQ(decision.status, c.status);
        EXPECT_EQ(status().text, "") << "nobody to show a message to";
        if (c.keptIn[0] != '\0') {
            EXPECT_EQ(readBytes(place / c.keptIn), worldFileText(world()));
            EXPECT_NE(decision.line.find(place / c.keptIn), std::string::npos) << decision.line;
        } else {
            EXPECT_EQ(decision.line.find("was kept"), std::string::npos) << decision.line;
        }
    }
}
}  // namespace
