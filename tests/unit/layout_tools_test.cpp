// The layout tools through the editing controls, as the frame runs them, on real Worlds: rectangles,
// the selection with copy, cut, paste and erase, blocks as clipboard text, and the picker. What a
// gesture leaves is compared, down to the bytes a save writes, with what placing the same pieces by
// hand leaves.
#include "app/editing/layout_tools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/editing/editing_controls.h"
#include "editor_driver.h"
#include "persistence/world_file.h"
#include "support/grid_assertions.h"
#include "support/temp_folder.h"
#include "support/towns.h"
#include "world/world.h"

namespace {
enum Modifiers : unsigned { Plain = 0, Shift = 1, Control = 2, Alt = 4 };

// The editor's frames that the layout tools take part in, on a real World.
class LayoutTools : public ::testing::Test {
public:
    // Runs one frame through the driver with the pointer on (col, row). When that frame handed
    // text to the system clipboard, the text is kept here; frames that hand none leave the last
    // copied text in place.
    void frame(FrameInput input, int32_t col, int32_t row) {
        driver.frame(std::move(input), col, row);
        if (driver.last.clipboardText) clipboard = *driver.last.clipboardText;
    }
    // Keyboard-only frames keep the pointer on the square it last stood on, so a key press never
    // moves the cursor.
    void frame(const FrameInput& input) { frame(input, driver.cursor.col, driver.cursor.row); }

    // Shift sets both the left-hand and the either-hand Shift flags. Control and Alt set only
    // their left-hand flags, so tests that need "Left Control" or "Left Alt" get exactly that.
    static FrameInput holding(unsigned modifiers) {
        FrameInput input;
        input.leftShiftDown = input.shiftDown = (modifiers & Shift) != 0;
        input.leftControlDown = (modifiers & Control) != 0;
        input.leftAltDown = (modifiers & Alt) != 0;
        return input;
    }
    // The button goes down over the first square with the modifiers held, is held over the others and
    // is released over the last.
    void drag(Button button, unsigned modifiers, const std::vector<GridPoint>& squares) {
        // The first frame has the button both pressed and down. Frames in between have it only
        // down. The last frame has no button down at all, so a right-button release shows only as
        // rightDown going false. One square gives two frames over that square, with none in
        // between.
        FrameInput down = holding(modifiers);
        (button == Button::Left ? down.leftDown : down.rightDown) = true;
        FrameInput pressed = down;
        (button == Button::Left ? pressed.leftPressed : pressed.rightPressed) = true;
        frame(pressed, squares.front().col, squares.front().row);
        for (std::size_t i = 1; i < squares.size(); ++i) frame(down, squares[i].col, squares[i].row);
        FrameInput released = holding(modifiers);
        released.leftReleased = button == Button::Left;
        frame(released, squares.back().col, squares.back().row);
    }
    // A click is a drag over one square: a pressed frame, then a released frame on the same
    // square.
    void click(Button button, unsigned modifiers, int32_t col, int32_t row) { drag(button, modifiers, {{col, row}}); }
    // Chooses a tool by its digit key. In the cases below, 1 gives Empty, 2 Path, 3 Road, 4 Track,
    // 5 Track Corner, 6 red houses, 7 houses and 8 building mode.
    void tool(int key) {
        FrameInput input;
        input.digitPressed[key] = true;
        frame(input);
    }
    // The key is chosen by pointer to member, so one helper serves C, X, Z, V, Delete, Backspace,
    // O and Escape.
    void press(bool FrameInput::*key, unsigned modifiers = Plain) {
        FrameInput input = holding(modifiers);
        input.*key = true;
        frame(input);
    }
    // Left Control and V, and in the next frame the clipboard's answer.
    void paste(ClipboardAnswer answer) {
        // The first frame must ask to read the clipboard. If it does not, the assertion ends only
        // this helper, as gtest does for fatal failures in a subroutine, and the answering frame
        // is never sent.
        FrameInput input = holding(Control);
        input.vPressed = true;
        frame(input);
        ASSERT_TRUE(driver.last.readClipboard);
        FrameInput answered;
        answered.clipboard = std::move(answer);
        frame(answered);
    }
    // Plain text is wrapped as a Text answer, as if the clipboard held it.
    void paste(std::string text) { paste(ClipboardAnswer{ClipboardAnswerKind::Text, std::move(text)}); }
    // A Left Control drag with two squares gives a press on `from`, a held frame on `to` and the
    // release on `to`.
    void select(GridPoint from, GridPoint to) { drag(Button::Left, Control, {from, to}); }

    // A new editor on the town as it stands: nothing chosen, selected, copied or in its history.
    void freshEditor() {
        // The new town document is built from a copy of the current World and the old document's
        // files before the editor is reset, because Editor{} would drop both. Clearing `clipboard`
        // too means nothing copied earlier can leak into a later case.
        Editor& editor = driver.editor;
        TownDocument town(World(world()), editor.town.files());
        editor = Editor{};
        editor.town = std::move(town);
        clipboard.clear();
    }
    World& world() { return driver.world(); }
    const EditHistory& history() const { return driver.editor.town.history(); }
    const SquareBox& selection() const { return driver.editor.selection; }
    const std::string& status() const { return driver.status(); }
    const TownBlock* inHand() const { return blockInHand(driver.editor.mode); }
    // Whether the last frame's Escape was taken by what was in progress rather than ending the editor.
    bool escapeTaken() const { return !driver.last.exit.end; }

