// The editing controls through the editor's one update, frame by frame: tool keys, the status
// message, the mouse's edits and the save and load keys, against real Worlds and files.
#include "app/editing/editing_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "editor_driver.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {
// Builds one frame's input with each listed digit's key going down. The digits index digitPressed
// directly, so key 1 sets digitPressed[1]; F1 is optional.
FrameInput keys(std::initializer_list<int> digits, bool f1 = false) {
    FrameInput input;
    for (int digit : digits) input.digitPressed[digit] = true;
    input.f1Pressed = f1;
    return input;
}

// Each case starts a fresh town, presses its `before` keys one frame apiece, right-clicks square
// (3, 3) the given number of times, then runs one frame with the `now` keys down together. In "4,
// two turns", key 4 gives Track at 0 degrees and each right click turns the tool 90, so two clicks
// give 180. "1 and 6 together" shows that a pair of keys can name a tool that neither key gives
// alone.
TEST(ToolKeys, EachKeyAndCombinationSetsTheTool) {
    struct Case {
        const char* name;
        std::initializer_list<int> before;  // keys pressed in earlier frames, one per frame
        std::initializer_list<int> now;     // keys going down together in this frame
        int rightClicksBefore;              // right clicks, after `before`
        Tool tool;
    };
    const Case cases[] = {
        {"start-up", {}, {}, 0, GroundTool{TileType::Path, 0}},
        {"1", {}, {1}, 0, GroundTool{TileType::Empty, 0}},
        {"3", {}, {3}, 0, GroundTool{TileType::Road, 0}},
        {"5", {}, {5}, 0, GroundTool{TileType::TrackCorner, 0}},
        {"6 then 2", {6}, {2}, 0, GroundTool{TileType::Path, 0}},
        {"7", {}, {7}, 0, BuildingType::House},
        {"8", {}, {8}, 0, BuildingType::PizzaShop},
        {"4, two turns", {4}, {}, 2, GroundTool{TileType::Track, 180}},
        {"4, two turns, 6 and 7", {4}, {6, 7}, 2, BuildingType::House},
        {"4, two turns, 5", {4}, {5}, 2, GroundTool{TileType::TrackCorner, 0}},
        {"4, a turn, 4 again", {4}, {4}, 1, GroundTool{TileType::Track, 0}},
        {"5, four turns", {5}, {}, 4, GroundTool{TileType::TrackCorner, 0}},
        {"1 and 6 together", {}, {1, 6}, 0, BuildingType::RedHouse},
        {"2 and 3 together: the later key wins", {}, {2, 3}, 0, GroundTool{TileType::Road, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new driver per case, so no tool or turn carries over from the row before.
        EditorDriver driver(World(10, 10));
        for (int key : c.before) driver.tool(key);
        for (int i = 0; i < c.rightClicksBefore; ++i) driver.click(Button::Right, 3, 3);
        driver.frame(keys(c.now));
        EXPECT_EQ(driver.editor.tool, c.tool);
        // Neither tool keys nor the right clicks that turn the tool may record an undo step, even
        // though the clicks run through the whole frame.
        EXPECT_EQ(driver.editor.town.history().undoSteps(), 0u) << "turning track changes no town";
    }
}

// Two presses of P flip play on and off. The checks between them show that the same frame leaves
// the tool at its start-up Path and the overlay off.
TEST(ToolKeys, PStartsAndStopsPlayAndNothingElse) {
    EditorDriver driver;
    EXPECT_FALSE(driver.editor.playing) << "play is off at start-up";
    driver.press(&FrameInput::pPressed);
    EXPECT_TRUE(driver.editor.playing);
    EXPECT_EQ(driver.editor.tool, Tool(GroundTool{TileType::Path, 0}));
    EXPECT_FALSE(driver.editor.showPathNetwork);
    driver.press(&FrameInput::pPressed);
    EXPECT_FALSE(driver.editor.playing);
}

TEST(ToolKeys, F1TogglesTheOverlayWhateverElseIsPressed) {
    EditorDriver driver;
    // An F1 frame flips showPathNetwork even when digit keys go down in the same frame, as the
    // second frame shows with 3 and 7.
    driver.frame(keys({}, true));
    EXPECT_TRUE(driver.editor.showPathNetwork);
    driver.frame(keys({3, 7}, true));
    EXPECT_FALSE(driver.editor.showPathNetwork);
}

// The cases show that the first countDownStatus call after showStatus takes nothing off, and later
// calls take at most 0.1 each. In "one stalled frame", the leading 0 is skipped, 60 frames give
// 1.0, the 30-second frame counts 0.1 and 50 frames add about 0.83. That is about 1.93 in all,
// under 2, so the message stays. In "twenty frames of a second", 19 capped frames give 1.9.
TEST(StatusMessage, CountsFrameTimeOfAtMostATenthOfASecondAFrame) {
    // The frame times after the frame that set the message, as the frame loop hands them over: the
    // first one measures that frame itself.
    struct Case {
        const char* name;
        float seconds;
        std::vector<float> frames;
        bool shown;  // after those frames
    };
    // Expands (count, seconds) runs into one flat list of frame times, kept in order.
    const auto repeat = [](std::initializer_list<std::pair<int, float>> runs) {
        std::vector<float> frames;
        for (const auto& [count, dt] : runs) frames.insert(frames.end(), count, dt);
        return frames;
    };
    // Worked: in "a slow start, then five seconds", the 9-second setting frame is skipped, ten
    // 2-second frames count 0.1 each for 1.0, and 301 frames at 1/60 add about 5.02, past the 5
    // seconds given.
    const Case cases[] = {
        {"two seconds at 60 frames a second", 2.0f, repeat({{1, 1.0f / 60}, {119, 1.0f / 60}}), true},
        {"just past two seconds", 2.0f, repeat({{1, 1.0f / 60}, {121, 1.0f / 60}}), false},
        {"the setting frame took half a minute", 2.0f, repeat({{1, 30.0f}, {119, 1.0f / 60}}), true},
        {"a slow start: ten frames of two seconds", 5.0f, repeat({{1, 9.0f}, {10, 2.0f}}), true},
        {"a slow start, then four seconds", 5.0f, repeat({{1, 9.0f}, {10, 2.0f}, {240, 1.0f / 60}}), true},
        {"a slow start, then five seconds", 5.0f, repeat({{1, 9.0f}, {10, 2.0f}, {301, 1.0f / 60}}), false},
        {"one stalled frame counts a tenth", 2.0f, repeat({{1, 0.0f}, {60, 1.0f / 60}, {1, 30.0f}, {50, 1.0f / 60}}),
         true},
        {"twenty frames of a tenth", 2.0f, repeat({{1, 0.1f}, {20, 0.1f}}), false},
        {"twenty frames of a second", 2.0f, repeat({{1, 1.0f}, {19, 1.0f}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusMessage status;
        showStatus(status, "World saved!", c.seconds);
        for (const float dt : c.frames) countDownStatus(status, dt);
        // An expired message leaves an empty string, not the old text.
        EXPECT_EQ(status.text, c.shown ? "World saved!" : "");
    }
    // Without a timer, the message is not touched.
    StatusMessage status;
    status.text = "kept";
    // This text was set directly, never through showStatus, so there is no countdown and even a
    // 5-second frame leaves it as it is.
    countDownStatus(status, 5.0f);
    EXPECT_EQ(status.text, "kept");
}

// The mouse rows run against a real World; the cursor starts over the square (2, 2).
class MouseEdits : public ::testing::Test {
protected:
    // Each test of this fixture starts with the cursor at (2, 2). at() moves it, and driver.frame
    // keeps using it until it is moved again.
    MouseEdits() { driver.cursor = {2, 2}; }

    // The first frame of a left press has pressed and down set together, as a real press arrives.
    // leftHold below is the frames after it, with the button only down.
    static FrameInput leftPress() {
        FrameInput input;
        input.leftPressed = input.leftDown = true;
        return input;
    }
    static FrameInput leftHold() {
        FrameInput input;
        input.leftDown = true;
        return input;
    }
    static FrameInput rightPress() {
        FrameInput input;
        input.rightPressed = input.rightDown = true;
        return input;
    }
    static FrameInput rightHold() {
        FrameInput input;
        input.rightDown = true;
        return input;
    }
    void at(int32_t col, int32_t row) { driver.cursor = {col, row}; }
    void edit(const FrameInput& input) { driver.frame(input); }
    // A frame with no button down and only leftReleased set. The tests also use it after
    // right-button frames, to end a gesture before the next one.
    void release() {
        FrameInput released;
        released.leftReleased = true;
        driver.frame(released);
    }
    // The toy box, its closed picture 167 x 248 pixels, standing over the squares from (4, 4) to
    // (14, 19).
    void toyboxOverTheGrid() {
        // Replaces the toy box with one laid out for a screen 30 by 20 squares, then pins its
        // picture over the grid.
        Editor& editor = driver.editor;
        editor.toybox = makeToybox(30 * TileSize, 20 * TileSize);
        // Every frame of the box's picture gets the same 167 by 248 size, so the squares it covers
        // do not depend on which frame is current.
        for (Texture2D& frame : editor.toyboxPictures.frames) frame = Texture2D{1, 167, 248, 1, 7};
        // The picture's left top sits at square (4, 4). The position lies 83 pixels right of that,
        // about half the 167 width, and 248 pixels down, the full height, so it marks the
        // picture's bottom middle.
        editor.toybox.position = {4 * TileSize + 83.0f, 4 * TileSize + 248.0f};
    }

    // The driver is declared before `world`, so the reference binds to the town the driver already
    // holds. Assigning to `world` replaces that town's World in place.
    EditorDriver driver{World(12, 12)};
    World& world = driver.world();
};

TEST_F(MouseEdits, LeftPressPlacesTheSelectedTileAndRebuildsTheNetwork) {
    edit(leftPress());
    // The start-up tool is Path at 0, so a press with no key pressed first lays a path square. A
    // lone square makes one network node.
    EXPECT_EQ(world.cellAt(2, 2).type, TileType::Path);
    EXPECT_EQ(world.pathNetwork().nodes.size(), 1u);
}

TEST_F(MouseEdits, AFrameRebuildsTheNetworkOnceHoweverMuchItPaints) {
    at(0, 0);
    edit(leftPress());
    uint64_t builds = world.networkBuilds();
    // From (0, 0) to (11, 11) the painted line steps one square at a time, 11 across and 11 down.
    // With the start that is 23 squares, and each step turns, so each square is a node.
    at(11, 11);  // a jump across the grid: 22 squares in one frame
    edit(leftHold());
    // The whole jump costs one rebuild, not one per square.
    EXPECT_EQ(world.networkBuilds(), builds + 1);
    EXPECT_EQ(world.pathNetwork().nodes.size(), 23u) << "every square of a stair-step line is a corner";
    // Both buttons in one frame: the erase sweep and the paint still make one rebuild.
    builds = world.networkBuilds();
    FrameInput both = leftHold();
    both.rightDown = true;
    at(0, 0);
    edit(both);
    EXPECT_EQ(world.networkBuilds(), builds + 1);
}

TEST_F(MouseEdits, LeftPressIsIgnoredOverTheToyboxWhileDraggingOrOutsideTheGrid) {
    toyboxOverTheGrid();
    at(5, 5);
    // A press on the box with no movement must not start a drag, as the check after the release
    // shows.
    edit(leftPress());
    release();
    EXPECT_FALSE(driver.editor.toybox.dragging);
    // With a drag forced on, a press on a free square of the grid is ignored.
    driver.editor.toybox.dragging = true;
    at(2, 2);
    edit(leftPress());
    release();
    // A default Toybox takes the box off the grid. Column 12 is one past the last column of the
    // 12-wide grid.
    driver.editor.toybox = Toybox{};
    at(12, 2);
    edit(leftPress());
    release();
    // Every cell is still empty only if all three presses were refused.
    for (const Cell& cell : world.grid()) EXPECT_EQ(cell.type, TileType::Empty);
}

TEST_F(MouseEdits, HoldingPaintsOnlyEmptyAndPath) {
    struct Case {
        int key;
        bool paints;
    };
    // Keys 2 to 5 give Path, Road, Track and TrackCorner. Only Path paints while held, though each
    // press lays its piece at (2, 2).
    for (const Case c : {Case{2, true}, {3, false}, {4, false}, {5, false}}) {
        SCOPED_TRACE(c.key);
        // A fresh World each case, assigned through the reference, so pieces from the last case do
        // not fill (6, 6).
        world = World(12, 12);
        driver.tool(c.key);
        at(2, 2);
        edit(leftPress());
        at(6, 6);
        edit(leftHold());
        EXPECT_EQ(world.cellAt(6, 6).type != TileType::Empty, c.paints);
        EXPECT_NE(world.cellAt(2, 2).type, TileType::Empty) << "the press places whatever the tool";
        release();
    }
    // The eraser paints too.
    world.placeTile(6, 6, TileType::Path, 0);
    // The cursor is still at (6, 6) from the last case, so both the tool-key frame and the hold
    // happen there.
    driver.tool(1);
    edit(leftHold());
    EXPECT_EQ(world.cellAt(6, 6).type, TileType::Empty);
}

TEST_F(MouseEdits, HoldingFromAPressOnTheToyboxNeverPaints) {
    // The box covers squares (4, 4) to (14, 19), so (5, 5) lies under its picture.
    toyboxOverTheGrid();
    // The press lands on the toy box; the cursor stays within the drag threshold.
    at(5, 5);
    edit(leftPress());
    edit(leftHold());
    // The box holds the press, and no stroke starts, while the cursor has not moved.
    EXPECT_TRUE(driver.editor.toybox.pressed);
    EXPECT_EQ(world.cellAt(5, 5).type, TileType::Empty);
    release();
    // A press off the box afterwards paints again, so the box's hold on the press ended with the
    // release.
    at(2, 2);
    edit(leftPress());
    at(3, 2);
    edit(leftHold());
    EXPECT_EQ(world.cellAt(3, 2).type, TileType::Path);
}

TEST_F(MouseEdits, BuildingModePlacesAndRemovesBuildingsWithoutTouchingTheNetwork) {
    // The network count is read after this path is laid, so only the building frames below are
    // measured.
    world.placeTile(0, 0, TileType::Path, 0);
    const uint64_t builds = world.networkBuilds();
    driver.tool(7);
    edit(leftPress());
    ASSERT_EQ(world.buildings().size(), 1u);
    // A House press at the cursor (2, 2) places exactly the building that makeBuilding gives for
    // that square.
    EXPECT_EQ(world.buildings()[0], makeBuilding(BuildingType::House, 2, 2));
    EXPECT_EQ(world.networkBuilds(), builds) << "building edits do not rebuild the network";
    edit(leftHold());
    release();
    // (4, 4) lies on the house placed from (2, 2), since a right press there removes it below.
    at(4, 4);
    edit(rightHold());
    EXPECT_EQ(world.buildings().size(), 1u) << "holding does nothing in building mode";
    release();
    at(4, 4);
    // A fresh right press, not a hold, removes the building under the cursor. The path at (0, 0),
    // outside the building, stays.
    edit(rightPress());
    EXPECT_TRUE(world.buildings().empty());
    EXPECT_EQ(world.cellAt(0, 0).type, TileType::Path);
}

TEST_F(MouseEdits, RightButtonTurnsTrackWhereverTheCursorIs) {
    driver.tool(4);
    // (-5, 40) is off the grid, so turning the tool does not depend on where the cursor is.
    at(-5, 40);
    // Each right press turns the track tool 90 degrees, and the fourth wraps 270 back to 0.
    for (float expected : {90.0f, 180.0f, 270.0f, 0.0f}) {
        edit(rightPress());
        release();
        EXPECT_EQ(driver.editor.tool, Tool(GroundTool{TileType::Track, expected}));
    }
    // The tool is still Track, whose right button turns rather than erases, so a held right button
    // leaves this piece.
    world.placeTile(2, 2, TileType::Track, 0);
    at(2, 2);
    edit(rightHold());
    EXPECT_EQ(world.cellAt(2, 2).type, TileType::Track) << "holding the right button does not erase track";
}

TEST_F(MouseEdits, RightButtonErasesWholePiecesAndHoldingKeepsErasing) {
    // A TrackCorner laid at (1, 1) covers (1, 1) to (3, 3). A right press at (3, 3), its far
    // corner, must clear all nine squares.
    world.placeTile(1, 1, TileType::TrackCorner, 90);
    world.placeTile(6, 6, TileType::Path, 0);
    world.placeTile(7, 6, TileType::Path, 0);
    at(3, 3);
    edit(rightPress());
    for (int32_t row = 1; row <= 3; ++row)
        for (int32_t col = 1; col <= 3; ++col) EXPECT_EQ(world.cellAt(col, row).type, TileType::Empty);
    at(6, 6);
    // With the start-up Path tool, a held right button keeps erasing the square it is over. (7, 6)
    // is left as the network's one node.
    edit(rightHold());
    EXPECT_EQ(world.cellAt(6, 6).type, TileType::Empty);
    EXPECT_EQ(world.pathNetwork().nodes.size(), 1u) << "the network follows every frame of erasing";
}

TEST_F(MouseEdits, AHoldThatChangesNothingLeavesTheTownsRevisionAlone) {
    // What the scene's picture is kept by: frames of holding a button still over a square that already
    // holds what the tool would put there must not count as changes.
    struct Case {
        int key;
        bool leftButton;
    };
    // With Path on the left button, the first frame paints (2, 2). In the other two cases the
    // square is already empty. In every case the five frames after the first change nothing, so
    // the revision must hold still.
    for (const Case c : {Case{2, true}, {1, true}, {2, false}}) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << (c.leftButton ? ", left" : ", right"));
        // A fresh World, so each case begins on an empty (2, 2).
        world = World(12, 12);
        driver.tool(c.key);
        at(2, 2);
        const FrameInput hold = c.leftButton ? leftHold() : rightHold();
        edit(hold);
        // Only the first frame may change the town, so the revision it leaves is the baseline.
        const uint64_t afterFirstFrame = world.revision();
        for (int frame = 0; frame < 5; ++frame) edit(hold);
        EXPECT_EQ(world.revision(), afterFirstFrame);
        release();
    }
    // A press of a road on its own origin changes nothing either.
    driver.tool(3);
    edit(leftPress());
    release();
    // The second press at the same origin finds the same road there, so the revision must not
    // move.
    const uint64_t placed = world.revision();
    edit(leftPress());
    EXPECT_EQ(world.revision(), placed);
}

// Save and load against a real file in a scratch folder.
class SaveAndLoadKeys : public ::testing::Test {
protected:
    // Left Control held, with S, L or both going down in the same frame.
    static FrameInput control(bool s, bool l) {
        FrameInput input;
        input.leftControlDown = true;
        input.sPressed = s;
        input.lPressed = l;
        return input;
    }
    void saveAndLoad(const FrameInput& input) { driver.frame(input); }
    const StatusMessage& status() const { return driver.editor.status; }

    // Declared first, so the folder exists before path and driver are built from it.
    TempFolder folder;
    // The file that the default town files under folder/saves write to, as the save checks on disk
    // confirm.
    std::string path = folder / "saves/world.json";
    EditorDriver driver{World(8, 8), defaultTownFilesIn(folder / "saves")};
    World& world = driver.world();
};

TEST_F(SaveAndLoadKeys, LoadWithoutAFileFailsAndKeepsTheTown) {
    world.placeTile(1, 1, TileType::Path, 0);
    saveAndLoad(control(false, true));
    EXPECT_EQ(status().text, "Failed to load!");
    // Two full seconds remain after the frame that set the message, since that frame's own time is
    // not counted.
    EXPECT_EQ(status().secondsLeft, 2.0f);
    // A failed load leaves the path at (1, 1) in place.
    EXPECT_EQ(world.cellAt(1, 1).type, TileType::Path);
}

TEST_F(SaveAndLoadKeys, SaveThenLoadInOneFrameAndTheNetworkIsRebuilt) {
    world.placeTile(1, 1, TileType::Path, 0);
    world.placeTile(2, 1, TileType::Path, 0);
    // Both keys go down in one frame and the status ends as "World loaded!", so the save runs
    // first and the load reads what it wrote.
    saveAndLoad(control(true, true));
    EXPECT_EQ(status().text, "World loaded!");
    EXPECT_TRUE(std::filesystem::exists(path));
    // Loading rebuilds the network, and two adjacent path squares give two nodes.
    EXPECT_EQ(world.pathNetwork().nodes.size(), 2u);
}

TEST_F(SaveAndLoadKeys, OnlyTheLeftControlKeyCounts) {
    FrameInput input;
    input.sPressed = true;  // S without left Control (right Control is not read at all)
    saveAndLoad(input);
    EXPECT_EQ(status().text, "");
    // Nothing was written to disk either.
    EXPECT_FALSE(std::filesystem::exists(path));
    saveAndLoad(control(true, false));
    EXPECT_EQ(status().text, "World saved!");
}

// The 60 frames take about one second off, and the second save restarts the count at 2.0. The 90
// frames after it, about 1.5 seconds, would have outlasted the first save's message but not this
// one.
TEST_F(SaveAndLoadKeys, ASecondSaveRestartsTheFullTwoSeconds) {
    saveAndLoad(control(true, false));
    FrameInput second;
    second.dt = 1.0f / 60.0f;
    for (int frame = 0; frame < 60; ++frame) driver.frame(second);
    saveAndLoad(control(true, false));
    EXPECT_EQ(status().secondsLeft, 2.0f);
    for (int frame = 0; frame < 90; ++frame) driver.frame(second);
    EXPECT_EQ(status().text, "World saved!");
}

TEST_F(SaveAndLoadKeys, AMessageLastsTwoSecondsOfTheFramesAfterItHoweverLongItsOwnFrameTook) {
    world.placeTile(1, 1, TileType::Path, 0);
    // This first save writes the file that the load case reads.
    saveAndLoad(control(true, false));
    ASSERT_TRUE(std::filesystem::exists(path));
    struct Case {
        const char* name;
        bool s, l;
        const char* message;
    };
    const Case cases[] = {{"a save", true, false, "World saved!"},
                          {"a load", false, true, "World loaded!"},
                          {"a failed load", false, true, "Failed to load!"}};
    // A frame with only its frame time set, and no keys or buttons.
    const auto after = [&](float dt) {
        FrameInput input;
        input.dt = dt;
        driver.frame(input);
    };
    // The cases share one driver and one file, and each starts after the previous message has
    // gone. The save case rewrites the file before the load reads it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file makes this load fail.
        if (std::string(c.message) == "Failed to load!") std::filesystem::remove(path);
        // The frame that saves or loads, then the next frame, whose frame time is the slow one's.
        FrameInput input = control(c.s, c.l);
        input.dt = 1.0f / 60.0f;
        driver.frame(input);
        // This frame hands over the time of the frame that saved or loaded, here 30 seconds, and
        // it is not counted.
        after(30.0f);
        EXPECT_EQ(status().text, c.message) << "the slow frame's own time took the message away";
        // 119 more frames at 1/60 add about 1.98 seconds, still under two.
        for (int frame = 0; frame < 119; ++frame) after(1.0f / 60.0f);
        EXPECT_EQ(status().text, c.message);
        after(1.0f / 60.0f);
        after(1.0f / 60.0f);
        // 121 frames make about 2.02 seconds, past two.
        EXPECT_EQ(status().text, "") << "two seconds of the frames after it have passed";
    }
}

TEST_F(SaveAndLoadKeys, AFailedSaveSaysSo) {
    // A plain file where the saves folder should be.
    std::ofstream(folder / "saves") << "in the way";
    saveAndLoad(control(true, false));
    EXPECT_EQ(status().text, "Failed to save!");
}
}  // namespace
