// Undo and redo through the editor's one update, as the frame runs them: every change taken back and
// brought back again must leave the town, its road masks and its path network exactly as they were,
// down to the bytes a save writes.
#include "app/files/edit_history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/editing/stroke_line.h"
#include "editor_driver.h"
#include "persistence/world_file.h"
#include "support/grid_assertions.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {
// A scratch folder, made before the editor that keeps its town there.
struct ScratchFolder {
    TempFolder folder;
};

// The editor frame by frame on a real World and real files. Public, so that the cases' steps can
// drive it.
class EditingHistory : public ::testing::Test, public ScratchFolder, public EditorDriver {
public:
    // ScratchFolder is listed before EditorDriver among the bases, and bases are built in the
    // order they are listed. So folder already exists when EditorDriver is built with a path
    // inside it.
    EditingHistory() : EditorDriver(World(20, 30), defaultTownFilesIn(folder / "saves")) {}

    // Read through the editor's current town document. The history therefore starts again whenever
    // editor.town is replaced, as the cases loop below does.
    const EditHistory& history() const { return editor.town.history(); }

    // What a save writes now.
    std::string savedBytes() { return worldFileText(world()); }

    // The town must be exactly the one the saved bytes describe: cells with their road masks, the
    // building list in its order, and the path network built from them.
    void expectTownIs(const std::string& bytes) {
        // The bytes must match, and so must a town freshly loaded from those bytes. That way,
        // state rebuilt on load, such as road masks and the path network, must also equal what the
        // undo or redo left in memory.
        EXPECT_EQ(savedBytes(), bytes);
        World expected(world().rows(), world().cols());
        ASSERT_TRUE(loadWorldFromText(expected, bytes));
        EXPECT_EQ(world().grid(), expected.grid());
        EXPECT_EQ(world().buildings(), expected.buildings());
        EXPECT_EQ(world().pathNetwork().nodes, expected.pathNetwork().nodes);
        EXPECT_TRUE(gridIsConsistent(world()));
    }
};