    // Declared before `driver`, so the folder exists when the driver's save files are made inside
    // it and outlives them.
    TempFolder folder;
    // A town of 12 rows and 16 columns: the cases below treat column 15 and row 11 as the last on
    // the grid.
    EditorDriver driver{World(12, 16), defaultTownFilesIn(folder / "saves")};
    std::string clipboard;  // the text the last copy handed to the system clipboard
};

// Each ground piece and building of the town's box, placed by hand with the box's top-left square on
// (col, row): pieces row by row, then buildings in list order.
void placeByHand(World& world, const World& from, const SquareBox& box, int32_t col, int32_t row) {
    // Only a piece's origin square is placed, so a piece spanning several squares goes down once.
    // Its offset from the box's top-left corner is kept, so the box's (left, top) lands on (col,
    // row).
    for (int32_t y = box.top; y <= box.bottom; ++y) {
        for (int32_t x = box.left; x <= box.right; ++x) {
            const Cell square = from.cellAt(x, y);
            // placeTile decides what happens to pieces that run off the grid, so the hand
            // placement leaves out the same squares a paste should.
            if (square.isOrigin && square.type != TileType::Empty)
                world.placeTile(col + x - box.left, row + y - box.top, square.type, square.rotation);
        }
    }
    // A building belongs to the box when its anchor square lies inside it, whatever squares it
    // covers beyond.
    for (const Building& building : from.buildings())
        if (box.contains(building.x, building.y))
            world.placeBuilding(building.type, col + building.x - box.left, row + building.y - box.top);
}

// Each ground piece and building of the box taken away by hand: the eraser on each piece's top-left
// square, the right button in building mode on each building's.
void eraseByHand(World& world, const World& from, const SquareBox& box) {
    for (int32_t y = box.top; y <= box.bottom; ++y) {
        for (int32_t x = box.left; x <= box.right; ++x) {
            // Erasing is done on each piece's origin square with Empty, so a piece is cleared once
            // however many squares it covers.
            const Cell square = from.cellAt(x, y);
            if (square.isOrigin && square.type != TileType::Empty) world.placeTile(x, y, TileType::Empty, 0.0f);
        }
    }
    // Buildings are removed by their anchor square, as found in the source town, and only those
    // anchored inside the box.
    for (const Building& building : from.buildings())
        if (box.contains(building.x, building.y)) world.removeBuildingAt(building.x, building.y);
}

// Down to the bytes a save writes, and the road masks and the network with them.
::testing::AssertionResult sameTown(const World& actual, const World& expected) {
    // The save text is compared first and printed whole on failure. The road masks and path
    // network are checked next, and the result town's own consistency is checked last. Only the
    // first difference is reported.
    if (worldFileText(actual) != worldFileText(expected))
        return ::testing::AssertionFailure() << "saves differ:\n" << worldFileText(actual) << "\nexpected:\n"
                                             << worldFileText(expected);
    if (actual.grid() != expected.grid()) return ::testing::AssertionFailure() << "road masks differ";
    if (actual.pathNetwork().nodes != expected.pathNetwork().nodes)
        return ::testing::AssertionFailure() << "path networks differ";
    return gridIsConsistent(actual);
}

// A busy town of every kind of piece and building.
World busyTown(int32_t rows, int32_t cols, unsigned seed) {
    // Half as many pieces as squares and sixteen buildings. The seed makes each test's town the
    // same on every run.
    return makeRandomTown(rows, cols, RandomTown{.seed = seed, .pieces = rows * cols / 2, .buildings = 16});
}

TEST_F(LayoutTools, ARectangleLaysWholePiecesSideBySideFromThePressedCorner) {
    struct Case {
        const char* name;
        std::function<void(World&)> town;
        int key;
        // Turns are given by right clicks off the grid, so they change the tool's rotation without
        // touching the town.
        int turns;  // right clicks turning track before the rectangle
        Button button;
        GridPoint from;
        GridPoint to;
        std::function<void(World&)> byHand;
    };
    // The lambda copies the squares, so it stays valid after the table's temporary vectors are
    // gone.
    const auto pieces = [](TileType kind, float rotation, std::vector<GridPoint> squares) {
        return [=](World& w) {
            for (const GridPoint at : squares) w.placeTile(at.col, at.row, kind, rotation);
        };
    };
    const auto buildings = [](BuildingType kind, std::vector<GridPoint> squares) {
        return [=](World& w) {
            for (const GridPoint at : squares) w.placeBuilding(kind, at.col, at.row);
        };
    };
    const auto nothing = [](World&) {};
    // A 3 x 3 track corner at (0, 0) turned once, a road at (4, 4), paths at (6, 6) and (9, 9),
    // and a house at (10, 0). Some cases erase or overwrite these.
    const auto scattered = [](World& w) {
        w.placeTile(0, 0, TileType::TrackCorner, 90.0f);
        w.placeTile(4, 4, TileType::Road, 0.0f);
        w.placeTile(6, 6, TileType::Path, 0.0f);
        w.placeTile(9, 9, TileType::Path, 0.0f);
        w.placeBuilding(BuildingType::House, 10, 0);
    };
    using enum TileType;
    // Pieces fill whole from the pressed corner, and squares that cannot hold a whole piece are
    // left over. For example, a road from (6, 5) to (2, 2) spans 5 columns and 4 rows. That gives
    // roads on columns 5-6 and 3-4 (column 2 is left over) and on rows 4-5 and 2-3, so the origins
    // are 5 and 3 by 4 and 2. A track corner from (8, 7) to (0, 0) spans 9 by 8 squares: origins
    // 6, 3 and 0 by 5 and 2, with rows 0 and 1 left over.
    const Case cases[] = {
        {"Path, dragged right and down", nothing, 2, 0, Button::Left, {1, 1}, {4, 2},
         pieces(Path, 0, {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 2}, {2, 2}, {3, 2}, {4, 2}})},
        {"Path, dragged left and up", nothing, 2, 0, Button::Left, {4, 2}, {1, 1},
         pieces(Path, 0, {{4, 2}, {3, 2}, {2, 2}, {1, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 1}})},
        {"Road, right and down: the odd column and row are left over", nothing, 3, 0, Button::Left, {2, 2}, {6, 4},
         pieces(Road, 0, {{2, 2}, {4, 2}})},
        {"Road, left and down", nothing, 3, 0, Button::Left, {6, 2}, {2, 4}, pieces(Road, 0, {{5, 2}, {3, 2}})},
        {"Road, left and up", nothing, 3, 0, Button::Left, {6, 5}, {2, 2},
         pieces(Road, 0, {{5, 4}, {3, 4}, {5, 2}, {3, 2}})},
        {"Road two squares high, right and up: one joined road", nothing, 3, 0, Button::Left, {2, 5}, {9, 4},
         pieces(Road, 0, {{2, 4}, {4, 4}, {6, 4}, {8, 4}})},
        {"Track turned twice", nothing, 4, 2, Button::Left, {0, 0}, {2, 0}, pieces(Track, 180, {{0, 0}, {1, 0}, {2, 0}})},
        {"Track Corner turned once, left and up", nothing, 5, 1, Button::Left, {8, 7}, {0, 0},
         pieces(TrackCorner, 90, {{6, 5}, {3, 5}, {0, 5}, {6, 2}, {3, 2}, {0, 2}})},
        {"Road past the right edge: the piece half off the grid is left out", nothing, 3, 0, Button::Left, {13, 0},
         {20, 1}, pieces(Road, 0, {{13, 0}})},
        {"Track Corner over the bottom edge: none fits", nothing, 5, 0, Button::Left, {0, 10}, {5, 14}, nothing},
        {"Roads over pieces replace them whole and join what is around", scattered, 3, 0, Button::Left, {3, 3},
         {6, 4}, pieces(Road, 0, {{3, 3}, {5, 3}})},
        {"Empty erases every piece the rectangle touches", scattered, 1, 0, Button::Left, {5, 5}, {6, 6},
         pieces(Empty, 0, {{5, 5}, {6, 6}})},
        {"Shift and the right button erase, whatever the tool", scattered, 4, 1, Button::Right, {2, 2}, {6, 5},
         pieces(Empty, 0, {{0, 0}, {4, 4}})},
        {"Houses side by side where they fit", [](World& w) { w.placeBuilding(BuildingType::PizzaShop, 4, 4); }, 7, 0,
         Button::Left, {0, 0}, {8, 5}, buildings(BuildingType::House, {{0, 0}, {3, 0}, {6, 0}, {0, 3}})},
        {"Red houses, left and up, in the order they are laid", nothing, 6, 0, Button::Left, {11, 11}, {4, 6},
         buildings(BuildingType::RedHouse, {{9, 9}, {6, 9}, {9, 6}, {6, 6}})},
        {"Shift and the right button in building mode remove the buildings touched", scattered, 8, 0,
         Button::Right, {8, 2}, {10, 3}, [](World& w) { w.removeBuildingAt(10, 0); }},
    };
    // Each case starts on an empty 12 x 16 town with a new editor, so no earlier case's history,
    // selection or block in hand carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world() = World(12, 16);
        freshEditor();
        c.town(world());
        const std::string before = worldFileText(world());
        World expected = world();
        tool(c.key);
        // Right clicks at (-4, -4) are off the grid: with a track tool they only turn it.
        for (int turn = 0; turn < c.turns; ++turn) click(Button::Right, Plain, -4, -4);
        const Tool chosen = driver.editor.tool;
        // The tool is reset along with the rest of the editor, so it is saved and restored. That
        // way only the rectangle gesture counts toward the history checked below.
        freshEditor();
        driver.editor.tool = chosen;
        // A square halfway along the pressed row, so the drag holds over an extra square before
        // reaching its end. For the first case this is (2, 1).
        const GridPoint between{(c.from.col + c.to.col) / 2, c.from.row};
        // Three squares give a pressed frame, two held frames (at `between` and `to`) and the
        // release on `to`, all with Shift held.
        drag(c.button, Shift, {c.from, between, c.to});
        c.byHand(expected);
        EXPECT_TRUE(sameTown(world(), expected));
        // Expects no step when the hand placement leaves the save as it was, as in the track
        // corner that fits nowhere, and exactly one step otherwise.
        EXPECT_EQ(history().undoSteps(), before == worldFileText(expected) ? 0u : 1u) << "one change, or none";
        EXPECT_EQ(driver.editor.tool, chosen) << "the right button did not turn track";
    }
}

