// Left Control + G through the editor's one update, frame by frame: what it asks the shell for, what a
// second press and Escape do, and what the shell's news of the recording makes of the progress and the
// status line.
#include "app/editing/recording_controls.h"

#include <gtest/gtest.h>

#include <string>

#include "app/editing/file_messages.h"
#include "editor_driver.h"
#include "world/world.h"

namespace {
// News from a recording under way, with only its progress set.
RecordingNews progressed(float progress) {
    RecordingNews news;
    news.progress = progress;
    return news;
}

// News that the recording has ended: progress is 1, and a failure sets written to false and gives
// the problem.
RecordingNews ended(bool written, const std::string& path, const std::string& problem = {}) {
    RecordingNews news;
    news.progress = 1.0f;
    news.ended = true;
    news.written = written;
    news.path = path;
    news.problem = problem;
    return news;
}

// A frame whose only input is the shell's news, with no keys down.
FrameInput withNews(const RecordingNews& news) {
    FrameInput input;
    input.recording = news;
    return input;
}

TEST(RecordingKey, LeftControlGRecordsBesideTheTownsFileAsTheTownIsShownAndPlayed) {
    struct Case {
        const char* name;
        TownFiles files;
        bool overlay;
        bool playing;
        bool rightControl;  // G with Left Control up, as with Right Control
        // The request the frame should send, or nullopt for none; its path is the town file's with
        // .gif, or saves/town.gif for the default town, and its last two fields follow overlay and
        // playing.
        std::optional<RecordingRequest> asked;
    };
    const Case cases[] = {
        {"the default town, at rest", TownFiles{}, false, false, false,
         RecordingRequest{false, "saves/town.gif", false, false}},
        {"a named town at play, its paths shown", townFilesFor("towns/harbour.json"), true, true, false,
         RecordingRequest{false, "towns/harbour.gif", true, true}},
        {"G without Left Control", TownFiles{}, false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDriver driver(World(10, 12), c.files);
        driver.editor.showPathNetwork = c.overlay;
        driver.editor.playing = c.playing;
        // The revision and the undo count show that the key makes no edit to the town.
        const uint64_t revision = driver.world().revision();
        FrameInput keys;
        // Leaving Left Control up is how the rightControl case stands for G pressed with Right
        // Control.
        keys.leftControlDown = !c.rightControl;
        keys.gPressed = true;
        const FrameEffects effects = driver.frame(keys);
        EXPECT_EQ(effects.recording, c.asked);
        EXPECT_EQ(driver.editor.recording.has_value(), c.asked.has_value());
        if (c.asked) {
            EXPECT_EQ(driver.editor.recording->path, c.asked->path);
            EXPECT_EQ(driver.editor.recording->progress, 0.0f);
            // The status gives only the file name, such as "Recording harbour.gif", while the
            // request carries the whole path.
            EXPECT_EQ(driver.status(), "Recording " + fileNameOf(c.asked->path));
            EXPECT_EQ(driver.editor.status.detail, "Escape cancels it");
            EXPECT_EQ(driver.editor.status.tone, StatusTone::Note);
        } else {
            EXPECT_EQ(driver.status(), "");
        }
        EXPECT_EQ(driver.world().revision(), revision) << "the town is left as it is";
        EXPECT_EQ(driver.editor.town.history().undoSteps(), 0u);
        EXPECT_EQ(driver.editor.playing, c.playing) << "and its play goes on, or stays at rest";
    }
}

// A recording under way, started by Left Control + G.
class RecordingUnderWayTest : public ::testing::Test {
protected:
    // Each test begins just after Left Control + G in the default town, so the file is
    // saves/town.gif; the check confirms that a request went out.
    RecordingUnderWayTest() {
        driver.control(&FrameInput::gPressed);
        EXPECT_TRUE(driver.last.recording);
    }
    EditorDriver driver{World(10, 12)};
};

TEST_F(RecordingUnderWayTest, ASecondPressSaysSoAndAsksForNothing) {
    // Progress is moved to 0.25 first, so the test can show that the second press leaves it where
    // it was.
    driver.frame(withNews(progressed(0.25f)));
    driver.control(&FrameInput::gPressed);
    EXPECT_FALSE(driver.last.recording);
    EXPECT_EQ(driver.status(), "Already recording town.gif");
    EXPECT_EQ(driver.editor.status.detail, "Escape cancels it");
    ASSERT_TRUE(driver.editor.recording);
    EXPECT_EQ(driver.editor.recording->progress, 0.25f) << "the one under way goes on";
}

TEST_F(RecordingUnderWayTest, TheNewsMovesTheProgressOnAndTheEndSaysWhereTheFileWentOrWhyNot) {
    for (const float progress : {0.1f, 0.5f, 0.95f}) {
        driver.frame(withNews(progressed(progress)));
        ASSERT_TRUE(driver.editor.recording);
        EXPECT_EQ(driver.editor.recording->progress, progress);
    }
    // The end clears the editor's recording and reports it with the file name in the status and
    // the whole path in the detail.
    driver.frame(withNews(ended(true, "saves/town.gif")));
    EXPECT_FALSE(driver.editor.recording);
    EXPECT_EQ(driver.status(), "Moving picture saved: town.gif");
    EXPECT_EQ(driver.editor.status.detail, "saves/town.gif");
    EXPECT_EQ(driver.editor.status.tone, StatusTone::Done);
    // A frame with no news.
    driver.frame();
    EXPECT_EQ(driver.status(), "Moving picture saved: town.gif") << "quiet news changes nothing";

    // Another, which cannot be written.
    driver.control(&FrameInput::gPressed);
    ASSERT_TRUE(driver.last.recording) << "a new recording once the last has ended";
    // On failure, the detail joins the file name to the problem that came with the news.
    driver.frame(withNews(ended(false, "saves/town.gif", "the disk is full")));
    EXPECT_FALSE(driver.editor.recording);
    EXPECT_EQ(driver.status(), "Failed to save moving picture!");
    EXPECT_EQ(driver.editor.status.detail, "town.gif: the disk is full");
    EXPECT_EQ(driver.editor.status.tone, StatusTone::Failed);
}

TEST_F(RecordingUnderWayTest, EscapeCancelsItBeforeItDropsTheSelectionOrQuits) {
    driver.editor.selection = {1, 1, 3, 3};
    // Escape is used up in order: first the recording, then the selection, and only then quitting.
    driver.escape();
    ASSERT_TRUE(driver.last.recording);
    // Cancelling goes to the shell as a request with cancel set, not as a missing request.
    EXPECT_TRUE(driver.last.recording->cancel);
    EXPECT_FALSE(driver.last.exit.end);
    EXPECT_FALSE(driver.editor.recording);
    EXPECT_FALSE(driver.editor.selection.isEmpty()) << "the selection stays for the next Escape";
    EXPECT_EQ(driver.status(), "Recording cancelled");
    EXPECT_EQ(driver.editor.status.detail, "town.gif was not written");
    driver.escape();
    EXPECT_FALSE(driver.last.recording) << "nothing left to cancel";
    EXPECT_TRUE(driver.editor.selection.isEmpty());
    driver.escape();
    // No edits were made, so nothing stops the third Escape from ending the program.
    EXPECT_TRUE(driver.last.exit.end) << "the town is unchanged, so Escape quits";

    // Cancelled too late, its file being put in place: the shell's news says it was written.
    EditorDriver late{World(10, 12)};
    late.control(&FrameInput::gPressed);
    late.escape();
    // The editor dropped the recording when Escape was pressed, yet news that the file was written
    // still reports it as saved.
    late.frame(withNews(ended(true, "saves/town.gif")));
    EXPECT_EQ(late.status(), "Moving picture saved: town.gif");
}

TEST_F(RecordingUnderWayTest, ItGoesOnWhileAFileIsAskedForAndThePromptTakesItsKeys) {
    driver.control(&FrameInput::oPressed);
    // O opens a file prompt, and from then on the prompt takes the keys.
    ASSERT_EQ(driver.mode(), ModeKind::Asking);
    driver.frame(withNews(progressed(0.5f)));
    // G goes to the prompt here, so no second recording is asked for.
    driver.control(&FrameInput::gPressed);
    EXPECT_FALSE(driver.last.recording);
    driver.escape();
    EXPECT_FALSE(driver.last.recording) << "Escape closed the prompt";
    EXPECT_EQ(driver.mode(), ModeKind::Idle);
    ASSERT_TRUE(driver.editor.recording);
    EXPECT_EQ(driver.editor.recording->progress, 0.5f);

    driver.control(&FrameInput::oPressed);
    // News of the end is still handled while the prompt is open: it clears the recording and sets
    // the status, and the prompt stays open.
    driver.frame(withNews(ended(true, "saves/town.gif")));
    EXPECT_EQ(driver.mode(), ModeKind::Asking);
    EXPECT_FALSE(driver.editor.recording);
    EXPECT_EQ(driver.status(), "Moving picture saved: town.gif") << "its end is told under the prompt";
}
}  // namespace
