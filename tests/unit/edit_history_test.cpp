// Undo and redo through the editing controls, as the frame runs them: every change taken back and
// brought back again must leave the town, its road masks and its path network exactly as they were,
// down to the bytes a save writes.
#include "app/files/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/editing/editing_controls.h"
#include "app/shell/frame_input.h"
#include "app/editing/stroke_line.h"
#include "app/hud/toybox.h"
#include "app/files/town_files.h"
#include "persistence/world_file.h"
#include "support/grid_assertions.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {
enum class Button { Left, Right };

// The editor's update steps that touch the town, run frame by frame on a real World and real files.
// Public, so that the cases' steps can drive it.
class Editor : public ::testing::Test {
public:
    // One frame with the cursor over (col, row).
    void frame(FrameInput input, int32_t col, int32_t row) {
        hover = {col, row, world.inGrid(col, row)};
        input.mousePosition = {0.0f, 0.0f};
        handleSaveAndLoad(state, world, history, unsaved, input, files);
        handleUndoAndRedo(state, world, history, input);
        handleToolKeys(state, input);
        handleEscape(state, input);
        handleLayoutKeys(state, world, history, input);
        handleMouseEdits(state, world, history, input, hover, false, toybox);
    }
    void frame(FrameInput input) { frame(input, hover.col, hover.row); }

    // A gesture: the button goes down over the first square, is held over the others, and is released;
    // the keys held in `keys` are held throughout.
    void sweep(Button button, std::vector<GridPoint> squares, FrameInput keys = {}) {
        FrameInput down = keys;
        (button == Button::Left ? down.leftDown : down.rightDown) = true;
        FrameInput pressed = down;
        (button == Button::Left ? pressed.leftPressed : pressed.rightPressed) = true;
        frame(pressed, squares.front().col, squares.front().row);
        for (std::size_t i = 1; i < squares.size(); ++i) frame(down, squares[i].col, squares[i].row);
        frame(keys);
    }
    static FrameInput leftShift() {
        FrameInput keys;
        keys.leftShiftDown = keys.shiftDown = true;
        return keys;
    }
    static FrameInput leftControl() {
        FrameInput keys;
        keys.leftControlDown = true;
        return keys;
    }
    void click(Button button, int32_t col, int32_t row) { sweep(button, {{col, row}}); }
    void tool(int key) {
        FrameInput input;
        input.digitPressed[key] = true;
        frame(input);
    }
    void control(bool FrameInput::*key, bool shift = false) {
        FrameInput input;
        input.leftControlDown = true;
        input.shiftDown = shift;
        input.*key = true;
        frame(input);
    }
    void undo() { control(&FrameInput::zPressed); }
    void redo(bool withShiftZ = false) { withShiftZ ? control(&FrameInput::zPressed, true) : control(&FrameInput::yPressed); }

    // What a save writes now: the file itself, saved with Ctrl+S to a file of its own.
    std::string savedBytes() {
        TownFiles elsewhere = files;
        elsewhere.world = folder / "moment.json";
        FrameInput input;
        input.leftControlDown = input.sPressed = true;
        handleSaveAndLoad(state, world, history, unsaved, input, elsewhere);
        return readBytes(elsewhere.world);
    }

    // The town must be exactly the one the saved bytes describe: cells with their road masks, the
    // building list in its order, and the path network built from them.
    void expectTownIs(const std::string& bytes) {
        EXPECT_EQ(savedBytes(), bytes);
        World expected(world.rows(), world.cols());
        ASSERT_TRUE(loadWorldFromText(expected, bytes));
        EXPECT_EQ(world.grid(), expected.grid());
        EXPECT_EQ(world.buildings(), expected.buildings());
        EXPECT_EQ(world.pathNetwork().nodes, expected.pathNetwork().nodes);
        EXPECT_TRUE(gridIsConsistent(world));
    }

    TempFolder folder;
    TownFiles files = defaultTownFilesIn(folder / "saves");
    World world{20, 30};
    EditorState state;
    EditHistory history;
    UnsavedChanges unsaved;
    Toybox toybox;
    HoverSquare hover;
};