TEST_F(LayoutTools, WhileDraggedTheRectangleShowsWhatItWillPlaceAndWhatDoesNotFit) {
    // Road; the drag below is held at (20, 1) without a release, so the rectangle is still in
    // progress when it is inspected.
    tool(3);
    const uint64_t revision = world().revision();
    FrameInput pressed = holding(Shift);
    pressed.leftPressed = pressed.leftDown = true;
    frame(pressed, 13, 0);
    FrameInput held = holding(Shift);
    held.leftDown = true;
    frame(held, 20, 1);
    ASSERT_EQ(driver.mode(), ModeKind::Rectangle);
    EXPECT_EQ(world().revision(), revision) << "nothing is placed before the release";
    const auto& rectangle = std::get<modes::Rectangle>(driver.editor.mode);
    // The plan is rebuilt from the mode's pressed corner, its erase flag and the current cursor.
    // This is the same plan the release would lay, so the preview and the placement can be
    // compared.
    const RectanglePlan plan =
        planRectangle(world(), rectangleToolOf(driver.editor.tool, rectangle.erases), rectangle.from, driver.cursor);
    ASSERT_EQ(plan.pieces.size(), 2u);
    EXPECT_EQ(plan.pieces[0].at, (GridPoint{13, 0}));
    EXPECT_TRUE(plan.pieces[0].fits);
    EXPECT_EQ(plan.pieces[1].at, (GridPoint{15, 0}));
    EXPECT_FALSE(plan.pieces[1].fits) << "half off the grid";
    // The grid ends at column 15, so the box is clipped there. It still lists the road at 15 as a
    // piece that does not fit.
    EXPECT_EQ(plan.box, (SquareBox{13, 0, 15, 1})) << "the box stops at the grid's edge";
}