// For each case, a fresh editor and town are made and setUp runs. Then the town is rebuilt around
// the set-up world so that its history is empty. Saved bytes are recorded before the first change
// and after each change; every undo must land on the previous record and every redo on the next
// one.
TEST_F(EditingHistory, EachChangeIsTakenBackAndBroughtBackExactly) {
    struct Case {
        const char* name;
        // It runs before the history is emptied, so its steps never appear in undoSteps.
        std::function<void(EditingHistory&)> setUp;                 // not counted
        // One function may spend several frames, such as a tool switch and a click, yet must add
        // exactly one undo step.
        std::vector<std::function<void(EditingHistory&)>> changes;  // each one change
    };
    const std::vector<Case> cases = {
        {"a painted sweep", [](EditingHistory&) {}, {[](EditingHistory& e) { e.sweep(Button::Left, {{2, 2}, {8, 2}, {8, 7}}); }}},
        {"an erased sweep, then the eraser tool's sweep",
         [](EditingHistory& e) { e.sweep(Button::Left, {{1, 3}, {12, 3}}); },
         {[](EditingHistory& e) { e.sweep(Button::Right, {{2, 3}, {5, 3}}); },
          [](EditingHistory& e) {
              e.tool(1);
              e.sweep(Button::Left, {{7, 3}, {9, 3}});
          }}},
        {"roads joining paths, a track corner, a turned track",
         [](EditingHistory& e) { e.sweep(Button::Left, {{0, 5}, {10, 5}}); },
         {[](EditingHistory& e) {
              e.tool(3);
              e.click(Button::Left, 4, 3);
          },
          [](EditingHistory& e) { e.click(Button::Left, 6, 3); },
          [](EditingHistory& e) {
              e.tool(5);
              e.click(Button::Right, 0, 0);
              e.click(Button::Left, 3, 4);
          },
          [](EditingHistory& e) {
              e.tool(4);
              e.click(Button::Left, 9, 9);
          }}},
        {"buildings placed, and one removed from the middle of the list",
         [](EditingHistory& e) { e.tool(6); },
         {[](EditingHistory& e) { e.click(Button::Left, 0, 0); }, [](EditingHistory& e) { e.click(Button::Left, 5, 0); },
          [](EditingHistory& e) { e.click(Button::Left, 10, 0); }, [](EditingHistory& e) { e.click(Button::Right, 6, 1); }}},
        {"rectangles, a cut, pastes and an erased selection",
         [](EditingHistory& e) {
             e.sweep(Button::Left, {{0, 5}, {12, 5}});
             e.tool(7);
             e.click(Button::Left, 20, 10);
             e.tool(2);
         },
         {[](EditingHistory& e) {
              e.tool(3);
              e.sweep(Button::Left, {{2, 1}, {5, 3}, {9, 2}}, leftShift());
          },
          [](EditingHistory& e) {
              e.tool(6);
              e.sweep(Button::Left, {{14, 12}, {22, 18}}, leftShift());
          },
          [](EditingHistory& e) {
              e.tool(2);
              e.sweep(Button::Right, {{4, 4}, {7, 6}}, leftShift());
          },
          [](EditingHistory& e) { e.tool(7); e.sweep(Button::Right, {{15, 12}, {16, 12}}, leftShift()); },
          [](EditingHistory& e) {
              e.sweep(Button::Left, {{0, 0}, {10, 6}}, leftControl());
              e.control(&FrameInput::xPressed);
          },
          [](EditingHistory& e) {
              e.paste();
              e.click(Button::Left, 12, 2);
          },
          [](EditingHistory& e) {
              e.click(Button::Left, 3, 12);
              e.click(Button::Right, 0, 0);
          },
          [](EditingHistory& e) {
              e.sweep(Button::Left, {{18, 9}, {24, 16}}, leftControl());
              // A frame with only delete pressed erases the selection made by the sweep above. The
              // sweep and the erase together are counted as one change.
              FrameInput erase;
              erase.deletePressed = true;
              e.frame(erase);
          }}},
        {"a load over an edited town",
         [](EditingHistory& e) {
             e.sweep(Button::Left, {{3, 3}, {3, 9}});
             // The save in setUp is what the load change later reads back, over the building added
             // after it.
             e.control(&FrameInput::sPressed);
             e.tool(7);
             e.click(Button::Left, 10, 10);
         },
         {[](EditingHistory& e) { e.control(&FrameInput::lPressed); },
          [](EditingHistory& e) {
              e.tool(2);
              e.sweep(Button::Right, {{3, 4}, {3, 6}});
          }}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The editor is reset to its defaults first, so no tool, selection or status carries over
        // from the previous case.
        editor = Editor{};
        editor.town = TownDocument(World(20, 30), defaultTownFilesIn(folder / "saves"));
        c.setUp(*this);
        // A new TownDocument holding a copy of the set-up world and the same files drops the
        // history that setUp built, so undoSteps counts only the changes.
        editor.town = TownDocument(World(world()), editor.town.files());
        // moments[0] is the town before any change, and moments[k] is the town after change k.
        std::vector<std::string> moments{savedBytes()};
        for (const auto& change : c.changes) {
            change(*this);
            moments.push_back(savedBytes());
        }
        // This is an ASSERT because the walks below index moments on the rule of one step per
        // change.
        ASSERT_EQ(history().undoSteps(), c.changes.size()) << "each one is one change";
        // The condition tests k and then lowers it. With three changes, moments holds four entries
        // and k takes 2, 1 and 0, so each undo is compared with the moment before the change it
        // took back.
        for (std::size_t k = moments.size() - 1; k-- > 0;) {
            undo();
            expectTownIs(moments[k]);
        }
        // One undo past the first change must act on nothing and say so in the status.
        undo();
        EXPECT_EQ(status(), "Nothing to undo");
        for (std::size_t k = 1; k < moments.size(); ++k) {
            // The argument alternates with k, so successive redos use both forms that the driver's
            // redo offers.
            redo(k % 2 == 0);
            EXPECT_NE(status(), "Nothing to redo");
            expectTownIs(moments[k]);
        }
        // Every change has been brought back, so one more redo must report that nothing is left.
        redo();
        EXPECT_EQ(status(), "Nothing to redo");
    }
}

// Two changes come first, and every case after them must leave exactly two undo steps and no redo
// steps. The cases share one editor and act in turn on the town the earlier cases left. Several of
// them switch back to tool 2 at the end, so the cases after them start under it.
TEST_F(EditingHistory, WhatChangesNothingAddsNothing) {
    sweep(Button::Left, {{1, 1}, {4, 1}});
    tool(6);
    click(Button::Left, 10, 10);
    // This is the baseline the checks in the loop compare against.
    ASSERT_EQ(history().undoSteps(), 2u);
    tool(2);
    struct Case {
        const char* name;
        std::function<void(EditingHistory&)> act;
    };
    const Case cases[] = {
        {"painting over the path again", [](EditingHistory& e) { e.sweep(Button::Left, {{1, 1}, {4, 1}}); }},
        {"erasing free squares", [](EditingHistory& e) { e.sweep(Button::Right, {{0, 8}, {6, 8}}); }},
        {"a press outside the grid", [](EditingHistory& e) { e.click(Button::Left, -4, 2); }},
        {"a building where one stands", [](EditingHistory& e) { e.tool(7); e.click(Button::Left, 11, 11); e.tool(2); }},
        {"removing where no building stands", [](EditingHistory& e) { e.tool(7); e.click(Button::Right, 0, 15); e.tool(2); }},
        {"turning track", [](EditingHistory& e) { e.tool(4); e.click(Button::Right, 3, 3); e.tool(2); }},
        {"tool keys and the overlay", [](EditingHistory& e) { FrameInput input; input.f1Pressed = true; input.digitPressed[3] = true; e.frame(input); e.tool(2); }},
        {"a save", [](EditingHistory& e) { e.control(&FrameInput::sPressed); }},
        {"a selection copied, its block taken and dropped",
         [](EditingHistory& e) {
             e.sweep(Button::Left, {{0, 0}, {6, 3}}, leftControl());
             e.control(&FrameInput::cPressed);
             e.paste();
             e.click(Button::Right, 2, 2);
             FrameInput escape;
             escape.escapePressed = true;
             e.frame(escape);
         }},
        {"a rectangle cancelled by the right button",
         [](EditingHistory& e) {
             // Shift held with a left press at (2, 6), then a frame at (9, 9) where the right
             // button is newly pressed while the left is still down, then a frame with only shift,
             // releasing both buttons.
             FrameInput pressed = leftShift();
             pressed.leftPressed = pressed.leftDown = true;
             e.frame(pressed, 2, 6);
             FrameInput both = leftShift();
             both.leftDown = both.rightDown = both.rightPressed = true;
             e.frame(both, 9, 9);
             e.frame(leftShift());
         }},
        {"a rectangle erasing free squares", [](EditingHistory& e) { e.sweep(Button::Right, {{0, 10}, {8, 14}}, leftShift()); }},
        {"a pick", [](EditingHistory& e) {
             FrameInput alt;
             alt.leftAltDown = true;
             e.sweep(Button::Left, {{2, 1}, {9, 1}}, alt);
             e.tool(2);
         }},
        {"a failed load", [](EditingHistory& e) { e.control(&FrameInput::rPressed); }},
        // The town, a building among it, loaded again over itself.
        {"loading the town just saved", [](EditingHistory& e) { e.control(&FrameInput::lPressed); }},
        {"restoring a kept town that is the town shown",
         [](EditingHistory& e) {
             // The shown town is kept as unsaved first, so the restore that follows brings back a
             // town equal to the one on screen.
             ASSERT_TRUE(keepUnsavedTown(e.world(), true, e.editor.town.files()).safe);
             e.control(&FrameInput::rPressed);
             ASSERT_EQ(e.status(), "Unsaved town restored!");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(*this);
        // Checked after each case rather than once at the end, so SCOPED_TRACE names the case that
        // added a step.
        EXPECT_EQ(history().undoSteps(), 2u);
        EXPECT_EQ(history().redoSteps(), 0u);
    }
}

TEST_F(EditingHistory, ANewChangeAfterAnUndoDropsWhatCouldHaveBeenRedone) {
    sweep(Button::Left, {{1, 1}, {5, 1}});
    sweep(Button::Left, {{1, 3}, {5, 3}});
    undo();
    ASSERT_EQ(history().redoSteps(), 1u);
    // The click adds a change, and that new change must empty the redo list.
    click(Button::Left, 9, 9);
    EXPECT_EQ(history().redoSteps(), 0u);
    redo();
    EXPECT_EQ(status(), "Nothing to redo");
    // The undone sweep along row 3 stays gone, while the click that replaced it remains.
    EXPECT_EQ(world().cellAt(3, 3).type, TileType::Empty);
    EXPECT_EQ(world().cellAt(9, 9).type, TileType::Path);
}

TEST_F(EditingHistory, AnUndoDuringAHeldSweepTakesBackTheSweepAndTheButtonRestsUntilReleased) {
    const std::string before = savedBytes();
    FrameInput pressed;
    pressed.leftPressed = pressed.leftDown = true;
    // The press at (2, 2) and the hold to (6, 2) leave a sweep still open when the undo arrives.
    frame(pressed, 2, 2);
    FrameInput held;
    held.leftDown = true;
    frame(held, 6, 2);
    FrameInput undoWhileHeld = held;
    undoWhileHeld.leftControlDown = undoWhileHeld.zPressed = true;
    // The status is cleared first, so the check below sees only what the undo frame wrote.
    editor.status.text.clear();
    frame(undoWhileHeld, 7, 2);
    EXPECT_EQ(status(), "") << "an undo that acted says nothing";
    // The squares the open sweep had already painted are gone, and so is everything else it
    // changed.
    expectTownIs(before);
    // The button is still held after the undo, yet the sweep must not resume.
    frame(held, 9, 2);
    EXPECT_EQ(world().cellAt(9, 2).type, TileType::Empty) << "the held button paints no more";
    // The release frame closes the input. The undone sweep then sits on the redo list.
    frame(FrameInput{}, 9, 2);
    EXPECT_EQ(history().redoSteps(), 1u);
    click(Button::Left, 9, 4);
    EXPECT_EQ(world().cellAt(9, 4).type, TileType::Path) << "after the release it paints again";
    EXPECT_EQ(history().redoSteps(), 0u);
}

TEST_F(EditingHistory, ALineLeavingTheGridAndComingBackIsPaintedWhereItLiesInTheGrid) {
    // Frames over (2, 2), then left of the grid, then back at (3, 9): the squares of both lines that
    // lie in the grid are painted, and nothing else.
    const std::vector<GridPoint> frames{{2, 2}, {-6, 5}, {3, 9}};
    sweep(Button::Left, frames);
    World expected(world().rows(), world().cols());
    // Squares of both lines that fall off the grid reach placeTile as well, and the comparison
    // below needs them to leave expected unchanged.
    for (std::size_t i = 1; i < frames.size(); ++i)
        forEachSquareOnLine(frames[i - 1], frames[i], [&](GridPoint square) {
            expected.placeTile(square.col, square.row, TileType::Path, 0.0f);
        });
    int inside = 0;
    for (const Cell& cell : expected.grid()) inside += cell.type == TileType::Path;
    // This guards against a line walk that yields almost no squares, which would let a nearly
    // empty grid pass the comparison.
    ASSERT_GT(inside, 8);
    EXPECT_EQ(world().grid(), expected.grid());
    // The whole sweep, including its stretch off the grid, is one change.
    EXPECT_EQ(history().undoSteps(), 1u);
}

TEST(EditHistoryMemory, AThousandOneSquareEditsStayAndCostBytesEach) {
    World world(135, 240);
    EditHistory history;
    for (int32_t i = 0; i < 1000; ++i) {
        world.beginChange();
        // The edits run along the first rows: for example, i = 250 gives column 10 of row 1.
        world.placeTile(i % 240, i / 240, TileType::Path, 0.0f);
        history.add(world.endChange());
    }
    EXPECT_EQ(history.undoSteps(), 1000u);
    // The limit is under 200 bytes per change, far below a copy of the 32,400-cell grid.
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
        // Reserving room for about one mebibyte of SquareChange entries makes each change large
        // without altering what it does. The kept count falling under 100 depends on bytes()
        // reflecting that room.
        change.squares.reserve((std::size_t{1} << 20) / sizeof(SquareChange));
        history.add(std::move(change));
        // No add may leave the history above its budget, not even for a moment.
        ASSERT_LE(history.bytes(), EditHistory::MemoryBudget);
    }
    const std::size_t kept = history.undoSteps();
    // More than half of the changes fit, but not all of them.
    EXPECT_GT(kept, 50u);
    EXPECT_LT(kept, 100u);
    TownFileState files;
    // Undo runs until it reports that nothing is left; files is only a state for the calls to use.
    while (history.undo(world, files)) {
    }
    // The dropped changes were the oldest: their squares stay painted, the others are free again.
    for (int32_t i = 0; i < 100; ++i)
        EXPECT_EQ(world.cellAt(i % 10, i / 10).type, i < 100 - static_cast<int32_t>(kept) ? TileType::Path : TileType::Empty)
            << "square " << i;
}
}  // namespace
