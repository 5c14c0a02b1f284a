#include "app/editing/editing_controls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "app/files/edit_history.h"
#include "app/shell/frame_input.h"
#include "app/hud/toybox.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {
FrameInput keys(std::initializer_list<int> digits, bool f1 = false) {
    FrameInput input;
    for (int digit : digits) input.digitPressed[digit] = true;
    input.f1Pressed = f1;
    return input;
}

TEST(ToolKeys, EachKeyAndCombinationSetsTheTool) {
    struct Case {
        const char* name;
        std::initializer_list<int> before;  // keys pressed in earlier frames, one per frame
        std::initializer_list<int> now;     // keys going down together in this frame
        int rightClicksBefore;              // right clicks with Track selected, after `before`
        int tileIndex;
        TileType tile;
        float rotation;
        bool buildingMode;
        BuildingType building;
    };
    const Case cases[] = {
        {"start-up", {}, {}, 0, 1, TileType::Path, 0, false, BuildingType::None},
        {"1", {}, {1}, 0, 0, TileType::Empty, 0, false, BuildingType::None},
        {"3", {}, {3}, 0, 2, TileType::Road, 0, false, BuildingType::None},
        {"5", {}, {5}, 0, 4, TileType::TrackCorner, 0, false, BuildingType::None},
        {"6 then 2", {6}, {2}, 0, 1, TileType::Path, 0, false, BuildingType::RedHouse},
        {"7", {}, {7}, 0, 1, TileType::Path, 0, true, BuildingType::House},
        {"8", {}, {8}, 0, 1, TileType::Path, 0, true, BuildingType::PizzaShop},
        {"4, two turns, 6 and 7", {4}, {6, 7}, 2, 3, TileType::Track, 180, true, BuildingType::House},
        {"4, two turns, 5", {4}, {5}, 2, 4, TileType::TrackCorner, 0, false, BuildingType::None},
        {"4, a turn, 4 again", {4}, {4}, 1, 3, TileType::Track, 0, false, BuildingType::None},
        {"1 and 6 together", {}, {1, 6}, 0, 0, TileType::Empty, 0, true, BuildingType::RedHouse},
        {"2 and 3 together: the later key wins", {}, {2, 3}, 0, 2, TileType::Road, 0, false, BuildingType::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorState state;
        World world(10, 10);
        const Toybox toybox;
        for (int key : c.before) handleToolKeys(state, keys({key}));
        for (int i = 0; i < c.rightClicksBefore; ++i) {
            FrameInput click;
            click.rightPressed = click.rightDown = true;
            EditHistory history;
            handleMouseEdits(state, world, history, click, HoverSquare{}, false, toybox);
        }
        handleToolKeys(state, keys(c.now));
        EXPECT_EQ(state.selectedTileIndex, c.tileIndex);
        EXPECT_EQ(state.selectedTile, c.tile);
        EXPECT_EQ(state.selectedTile, state.tilePalette[state.selectedTileIndex]);
        EXPECT_EQ(state.placementRotation, c.rotation);
        EXPECT_EQ(state.buildingMode, c.buildingMode);
        EXPECT_EQ(state.selectedBuilding, c.building);
    }
}

TEST(ToolKeys, PStartsAndStopsPlayAndNothingElse) {
    EditorState state;
    EXPECT_FALSE(state.playing) << "play is off at start-up";
    FrameInput input = keys({});
    input.pPressed = true;
    handleToolKeys(state, input);
    EXPECT_TRUE(state.playing);
    EXPECT_EQ(state.selectedTile, TileType::Path);
    EXPECT_FALSE(state.showDebug);
    handleToolKeys(state, input);
    EXPECT_FALSE(state.playing);
}

TEST(ToolKeys, F1TogglesTheOverlayWhateverElseIsPressed) {
    EditorState state;
    handleToolKeys(state, keys({}, true));
    EXPECT_TRUE(state.showDebug);
    handleToolKeys(state, keys({3, 7}, true));
    EXPECT_FALSE(state.showDebug);
}

TEST(StatusMessage, CountsFrameTimeOfAtMostATenthOfASecondAFrame) {
    // The frame times after the frame that set the message, as the frame loop hands them over: the
    // first one measures that frame itself.
    struct Case {
        const char* name;
        float seconds;
        std::vector<float> frames;
        bool shown;  // after those frames
    };
    const auto repeat = [](std::initializer_list<std::pair<int, float>> runs) {
        std::vector<float> frames;
        for (const auto& [count, dt] : runs) frames.insert(frames.end(), count, dt);
        return frames;
    };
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
        EditorState state;
        showStatus(state, "World saved!", c.seconds);
        for (const float dt : c.frames) countDownStatus(state, dt);
        EXPECT_EQ(state.statusText, c.shown ? "World saved!" : "");
    }
    // Without a timer, the message is not touched.
    EditorState state;
    state.statusText = "kept";
    countDownStatus(state, 5.0f);
    EXPECT_EQ(state.statusText, "kept");
}