TEST_F(LayoutTools, APressOfTheOtherButtonCancelsARectangle) {
    world().placeTile(5, 5, TileType::Path, 0.0f);
    const std::string before = worldFileText(world());
    // Each button in turn starts a Shift rectangle on (1, 1). The other button is pressed over (5,
    // 5), where a path stands, so an erase or a placement would show in the save.
    for (const Button first : {Button::Left, Button::Right}) {
        SCOPED_TRACE(first == Button::Left ? "left rectangle, right press" : "right rectangle, left press");
        FrameInput pressed = holding(Shift);
        (first == Button::Left ? pressed.leftPressed : pressed.rightPressed) = true;
        (first == Button::Left ? pressed.leftDown : pressed.rightDown) = true;
        frame(pressed, 1, 1);
        FrameInput both = holding(Shift);
        both.leftDown = both.rightDown = true;
        (first == Button::Left ? both.rightPressed : both.leftPressed) = true;
        frame(both, 5, 5);
        // The pressed flags are cleared, so the frame at (7, 7) is a plain hold with both buttons
        // down. The frame after it releases both.
        both.leftPressed = both.rightPressed = false;
        frame(both, 7, 7);
        frame(holding(Shift), 7, 7);
        EXPECT_EQ(worldFileText(world()), before) << "nothing laid down and nothing erased";
        EXPECT_EQ(history().undoSteps(), 0u);
    }
    // The next rectangle works as ever.
    drag(Button::Left, Shift, {{0, 0}, {1, 0}});
    EXPECT_EQ(world().cellAt(1, 0).type, TileType::Path);
}

TEST_F(LayoutTools, NoNewGestureStartsOnTheToyBoxOrOffTheGrid) {
    world().placeTile(4, 4, TileType::Road, 0.0f);
    world().placeBuilding(BuildingType::House, 8, 1);
    const std::string before = worldFileText(world());
    struct Case {
        const char* name;
        Button button;
        unsigned modifiers;
    };
    const Case cases[] = {{"rectangle", Button::Left, Shift},
                          {"erased rectangle", Button::Right, Shift},
                          {"selection", Button::Left, Control},
                          {"pick", Button::Left, Alt}};
    for (const Case& c : cases) {
        for (const bool onToybox : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (onToybox ? " pressed on the toy box" : " pressed off the grid"));
            freshEditor();
            // The toy box's closed picture, 167 x 248 pixels, from the square (8, 1) on.
            Editor& editor = driver.editor;
            // The toy box is laid over the whole grid's extent in pixels: 16 columns wide, 12 rows
            // high.
            editor.toybox = makeToybox(16 * TileSize, 12 * TileSize);
            // Every frame of the toy box's picture gets the 167 x 248 size the comment above
            // gives. The house at (8, 1) lies under it, so a press at (9, 2) is on both the toy
            // box and the house.
            for (Texture2D& picture : editor.toyboxPictures.frames) picture = Texture2D{1, 167, 248, 1, 7};
            editor.toybox.position = {8 * TileSize + 83.0f, 1 * TileSize + 248.0f};
            FrameInput pressed = holding(c.modifiers);
            (c.button == Button::Left ? pressed.leftPressed : pressed.rightPressed) = true;
            (c.button == Button::Left ? pressed.leftDown : pressed.rightDown) = true;
            // The press is at (9, 2) on the toy box, or at (-3, 4) left of the grid.
            frame(pressed, onToybox ? 9 : -3, onToybox ? 2 : 4);
            FrameInput held = pressed;
            held.leftPressed = held.rightPressed = false;
            // The hold passes over the road at (4, 4), an empty square and the house's square. A
            // gesture that had started would leave a mark on one of them.
            for (const GridPoint square : {GridPoint{4, 4}, GridPoint{6, 5}, GridPoint{9, 2}}) frame(held, square.col, square.row);
            // The release comes with the modifier still held and no button down, on the last
            // square held over.
            frame(holding(c.modifiers));
            EXPECT_EQ(worldFileText(world()), before);
            EXPECT_TRUE(selection().isEmpty());
            EXPECT_EQ(editor.tool, Tool(GroundTool{TileType::Path, 0})) << "nothing picked";
            EXPECT_EQ(history().undoSteps(), 0u);
        }
    }
}

TEST_F(LayoutTools, CopyAndPasteGiveWhatPlacingByHandGives) {
    // Twenty rows, 30 columns. The box {3, 2, 14, 11} is 12 columns by 10 rows, so a paste at (16,
    // 5) fits whole: columns 16-27, rows 5-14.
    world() = busyTown(20, 30, 7);
    const World original = world();
    select({3, 2}, {14, 11});
    const SquareBox box{3, 2, 14, 11};
    ASSERT_EQ(selection(), box);
    press(&FrameInput::cPressed, Control);
    EXPECT_EQ(status(), "Copied!");
    EXPECT_TRUE(sameTown(world(), original)) << "a copy changes nothing";
    const std::string copied = clipboard;
    ASSERT_FALSE(copied.empty());
    paste(copied);
    ASSERT_TRUE((inHand() != nullptr));

    World expected = original;
    // A plain left click puts the block's top-left square on the clicked square, which is what
    // placeByHand does with (16, 5).
    click(Button::Left, Plain, 16, 5);
    placeByHand(expected, original, box, 16, 5);
    EXPECT_TRUE(sameTown(world(), expected));
    EXPECT_TRUE(selection().isEmpty()) << "a paste drops the selection";
    ASSERT_TRUE((inHand() != nullptr)) << "the block stays in hand";

    // Partly off the grid: what does not fit is left out, as by hand.
    click(Button::Left, Plain, 22, 13);
    // The block's content comes from the town as it was copied, not as it stands after the first
    // paste, so `original` stays the source.
    placeByHand(expected, original, box, 22, 13);
    EXPECT_TRUE(sameTown(world(), expected));
    EXPECT_EQ(history().undoSteps(), 2u) << "each paste is one change";

    // Undo takes each back exactly.
    press(&FrameInput::zPressed, Control);
    World afterFirst = original;
    placeByHand(afterFirst, original, box, 16, 5);
    EXPECT_TRUE(sameTown(world(), afterFirst));
    press(&FrameInput::zPressed, Control);
    EXPECT_TRUE(sameTown(world(), original));
}