TEST_F(Editor, EachChangeIsTakenBackAndBroughtBackExactly) {
    struct Case {
        const char* name;
        std::function<void(Editor&)> setUp;                 // not counted
        std::vector<std::function<void(Editor&)>> changes;  // each one change
    };
    const std::vector<Case> cases = {
        {"a painted sweep", [](Editor&) {}, {[](Editor& e) { e.sweep(Button::Left, {{2, 2}, {8, 2}, {8, 7}}); }}},
        {"an erased sweep, then the eraser tool's sweep",
         [](Editor& e) { e.sweep(Button::Left, {{1, 3}, {12, 3}}); },
         {[](Editor& e) { e.sweep(Button::Right, {{2, 3}, {5, 3}}); },
          [](Editor& e) {
              e.tool(1);
              e.sweep(Button::Left, {{7, 3}, {9, 3}});
          }}},
        {"roads joining paths, a track corner, a turned track",
         [](Editor& e) { e.sweep(Button::Left, {{0, 5}, {10, 5}}); },
         {[](Editor& e) {
              e.tool(3);
              e.click(Button::Left, 4, 3);
          },
          [](Editor& e) { e.click(Button::Left, 6, 3); },
          [](Editor& e) {
              e.tool(5);
              e.click(Button::Right, 0, 0);
              e.click(Button::Left, 3, 4);
          },
          [](Editor& e) {
              e.tool(4);
              e.click(Button::Left, 9, 9);
          }}},
        {"buildings placed, and one removed from the middle of the list",
         [](Editor& e) { e.tool(6); },
         {[](Editor& e) { e.click(Button::Left, 0, 0); }, [](Editor& e) { e.click(Button::Left, 5, 0); },
          [](Editor& e) { e.click(Button::Left, 10, 0); }, [](Editor& e) { e.click(Button::Right, 6, 1); }}},
        {"rectangles, a cut, pastes and an erased selection",
         [](Editor& e) {
             e.sweep(Button::Left, {{0, 5}, {12, 5}});
             e.tool(7);
             e.click(Button::Left, 20, 10);
             e.tool(2);
         },
         {[](Editor& e) {
              e.tool(3);
              e.sweep(Button::Left, {{2, 1}, {5, 3}, {9, 2}}, leftShift());
          },
          [](Editor& e) {
              e.tool(6);
              e.sweep(Button::Left, {{14, 12}, {22, 18}}, leftShift());
          },
          [](Editor& e) {
              e.tool(2);
              e.sweep(Button::Right, {{4, 4}, {7, 6}}, leftShift());
          },
          [](Editor& e) { e.tool(7); e.sweep(Button::Right, {{15, 12}, {16, 12}}, leftShift()); },
          [](Editor& e) {
              e.sweep(Button::Left, {{0, 0}, {10, 6}}, leftControl());
              e.control(&FrameInput::xPressed);
          },
          [](Editor& e) {
              e.control(&FrameInput::vPressed);
              e.click(Button::Left, 12, 2);
          },
          [](Editor& e) {
              e.click(Button::Left, 3, 12);
              e.click(Button::Right, 0, 0);
          },
          [](Editor& e) {
              e.sweep(Button::Left, {{18, 9}, {24, 16}}, leftControl());
              FrameInput erase;
              erase.deletePressed = true;
              e.frame(erase);
          }}},
        {"a load over an edited town",
         [](Editor& e) {
             e.sweep(Button::Left, {{3, 3}, {3, 9}});
             e.control(&FrameInput::sPressed);
             e.tool(7);
             e.click(Button::Left, 10, 10);
         },
         {[](Editor& e) { e.control(&FrameInput::lPressed); },
          [](Editor& e) {
              e.tool(2);
              e.sweep(Button::Right, {{3, 4}, {3, 6}});
          }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world = World(20, 30);
        state = EditorState{};
        history = EditHistory{};
        c.setUp(*this);
        history = EditHistory{};
        std::vector<std::string> moments{savedBytes()};
        for (const auto& change : c.changes) {
            change(*this);
            moments.push_back(savedBytes());
        }
        ASSERT_EQ(history.undoSteps(), c.changes.size()) << "each one is one change";
        for (std::size_t k = moments.size() - 1; k-- > 0;) {
            undo();
            expectTownIs(moments[k]);
        }
        undo();
        EXPECT_EQ(state.statusText, "Nothing to undo");
        for (std::size_t k = 1; k < moments.size(); ++k) {
            redo(k % 2 == 0);
            EXPECT_NE(state.statusText, "Nothing to redo");
            expectTownIs(moments[k]);
        }
        redo();
        EXPECT_EQ(state.statusText, "Nothing to redo");
    }
}

TEST_F(Editor, WhatChangesNothingAddsNothing) {
    sweep(Button::Left, {{1, 1}, {4, 1}});
    tool(6);
    click(Button::Left, 10, 10);
    ASSERT_EQ(history.undoSteps(), 2u);
    tool(2);
    struct Case {
        const char* name;
        std::function<void(Editor&)> act;
    };
    const Case cases[] = {
        {"painting over the path again", [](Editor& e) { e.sweep(Button::Left, {{1, 1}, {4, 1}}); }},
        {"erasing free squares", [](Editor& e) { e.sweep(Button::Right, {{0, 8}, {6, 8}}); }},
        {"a press outside the grid", [](Editor& e) { e.click(Button::Left, -4, 2); }},
        {"a building where one stands", [](Editor& e) { e.tool(7); e.click(Button::Left, 11, 11); e.tool(2); }},
        {"removing where no building stands", [](Editor& e) { e.tool(7); e.click(Button::Right, 0, 15); e.tool(2); }},
        {"turning track", [](Editor& e) { e.tool(4); e.click(Button::Right, 3, 3); e.tool(2); }},
        {"tool keys and the overlay", [](Editor& e) { FrameInput input; input.f1Pressed = true; input.digitPressed[3] = true; e.frame(input); e.tool(2); }},
        {"a save", [](Editor& e) { e.control(&FrameInput::sPressed); }},
        {"a selection copied, its block taken and dropped",
         [](Editor& e) {
             e.sweep(Button::Left, {{0, 0}, {6, 3}}, leftControl());
             e.control(&FrameInput::cPressed);
             e.control(&FrameInput::vPressed);
             e.click(Button::Right, 2, 2);
             FrameInput escape;
             escape.escapePressed = true;
             e.frame(escape);
         }},
        {"a rectangle cancelled by the right button",
         [](Editor& e) {
             FrameInput pressed = leftShift();
             pressed.leftPressed = pressed.leftDown = true;
             e.frame(pressed, 2, 6);
             FrameInput both = leftShift();
             both.leftDown = both.rightDown = both.rightPressed = true;
             e.frame(both, 9, 9);
             e.frame(leftShift());
         }},
        {"a rectangle erasing free squares", [](Editor& e) { e.sweep(Button::Right, {{0, 10}, {8, 14}}, leftShift()); }},
        {"a pick", [](Editor& e) {
             FrameInput alt;
             alt.leftAltDown = true;
             e.sweep(Button::Left, {{2, 1}, {9, 1}}, alt);
             e.tool(2);
         }},
        {"a failed load", [](Editor& e) { e.control(&FrameInput::rPressed); }},
        // The town, a building among it, loaded again over itself.
        {"loading the town just saved", [](Editor& e) { e.control(&FrameInput::lPressed); }},
        {"restoring a kept town that is the town shown",
         [](Editor& e) {
             ASSERT_TRUE(keepUnsavedTown(e.world, true, e.files).safe);
             e.control(&FrameInput::rPressed);
             ASSERT_EQ(e.state.statusText, "Unsaved town restored!");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(*this);
        EXPECT_EQ(history.undoSteps(), 2u);
        EXPECT_EQ(history.redoSteps(), 0u);
    }
}

TEST_F(Editor, ANewChangeAfterAnUndoDropsWhatCouldHaveBeenRedone) {
    sweep(Button::Left, {{1, 1}, {5, 1}});
    sweep(Button::Left, {{1, 3}, {5, 3}});
    undo();
    ASSERT_EQ(history.redoSteps(), 1u);
    click(Button::Left, 9, 9);
    EXPECT_EQ(history.redoSteps(), 0u);
    redo();
    EXPECT_EQ(state.statusText, "Nothing to redo");
    EXPECT_EQ(world.cellAt(3, 3).type, TileType::Empty);
    EXPECT_EQ(world.cellAt(9, 9).type, TileType::Path);
}

TEST_F(Editor, AnUndoDuringAHeldSweepTakesBackTheSweepAndTheButtonRestsUntilReleased) {
    const std::string before = savedBytes();
    FrameInput pressed;
    pressed.leftPressed = pressed.leftDown = true;
    frame(pressed, 2, 2);
    FrameInput held;
    held.leftDown = true;
    frame(held, 6, 2);
    FrameInput undoWhileHeld = held;
    undoWhileHeld.leftControlDown = undoWhileHeld.zPressed = true;
    state.statusText.clear();
    frame(undoWhileHeld, 7, 2);
    EXPECT_EQ(state.statusText, "") << "an undo that acted says nothing";
    expectTownIs(before);
    frame(held, 9, 2);
    EXPECT_EQ(world.cellAt(9, 2).type, TileType::Empty) << "the held button paints no more";
    frame(FrameInput{}, 9, 2);
    EXPECT_EQ(history.redoSteps(), 1u);
    click(Button::Left, 9, 4);
    EXPECT_EQ(world.cellAt(9, 4).type, TileType::Path) << "after the release it paints again";
    EXPECT_EQ(history.redoSteps(), 0u);
}

TEST_F(Editor, ALineLeavingTheGridAndComingBackIsPaintedWhereItLiesInTheGrid) {
    // Frames over (2, 2), then left of the grid, then back at (3, 9): the squares of both lines that
    // lie in the grid are painted, and nothing else.
    const std::vector<GridPoint> frames{{2, 2}, {-6, 5}, {3, 9}};
    sweep(Button::Left, frames);
    World expected(world.rows(), world.cols());
    for (std::size_t i = 1; i < frames.size(); ++i)
        forEachSquareOnLine(frames[i - 1], frames[i], [&](GridPoint square) {
            expected.placeTile(square.col, square.row, TileType::Path, 0.0f);
        });
    int inside = 0;
    for (const Cell& cell : expected.grid()) inside += cell.type == TileType::Path;
    ASSERT_GT(inside, 8);
    EXPECT_EQ(world.grid(), expected.grid());
    EXPECT_EQ(history.undoSteps(), 1u);
}

TEST(EditHistoryMemory, AThousandOneSquareEditsStayAndCostBytesEach) {
    World world(135, 240);
    EditHistory history;
    for (int32_t i = 0; i < 1000; ++i) {
        world.beginChange();
        world.placeTile(i % 240, i / 240, TileType::Path, 0.0f);
        history.add(world.endChange());
    }
    EXPECT_EQ(history.undoSteps(), 1000u);
    EXPECT_LT(history.bytes(), std::size_t{200} * 1000) << "a one-square edit costs bytes, not the grid";
}

TEST(EditHistoryMemory, TheOldestChangesGoFirstOnceTheBudgetIsFull) {
    // A hundred changes of about a megabyte each: only the newest fit in the budget.
    World world(10, 10);
    EditHistory history;
    for (int32_t i = 0; i < 100; ++i) {
        world.beginChange();
        world.placeTile(i % 10, i / 10, TileType::Path, 0.0f);
        TownChange change = world.endChange();
        change.squares.reserve((std::size_t{1} << 20) / sizeof(SquareChange));
        history.add(std::move(change));
        ASSERT_LE(history.bytes(), EditHistory::MemoryBudget);
    }
    const std::size_t kept = history.undoSteps();
    EXPECT_GT(kept, 50u);
    EXPECT_LT(kept, 100u);
    while (history.undo(world)) {
    }
    // The dropped changes were the oldest: their squares stay painted, the others are free again.
    for (int32_t i = 0; i < 100; ++i)
        EXPECT_EQ(world.cellAt(i % 10, i / 10).type, i < 100 - static_cast<int32_t>(kept) ? TileType::Path : TileType::Empty)
            << "square " << i;
}
}  // namespace