// The mouse rows run against a real World; a fixture square at (2, 2).
class MouseEdits : public ::testing::Test {
protected:
    World world{12, 12};
    EditorState state;
    EditHistory history;
    Toybox toybox;
    HoverSquare hover{2, 2, true};

    FrameInput leftPress() {
        FrameInput input;
        input.leftPressed = input.leftDown = true;
        return input;
    }
    FrameInput leftHold() {
        FrameInput input;
        input.leftDown = true;
        return input;
    }
    FrameInput rightPress() {
        FrameInput input;
        input.rightPressed = input.rightDown = true;
        return input;
    }
    FrameInput rightHold() {
        FrameInput input;
        input.rightDown = true;
        return input;
    }
    void at(int32_t col, int32_t row) { hover = {col, row, world.inGrid(col, row)}; }
    void edit(const FrameInput& input, bool overToybox = false) {
        handleMouseEdits(state, world, history, input, hover, overToybox, toybox);
    }
};

TEST_F(MouseEdits, LeftPressPlacesTheSelectedTileAndRebuildsTheNetwork) {
    edit(leftPress());
    EXPECT_EQ(world.cellAt(2, 2).type, TileType::Path);
    EXPECT_EQ(world.pathNetwork().nodes.size(), 1u);
}

TEST_F(MouseEdits, AFrameRebuildsTheNetworkOnceHoweverMuchItPaints) {
    at(0, 0);
    edit(leftPress());
    uint64_t builds = world.networkBuilds();
    at(11, 11);  // a jump across the grid: 22 squares in one frame
    edit(leftHold());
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
    edit(leftPress(), true);
    toybox.dragging = true;
    edit(leftPress());
    toybox.dragging = false;
    at(12, 2);
    edit(leftPress());
    for (const Cell& cell : world.grid()) EXPECT_EQ(cell.type, TileType::Empty);
}

TEST_F(MouseEdits, HoldingPaintsOnlyEmptyAndPath) {
    struct Case {
        int key;
        bool paints;
    };
    for (const Case c : {Case{2, true}, {3, false}, {4, false}, {5, false}}) {
        SCOPED_TRACE(c.key);
        world = World(12, 12);
        handleToolKeys(state, keys({c.key}));
        at(2, 2);
        edit(leftPress());
        at(6, 6);
        edit(leftHold());
        EXPECT_EQ(world.cellAt(6, 6).type != TileType::Empty, c.paints);
        EXPECT_NE(world.cellAt(2, 2).type, TileType::Empty) << "the press places whatever the tool";
    }
    // The eraser paints too.
    world.placeTile(6, 6, TileType::Path, 0);
    handleToolKeys(state, keys({1}));
    edit(leftHold());
    EXPECT_EQ(world.cellAt(6, 6).type, TileType::Empty);
}

TEST_F(MouseEdits, HoldingFromAPressOnTheToyboxNeverPaints) {
    // The press landed on the toy box and has not moved past the drag threshold.
    toybox.pressed = true;
    edit(leftHold());
    EXPECT_EQ(world.cellAt(2, 2).type, TileType::Empty);
    toybox.pressed = false;
    edit(leftHold());
    EXPECT_EQ(world.cellAt(2, 2).type, TileType::Path);
}

TEST_F(MouseEdits, BuildingModePlacesAndRemovesBuildingsWithoutTouchingTheNetwork) {
    world.placeTile(0, 0, TileType::Path, 0);
    const uint64_t builds = world.networkBuilds();
    handleToolKeys(state, keys({7}));
    edit(leftPress());
    ASSERT_EQ(world.buildings().size(), 1u);
    EXPECT_EQ(world.buildings()[0], makeBuilding(BuildingType::House, 2, 2));
    EXPECT_EQ(world.networkBuilds(), builds) << "building edits do not rebuild the network";
    edit(leftHold());
    at(4, 4);
    edit(rightHold());
    EXPECT_EQ(world.buildings().size(), 1u) << "holding does nothing in building mode";
    edit(rightPress());
    EXPECT_TRUE(world.buildings().empty());
    EXPECT_EQ(world.cellAt(0, 0).type, TileType::Path);
}

TEST_F(MouseEdits, RightButtonTurnsTrackWhereverTheCursorIs) {
    handleToolKeys(state, keys({4}));
    at(-5, 40);
    for (float expected : {90.0f, 180.0f, 270.0f, 0.0f}) {
        edit(rightPress());
        EXPECT_EQ(state.placementRotation, expected);
    }
    world.placeTile(2, 2, TileType::Track, 0);
    at(2, 2);
    edit(rightHold());
    EXPECT_EQ(world.cellAt(2, 2).type, TileType::Track) << "holding the right button does not erase track";
}