TEST_F(LayoutTools, ACutTakesTheBlockAwayAsOneChangeAndPastesWhereverItGoes) {
    world() = busyTown(20, 30, 11);
    const World original = world();
    // The drag runs from the bottom-right corner back to the top-left. The selection still comes
    // out with left 10, top 4, right 21 and bottom 15.
    const SquareBox box{10, 4, 21, 15};
    select({21, 15}, {10, 4});
    ASSERT_EQ(selection(), box);
    press(&FrameInput::xPressed, Control);
    EXPECT_EQ(status(), "Cut!");
    World expected = original;
    eraseByHand(expected, original, box);
    EXPECT_TRUE(sameTown(world(), expected));
    EXPECT_EQ(history().undoSteps(), 1u);

    paste(clipboard);
    // The pasted block at (2, 3) covers columns 2-13, so it overlaps the cut region's columns
    // 10-13. Those squares are placed over what the cut left empty.
    click(Button::Left, Plain, 2, 3);
    placeByHand(expected, original, box, 2, 3);
    EXPECT_TRUE(sameTown(world(), expected));
    EXPECT_EQ(history().undoSteps(), 2u);
}

TEST_F(LayoutTools, ABlockTravelsAsTextToAnotherEditorAndAnotherTown) {
    world() = busyTown(20, 30, 3);
    const World source = world();
    const SquareBox box{0, 0, 13, 9};
    select({0, 0}, {13, 9});
    press(&FrameInput::cPressed, Control);
    const std::string text = clipboard;

    // Another editor: nothing copied there, another town of another size.
    world() = busyTown(25, 40, 4);
    const World town = world();
    freshEditor();
    paste(text);
    ASSERT_TRUE((inHand() != nullptr));
    // Columns 30-43 and rows 18-27 run past this town's columns 39 and 24, so part of the block is
    // left out, as placeByHand leaves it out.
    click(Button::Left, Plain, 30, 18);
    World expected = town;
    placeByHand(expected, source, box, 30, 18);
    EXPECT_TRUE(sameTown(world(), expected));
    EXPECT_EQ(history().undoSteps(), 1u);
}

TEST_F(LayoutTools, DeleteAndBackspaceEraseTheSelectionEachAsOneChange) {
    // Both keys are pressed plainly, with no modifier held.
    for (bool FrameInput::*key : {&FrameInput::deletePressed, &FrameInput::backspacePressed}) {
        SCOPED_TRACE(key == &FrameInput::deletePressed ? "Delete" : "Backspace");
        world() = busyTown(12, 16, 5);
        freshEditor();
        const World original = world();
        select({2, 3}, {9, 8});
        press(key);
        World expected = original;
        eraseByHand(expected, original, {2, 3, 9, 8});
        EXPECT_TRUE(sameTown(world(), expected));
        EXPECT_EQ(history().undoSteps(), 1u);
        EXPECT_EQ(selection(), (SquareBox{2, 3, 9, 8})) << "the selection stays";
        press(&FrameInput::zPressed, Control);
        EXPECT_TRUE(sameTown(world(), original));
    }
}

TEST_F(LayoutTools, CopyingWithoutASelectionOrFromAnEmptyOneSaysSo) {
    // On the fresh editor nothing is selected.
    press(&FrameInput::cPressed, Control);
    EXPECT_EQ(status(), "Nothing to copy");
    // The town is empty, so this selection holds nothing. A cut of it reports nothing to copy and
    // neither hands over text, keeps a block nor adds a step.
    select({1, 1}, {4, 4});
    press(&FrameInput::xPressed, Control);
    EXPECT_EQ(status(), "Nothing to copy");
    EXPECT_TRUE(clipboard.empty());
    EXPECT_FALSE(driver.editor.copiedBlock.has_value());
    EXPECT_EQ(history().undoSteps(), 0u);
    // Without Left Control, C and V leave the earlier status as it was and do not ask for the
    // clipboard.
    press(&FrameInput::cPressed);
    press(&FrameInput::vPressed);
    EXPECT_EQ(status(), "Nothing to copy") << "C and V without Left Control do nothing";
    EXPECT_FALSE(driver.last.readClipboard);
}