TEST_F(MouseEdits, RightButtonErasesWholePiecesAndHoldingKeepsErasing) {
    world.placeTile(1, 1, TileType::TrackCorner, 90);
    world.placeTile(6, 6, TileType::Path, 0);
    world.placeTile(7, 6, TileType::Path, 0);
    at(3, 3);
    edit(rightPress());
    for (int32_t row = 1; row <= 3; ++row)
        for (int32_t col = 1; col <= 3; ++col) EXPECT_EQ(world.cellAt(col, row).type, TileType::Empty);
    at(6, 6);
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
    for (const Case c : {Case{2, true}, {1, true}, {2, false}}) {
        SCOPED_TRACE(::testing::Message() << "key " << c.key << (c.leftButton ? ", left" : ", right"));
        world = World(12, 12);
        handleToolKeys(state, keys({c.key}));
        at(2, 2);
        const FrameInput hold = c.leftButton ? leftHold() : rightHold();
        edit(hold);
        const uint64_t afterFirstFrame = world.revision();
        for (int frame = 0; frame < 5; ++frame) edit(hold);
        EXPECT_EQ(world.revision(), afterFirstFrame);
    }
    // A press of a road on its own origin changes nothing either.
    handleToolKeys(state, keys({3}));
    edit(leftPress());
    const uint64_t placed = world.revision();
    edit(leftPress());
    EXPECT_EQ(world.revision(), placed);
}

// Save and load against a real file in a scratch folder.
class SaveAndLoadKeys : public ::testing::Test {
protected:
    FrameInput control(bool s, bool l) {
        FrameInput input;
        input.leftControlDown = true;
        input.sPressed = s;
        input.lPressed = l;
        return input;
    }
    void saveAndLoad(const FrameInput& input) { handleSaveAndLoad(state, world, history, unsaved, input, files); }

    TempFolder folder;
    std::string path = folder / "saves/world.json";
    TownFiles files = defaultTownFilesIn(folder / "saves");
    EditorState state;
    World world{8, 8};
    EditHistory history;
    UnsavedChanges unsaved;
};

TEST_F(SaveAndLoadKeys, LoadWithoutAFileFailsAndKeepsTheTown) {
    world.placeTile(1, 1, TileType::Path, 0);
    saveAndLoad(control(false, true));
    EXPECT_EQ(state.statusText, "Failed to load!");
    EXPECT_EQ(state.statusTimer, 2.0f);
    EXPECT_EQ(world.cellAt(1, 1).type, TileType::Path);
}

TEST_F(SaveAndLoadKeys, SaveThenLoadInOneFrameAndTheNetworkIsRebuilt) {
    world.placeTile(1, 1, TileType::Path, 0);
    world.placeTile(2, 1, TileType::Path, 0);
    saveAndLoad(control(true, true));
    EXPECT_EQ(state.statusText, "World loaded!");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(world.pathNetwork().nodes.size(), 2u);
}

TEST_F(SaveAndLoadKeys, OnlyTheLeftControlKeyCounts) {
    FrameInput input;
    input.sPressed = true;  // S without left Control (right Control is not read at all)
    saveAndLoad(input);
    EXPECT_EQ(state.statusText, "");
    EXPECT_FALSE(std::filesystem::exists(path));
    saveAndLoad(control(true, false));
    EXPECT_EQ(state.statusText, "World saved!");
}

TEST_F(SaveAndLoadKeys, ASecondSaveRestartsTheFullTwoSeconds) {
    saveAndLoad(control(true, false));
    countDownStatus(state, 1.0f);
    saveAndLoad(control(true, false));
    EXPECT_EQ(state.statusTimer, 2.0f);
    countDownStatus(state, 1.5f);
    EXPECT_EQ(state.statusText, "World saved!");
}

TEST_F(SaveAndLoadKeys, AMessageLastsTwoSecondsOfTheFramesAfterItHoweverLongItsOwnFrameTook) {
    world.placeTile(1, 1, TileType::Path, 0);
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.message) == "Failed to load!") std::filesystem::remove(path);
        EditorState fresh;
        // The frame that saves or loads, then the next frame, whose frame time is the slow one's.
        countDownStatus(fresh, 1.0f / 60.0f);
        handleSaveAndLoad(fresh, world, history, unsaved, control(c.s, c.l), files);
        countDownStatus(fresh, 30.0f);
        EXPECT_EQ(fresh.statusText, c.message) << "the slow frame's own time took the message away";
        for (int frame = 0; frame < 119; ++frame) countDownStatus(fresh, 1.0f / 60.0f);
        EXPECT_EQ(fresh.statusText, c.message);
        countDownStatus(fresh, 1.0f / 60.0f);
        countDownStatus(fresh, 1.0f / 60.0f);
        EXPECT_EQ(fresh.statusText, "") << "two seconds of the frames after it have passed";
    }
}

TEST_F(SaveAndLoadKeys, AFailedSaveSaysSo) {
    // A plain file where the saves folder should be.
    std::ofstream(folder / "saves") << "in the way";
    saveAndLoad(control(true, false));
    EXPECT_EQ(state.statusText, "Failed to save!");
}
}  // namespace