// Left Control and V asks for the clipboard and takes what it answers, whenever that comes; the block
// copied earlier only when the clipboard holds no text.
TEST_F(LayoutTools, APasteTakesWhatTheClipboardAnswersAndNeverAnEarlierBlockInstead) {
    world().placeTile(1, 1, TileType::Road, 0.0f);
    select({1, 1}, {2, 2});
    press(&FrameInput::cPressed, Control);
    // This copy also keeps the road as the editor's copied block, which the NoText case falls back
    // to.
    const std::string roadText = clipboard;
    World track(12, 16);
    track.placeTile(0, 0, TileType::Track, 90.0f);
    // Text for a block holding the track turned once, made the way a copy would write it. It comes
    // from a separate World, so the editor's own copied block is still the road.
    const std::string trackText = blockText(TownBlock{track.copyBlock(0, 0, 1, 1)});
    using K = ClipboardAnswerKind;
    struct Case {
        const char* name;
        ClipboardAnswer answer;
        // A case expects Empty when no block should be in hand. Otherwise it names the kind on the
        // block's square (0, 0).
        TileType inHand;  // Empty: nothing in hand
        const char* status;
        const char* detail;
    };
    const Case cases[] = {
        {"a block's text", {K::Text, trackText}, TileType::Track, "", ""},
        {"text that is no block", {K::Text, "Hello, town!"}, TileType::Empty, "Nothing to paste", ""},
        {"empty text", {K::Text, ""}, TileType::Empty, "Nothing to paste", ""},
        {"no text: the block copied last", {K::NoText, ""}, TileType::Road, "", ""},
        {"a holder that did not answer", {K::Failed, ""}, TileType::Empty, "Nothing to paste",
         "The program holding the clipboard did not hand its text over"},
        {"a text too large", {K::TooLarge, ""}, TileType::Empty, "Clipboard text too large to paste", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode and status are reset before each case, so a block left in hand or a message
        // from the case before cannot pass for this case's result.
        driver.editor.mode = modes::Idle{};
        driver.editor.status = {};
        paste(c.answer);
        const TownBlock* block = inHand();
        EXPECT_EQ(block == nullptr ? TileType::Empty : block->town.cellAt(0, 0).type, c.inHand);
        EXPECT_EQ(status(), c.status);
        EXPECT_EQ(driver.editor.status.detail, c.detail);
        // Whatever the answer, the pending read is cleared once it arrives.
        EXPECT_FALSE(driver.editor.clipboardAsked) << "the read is over";
    }
    // No case clicks, so the save must show no entry with this type value, whatever ended up in
    // hand.
    EXPECT_EQ(worldFileText(world()).find("\"type\": 3"), std::string::npos) << "no answer placed anything";
    // The answers are only read, never copied. So the text the last copy handed over is still the
    // road's.
    EXPECT_EQ(roadText, clipboard);
}

TEST_F(LayoutTools, WhileTheClipboardIsReadTheEditorGoesOnAndOnePasteIsAskedAtATime) {
    world().placeTile(1, 1, TileType::Road, 0.0f);
    select({1, 1}, {2, 2});
    press(&FrameInput::cPressed, Control);
    press(&FrameInput::vPressed, Control);
    EXPECT_TRUE(driver.last.readClipboard);
    // The first read has had no answer yet, so a second Ctrl+V must not start another.
    press(&FrameInput::vPressed, Control);
    EXPECT_FALSE(driver.last.readClipboard) << "the first read is still under way";
    // Meanwhile the buttons edit as ever, with nothing in hand.
    tool(2);
    click(Button::Left, Plain, 8, 8);
    EXPECT_EQ(world().cellAt(8, 8).type, TileType::Path);
    EXPECT_EQ(inHand(), nullptr);

    // The answer comes while a file is asked for: its block waits in hand until the asking ends.
    press(&FrameInput::oPressed, Control);
    ASSERT_EQ(driver.mode(), ModeKind::Asking);
    FrameInput answered;
    answered.clipboard = ClipboardAnswer{ClipboardAnswerKind::NoText, {}};
    // NoText while asking: the answer is taken and the copied road is chosen, but nothing shows in
    // hand while the asking lasts.
    frame(answered);
    EXPECT_FALSE(driver.editor.clipboardAsked);
    // Escape ends the asking, and then the road block is in hand.
    press(&FrameInput::escapePressed);
    ASSERT_NE(inHand(), nullptr);
    EXPECT_EQ(inHand()->town.cellAt(0, 0).type, TileType::Road);

    // A paste and the answer to an earlier one in the same frame: the answer is taken, the new paste asked.
    FrameInput both = holding(Control);
    both.vPressed = true;
    both.clipboard = ClipboardAnswer{ClipboardAnswerKind::TooLarge, {}};
    // This Ctrl+V starts a read. The next frame carries its TooLarge answer together with another
    // Ctrl+V.
    press(&FrameInput::vPressed, Control);
    frame(both);
    EXPECT_EQ(status(), "Clipboard text too large to paste");
    // The new Ctrl+V asks again in the same frame in which the earlier answer was taken. So a read
    // is pending again afterwards.
    EXPECT_TRUE(driver.last.readClipboard);
    EXPECT_TRUE(driver.editor.clipboardAsked);
}

TEST_F(LayoutTools, WithTheClipboardEmptyThePasteTakesTheBlockCopiedLast) {
    const ClipboardAnswer noText{ClipboardAnswerKind::NoText, {}};
    paste(noText);
    // Nothing was ever copied in this editor, so an empty clipboard has nothing to fall back on.
    EXPECT_EQ(status(), "Nothing to paste");
    EXPECT_FALSE((inHand() != nullptr));
    world().placeTile(1, 1, TileType::Road, 0.0f);
    // One square of the road is selected: its origin. The copy still takes the whole 2 x 2 road.
    select({1, 1}, {1, 1});
    press(&FrameInput::cPressed, Control);
    paste(noText);
    ASSERT_TRUE((inHand() != nullptr));
    EXPECT_EQ(inHand()->town.rows(), 2) << "the road came whole";
    EXPECT_EQ(inHand()->town.cols(), 2);
}

TEST_F(LayoutTools, TheSelectionStaysUntilDroppedAndEscapeIsTakenOnlyByWhatIsInProgress) {
    select({2, 2}, {6, 5});
    EXPECT_EQ(selection(), (SquareBox{2, 2, 6, 5}));
    // The default Path tool places a path at (4, 4), inside the selection, and the selection
    // stays.
    click(Button::Left, Plain, 4, 4);
    EXPECT_EQ(world().cellAt(4, 4).type, TileType::Path) << "a click inside places as ever";
    EXPECT_FALSE(selection().isEmpty());
    click(Button::Left, Plain, 10, 10);
    EXPECT_EQ(world().cellAt(10, 10).type, TileType::Path) << "a click outside places as ever";
    EXPECT_TRUE(selection().isEmpty()) << "and drops the selection";

    select({2, 2}, {6, 5});
    // The first Escape only drops the selection. The second finds nothing in progress, so it ends
    // the editor.
    press(&FrameInput::escapePressed);
    EXPECT_TRUE(escapeTaken());
    EXPECT_TRUE(selection().isEmpty());
    press(&FrameInput::escapePressed);
    EXPECT_FALSE(escapeTaken()) << "nothing in progress: Escape ends the editor";

    select({2, 2}, {6, 5});
    press(&FrameInput::cPressed, Control);
    // The paste drops the selection and leaves the block in hand. Escape then drops the block.
    paste(clipboard);
    press(&FrameInput::escapePressed);
    EXPECT_TRUE(escapeTaken());
    EXPECT_FALSE((inHand() != nullptr));
    EXPECT_TRUE(selection().isEmpty());

    // Escape while the selection is being dragged ends the drag as well.
    FrameInput pressed = holding(Control);
    pressed.leftPressed = pressed.leftDown = true;
    frame(pressed, 1, 1);
    FrameInput escape = holding(Control);
    escape.leftDown = escape.escapePressed = true;
    frame(escape, 3, 3);
    EXPECT_TRUE(escapeTaken());
    FrameInput held = holding(Control);
    held.leftDown = true;
    // The button is still held after the Escape, but the drag is over, so moving on to (5, 5)
    // forms no selection. No release frame is sent.
    frame(held, 5, 5);
    EXPECT_TRUE(selection().isEmpty());
}

TEST_F(LayoutTools, ARightClickDropsTheBlockInHandAndDoesNothingElse) {
    world().placeTile(5, 5, TileType::Path, 0.0f);
    select({5, 5}, {5, 5});
    press(&FrameInput::cPressed, Control);
    const std::string before = worldFileText(world());
    // With Path, the right button would erase the path under the click. With Track it would turn
    // the tool. Neither may happen while a block is in hand.
    for (const int key : {2, 4}) {
        SCOPED_TRACE(key == 2 ? "Path: the right button erases" : "Track: the right button turns");
        tool(key);
        paste(clipboard);
        ASSERT_TRUE((inHand() != nullptr));
        click(Button::Right, Plain, 5, 5);
        EXPECT_FALSE((inHand() != nullptr));
        EXPECT_EQ(worldFileText(world()), before);
        // Rotation 0 for Track shows the right click did not turn it.
        EXPECT_EQ(driver.editor.tool, Tool(GroundTool{key == 2 ? TileType::Path : TileType::Track, 0.0f}));
        EXPECT_EQ(history().undoSteps(), 0u);
    }
    tool(2);
    click(Button::Right, Plain, 5, 5);
    // Dropping the block leaves Path chosen. With nothing in hand, the right click erases the path
    // at (5, 5).
    EXPECT_EQ(world().cellAt(5, 5).type, TileType::Empty) << "with nothing in hand the right button erases again";
}

TEST_F(LayoutTools, AnyLeftClickPlacesTheBlockInHand) {
    // The 1 x 1 track turned once is copied and pasted, so a turned block is in hand for the
    // gestures below.
    world().placeTile(0, 0, TileType::Track, 90.0f);
    select({0, 0}, {0, 0});
    press(&FrameInput::cPressed, Control);
    paste(clipboard);
    // With a block in hand, a press with Left Control, Left Shift or Left Alt places it too.
    select({8, 8}, {9, 9});
    click(Button::Left, Shift, 3, 3);
    click(Button::Left, Alt, 5, 3);
    for (const GridPoint square : {GridPoint{8, 8}, GridPoint{3, 3}, GridPoint{5, 3}}) {
        EXPECT_EQ(world().cellAt(square.col, square.row).type, TileType::Track);
        EXPECT_EQ(world().cellAt(square.col, square.row).rotation, 90.0f);
    }
    EXPECT_TRUE(selection().isEmpty());
    // Three placements, one step each. The placement also dropped the selection that the Control
    // drag did not make.
    EXPECT_EQ(history().undoSteps(), 3u);
}

TEST_F(LayoutTools, ClipboardTextThatIsNoBlockIsRefusedAndChangesNothing) {
    world().placeTile(2, 2, TileType::Road, 0.0f);
    const std::string before = worldFileText(world());
    // Valid-looking text padded with spaces past the longest save a 12 x 16 town can write.
    const std::string tooLong = "{\"rows\": 3, \"cols\": 3, \"tiles\": [" + std::string(maxWorldFileBytes(12, 16), ' ') + "]}";
    const char* const entry = "{\"x\": 1, \"y\": 1, \"type\": 1}";
    // Refused texts: not an object, an array, cut short, rows missing, zero, negative or too
    // large, a value that is no number, a block with no entries, an entry outside its 3 x 3 size,
    // a trailing comma, no lists at all, and too long.
    const std::string cases[] = {
        "Hello, town!",
        "[1, 2, 3]",
        "{\"rows\": 3, \"cols\": 3, \"tiles\": [",
        std::string("{\"cols\": 3, \"tiles\": [") + entry + "]}",
        std::string("{\"rows\": 0, \"cols\": 3, \"tiles\": [") + entry + "]}",
        std::string("{\"rows\": -3, \"cols\": 3, \"tiles\": [") + entry + "]}",
        std::string("{\"rows\": 99999999999, \"cols\": 3, \"tiles\": [") + entry + "]}",
        "{\"rows\": 3, \"cols\": 3, \"tiles\": [{\"x\": 1, \"y\": one, \"type\": 1}]}",
        "{\"rows\": 3, \"cols\": 3, \"tiles\": [], \"buildings\": []}",
        "{\"rows\": 3, \"cols\": 3, \"tiles\": [{\"x\": 7, \"y\": 7, \"type\": 1}]}",
        std::string("{\"rows\": 3, \"cols\": 3, \"tiles\": [") + entry + ",]}",
        "{\"rows\": 3, \"cols\": 3}",
        tooLong,
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 60));
        // Each text goes to a fresh editor, so no block copied earlier can be the one taken.
        freshEditor();
        paste(text);
        EXPECT_EQ(status(), "Nothing to paste");
        EXPECT_FALSE((inHand() != nullptr));
        // With nothing in hand, the default Path tool places a path at (8, 8) and the right button
        // erases it again. A block taken in error would leave something behind, and the save would
        // differ.
        click(Button::Left, Plain, 8, 8);
        click(Button::Right, Plain, 8, 8);
        EXPECT_EQ(worldFileText(world()), before);
    }
}

// Two hundred thousand entries, about 5 MB: past the largest text of any block of the town, refused by
// its length alone; and where a town is large enough for such a text, read in one pass, as a world
// file is (a reader that searched again from each entry would not finish).
TEST(ClipboardText, ATextLongerThanAnyBlockIsRefusedByLengthOrReadInOnePass) {
    // Each entry's x is i % 300 on row 4, so the 200,000 entries land on only 300 distinct
    // squares.
    std::string text = "{\"rows\": 320, \"cols\": 320, \"tiles\": [";
    constexpr int Entries = 200'000;
    // Room for the longest entry, "{"x":299,"y":4,"type":1},", with its terminator. snprintf
    // returns the length without the terminator.
    char entry[48];
    for (int i = 0; i < Entries; ++i) {
        const int length = std::snprintf(entry, sizeof entry, "{\"x\":%d,\"y\":4,\"type\":1},", i % 300);
        text.append(entry, static_cast<std::size_t>(length));
    }
    text += "{\"x\":0, \"y\": 4, \"type\": 1}]}";
    // Longer than any save of a 45 x 80 town, so that town refuses the text by its length alone.
    ASSERT_GT(text.size(), maxWorldFileBytes(45, 80));
    EXPECT_FALSE(blockFromText(text, 45, 80).has_value());
    // Within a 320 x 320 town's bound, so the same text must be read whole.
    ASSERT_LE(text.size(), maxWorldFileBytes(320, 320));
    const std::optional<TownBlock> block = blockFromText(text, 320, 320);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->town.rows(), 320);
    int paths = 0;
    for (const Cell& cell : block->town.grid()) paths += cell.type == TileType::Path;
    // Entries repeat the same squares, so x from 0 to 299 gives exactly 300 paths, all of them on
    // row 4.
    EXPECT_EQ(paths, 300) << "every entry lands on row 4";
}

TEST(ClipboardText, ABlockIsReadAsAWorldFileOfItsSizeNoLargerThanTheTown) {
    struct Case {
        const char* name;
        std::string text;
        int32_t rows;
        int32_t cols;
    };
    // The town is 45 x 80 in every case, so a block's size is held to at most 45 rows and 80
    // columns. A block of 2,000,000,000 by 2,000,000,000 therefore reads as 45 x 80, which still
    // holds the entry at x 79.
    const Case cases[] = {
        {"as a copy writes it", "{\n  \"rows\": 2,\n  \"cols\": 3,\n  \"tiles\": [\n    {\"x\": 2, \"y\": 1, \"type\": 1, \"rotation\": 0}\n  ],\n  \"buildings\": [\n  ]\n}\n", 2, 3},
        {"a size beyond the town's is held to it", "{\"rows\": 2000000000, \"cols\": 2000000000, \"tiles\": [{\"x\": 79, \"y\": 0, \"type\": 1}]}", 45, 80},
        {"white space around, buildings only", " \n{\"rows\": 3, \"cols\": 3, \"buildings\": [{\"x\": 0, \"y\": 0, \"type\": 2}]}\r\n", 3, 3},
        {"a 2 x 2 block padded to 3 MB, within the town's bound",
         "{\"rows\": 2, \"cols\": 2, \"tiles\": [" + std::string(std::size_t{3} << 20, ' ') +
             "{\"x\": 1, \"y\": 1, \"type\": 1}]}",
         2, 2},
        {"reformatted by a JSON tool, every member on a line",
         "{\n    \"rows\": 2,\n    \"cols\": 3,\n    \"tiles\": [\n        {\n            \"x\": 2,\n            \"y\": 1,\n"
         "            \"type\": 1,\n            \"rotation\": 0\n        }\n    ],\n    \"buildings\": []\n}\n", 2, 3},
        {"sorted keys, a space before each colon",
         "{\"buildings\" : [], \"cols\" : 3, \"rows\" : 2, \"tiles\" : [{\"rotation\" : 0, \"type\" : 1, \"x\" : 2, \"y\" : 1}]}", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<TownBlock> block = blockFromText(c.text, 45, 80);
        ASSERT_TRUE(block.has_value());
        EXPECT_EQ(block->town.rows(), c.rows);
        EXPECT_EQ(block->town.cols(), c.cols);
        // The same text loaded as a world file of the expected size must give the same save text
        // as the block.
        World read(c.rows, c.cols);
        ASSERT_TRUE(loadWorldFromText(read, c.text));
        EXPECT_EQ(worldFileText(block->town), worldFileText(read));
    }
}

TEST_F(LayoutTools, LeftAltAndAClickPickWhatStandsOnTheSquare) {
    world().placeBuilding(BuildingType::PizzaShop, 0, 0);
    // The pizza shop anchored at (0, 0) covers (1, 1), so the path there lies under it and the
    // pick takes the building.
    world().placeTile(1, 1, TileType::Path, 0.0f);  // under the pizza shop
    world().placeTile(5, 5, TileType::Road, 0.0f);
    world().placeTile(8, 1, TileType::Track, 270.0f);
    world().placeTile(3, 7, TileType::TrackCorner, 90.0f);
    world().placeTile(10, 10, TileType::Path, 0.0f);
    // setCellRaw puts down squares without the usual placement: a track at 45 degrees and a kind
    // 7. The building kind 9 at (12, 0) is not one of the shown building types.
    world().setCellRaw(12, 10, TileType::Track, 45.0f);
    world().setCellRaw(14, 10, TileType{7}, 0.0f);
    world().placeBuilding(BuildingType{9}, 12, 0);
    const std::string before = worldFileText(world());
    struct Case {
        const char* name;
        int keyBefore;
        GridPoint square;
        Tool picked;
    };
    // Each case first chooses a tool other than the one it expects, so a pick that changes nothing
    // shows, except where nothing should change. The road at (5, 5) covers (6, 6), and the corner
    // at (3, 7) covers (3, 7) to (5, 9).
    const Case cases[] = {
        {"a building over a path", 2, {1, 1}, BuildingType::PizzaShop},
        {"any square of a road", 7, {6, 6}, GroundTool{TileType::Road, 0}},
        {"track turned three times", 3, {8, 1}, GroundTool{TileType::Track, 270}},
        {"the last square of a turned track corner", 2, {5, 9}, GroundTool{TileType::TrackCorner, 90}},
        {"a path", 5, {10, 10}, GroundTool{TileType::Path, 0}},
        {"an empty square picks Empty", 6, {9, 4}, GroundTool{TileType::Empty, 0}},
        {"track at an angle no turn makes", 2, {12, 10}, GroundTool{TileType::Track, 0}},
        {"a kind no key chooses leaves the tool", 4, {14, 10}, GroundTool{TileType::Track, 0}},
        {"a building of a kind no key chooses: the ground under it", 6, {12, 0}, GroundTool{TileType::Empty, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshEditor();
        tool(c.keyBefore);
        // The press with Left Alt is on the square. The hold and release are on the square to its
        // right, and they must neither pick again nor change the town.
        drag(Button::Left, Alt, {c.square, {c.square.col + 1, c.square.row}});
        EXPECT_EQ(driver.editor.tool, c.picked);
        EXPECT_EQ(worldFileText(world()), before) << "nothing in the town changes, not even by the hold";
        EXPECT_EQ(history().undoSteps(), 0u);
    }
}
}  // namespace
