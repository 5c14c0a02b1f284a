// What the mouse and keys are doing: the table of the mode's transitions, and the same transitions
// made by real frames of the editor.
#include "app/editing/editor_mode.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/editing/editing_controls.h"
#include "editor_driver.h"
#include "support/temp_folder.h"

namespace {
using K = ModeKind;
using E = ModeEvent;

// Indexes the list by ModeKind's underlying value, so the names must stay in the enum's
// declaration order. It lets a failure print readable names.
const char* name(K kind) {
    static const char* const names[] = {"Idle", "Editing", "Rectangle", "Selecting", "Resting", "HoldingBlock", "Asking"};
    return names[static_cast<int>(kind)];
}

// Checks all 7 × 15 = 105 pairs of mode and event against nextMode.
TEST(EditorMode, EveryTransitionOfTheTable) {
    const std::vector<K> kinds{K::Idle, K::Editing, K::Rectangle, K::Selecting, K::Resting, K::HoldingBlock, K::Asking};
    const std::vector<E> events{E::Press,       E::ShiftPress, E::ControlPress, E::AltPress,   E::PressRefused,
                                E::OtherButton, E::RightPress, E::Release,      E::Interrupt,  E::TakeBlock,
                                E::Ask,         E::AskingEnded, E::AskingEndedWithBlock, E::EscapeDropsBlock,
                                E::EscapeDropsSelection};
    // The events that change each mode, and where they lead; every other event leaves it as it is.
    const std::map<K, std::vector<std::pair<E, K>>> changes{
        {K::Idle,
         {{E::Press, K::Editing},
          {E::ShiftPress, K::Rectangle},
          {E::ControlPress, K::Selecting},
          {E::AltPress, K::Resting},
          {E::PressRefused, K::Resting},
          {E::TakeBlock, K::HoldingBlock},
          {E::Ask, K::Asking}}},
        {K::Editing, {{E::Release, K::Idle}, {E::Interrupt, K::Resting}, {E::TakeBlock, K::HoldingBlock}, {E::Ask, K::Asking}}},
        {K::Rectangle,
         {{E::Release, K::Idle},
          {E::OtherButton, K::Resting},
          {E::Interrupt, K::Resting},
          {E::TakeBlock, K::HoldingBlock},
          {E::Ask, K::Asking}}},
        {K::Selecting,
         {{E::Release, K::Idle},
          {E::Interrupt, K::Resting},
          {E::EscapeDropsSelection, K::Resting},
          {E::TakeBlock, K::HoldingBlock},
          {E::Ask, K::Asking}}},
        {K::Resting, {{E::Release, K::Idle}, {E::TakeBlock, K::HoldingBlock}, {E::Ask, K::Asking}}},
        {K::HoldingBlock,
         {{E::RightPress, K::Resting}, {E::EscapeDropsBlock, K::Resting}, {E::TakeBlock, K::HoldingBlock}, {E::Ask, K::Asking}}},
        // While a file is asked for, nothing but the asking's end changes anything: no key or button
        // reaches the other modes.
        {K::Asking, {{E::AskingEnded, K::Resting}, {E::AskingEndedWithBlock, K::HoldingBlock}}},
    };
    for (const K from : kinds) {
        for (const E event : events) {
            K expected = from;
            // expected starts as the mode itself, and only an event listed for that mode replaces
            // it. Resting with RightPress stays Resting, while HoldingBlock with RightPress goes
            // to Resting. changes.at throws for a kind with no entry, so every kind needs a row.
            for (const auto& [changing, to] : changes.at(from))
                if (changing == event) expected = to;
            // Events print as their numbers, since there is no name list for them.
            EXPECT_EQ(nextMode(from, event), expected) << name(from) << " and event " << static_cast<int>(event);
        }
    }
}

// Real frames of the editor lead from mode to mode as the table says.
class ModeByFrames : public ::testing::Test {
protected:
    // Sets the chosen button's pressed and down flags on top of the held modifier keys, as the
    // first frame of a press arrives.
    static FrameInput pressed(Button button, FrameInput keys = {}) {
        (button == Button::Left ? keys.leftPressed : keys.rightPressed) = true;
        (button == Button::Left ? keys.leftDown : keys.rightDown) = true;
        return keys;
    }
    static FrameInput held(FrameInput keys = {}) {
        keys.leftDown = true;
        return keys;
    }
    // Sets one flag of FrameInput, named by a member pointer, on top of the held keys.
    static FrameInput key(bool FrameInput::*which, FrameInput keys = {}) {
        keys.*which = true;
        return keys;
    }

    // Declared before the driver, whose town files point into it.
    TempFolder folder;
    EditorDriver driver{World(12, 16), defaultTownFilesIn(folder / "saves")};
};

TEST_F(ModeByFrames, EachGestureAndKeyLeadsWhereTheTableSays) {
    // Gives the square at (2, 2), where cases select and pick, a tile.
    driver.world().placeTile(2, 2, TileType::Path, 0.0f);
    struct Frame {
        FrameInput input;
        GridPoint at;
        K mode;  // after the frame
    };
    const FrameInput shift = EditorDriver::leftShift();
    const FrameInput control = EditorDriver::leftControl();
    const FrameInput alt = EditorDriver::leftAlt();
    // The end frame of a Shift rectangle: Shift still held, the left button up and leftReleased
    // set.
    FrameInput releasedWithShift = shift;
    releasedWithShift.leftReleased = true;
    // Left held with Shift while the right button goes down: the other button, which cancels a
    // rectangle.
    FrameInput otherButton = held(shift);
    otherButton.rightPressed = otherButton.rightDown = true;
    FrameInput undoWhileHeld = held(control);
    undoWhileHeld.zPressed = true;
    FrameInput escapeWhileHeld = held(control);
    escapeWhileHeld.escapePressed = true;
    // The clipboard's answer to Left Control and V: no text, so the block copied last.
    FrameInput noText;
    // An answer with no text, so the paste takes the block copied last.
    noText.clipboard = ClipboardAnswer{};
    struct Case {
        const char* name;
        std::vector<Frame> frames;
    };
    // An empty input has no button down, and in every case such a frame brings the mode back to
    // Idle. "Escape puts a block away" ends at Idle rather than the table's Resting, on a frame
    // with no button down.
    const Case cases[] = {
        {"a plain press paints until the release",
         {{pressed(Button::Left), {4, 4}, K::Editing}, {held(), {6, 4}, K::Editing}, {{}, {6, 4}, K::Idle}}},
        {"Left Shift drags a rectangle, laid at the release",
         {{pressed(Button::Left, shift), {1, 1}, K::Rectangle}, {held(shift), {3, 3}, K::Rectangle},
          {releasedWithShift, {3, 3}, K::Idle}}},
        {"the other button cancels a rectangle",
         {{pressed(Button::Left, shift), {1, 1}, K::Rectangle}, {otherButton, {3, 3}, K::Resting},
          {{}, {3, 3}, K::Idle}}},
        {"a modifier's press off the grid starts nothing",
         {{pressed(Button::Left, shift), {-3, 4}, K::Resting}, {held(shift), {3, 3}, K::Resting}, {{}, {3, 3}, K::Idle}}},
        {"Left Control drags the selection; Escape drops it",
         {{pressed(Button::Left, control), {1, 1}, K::Selecting}, {escapeWhileHeld, {3, 3}, K::Resting},
          {{}, {3, 3}, K::Idle}}},
        {"Left Alt picks, then rests",
         {{pressed(Button::Left, alt), {2, 2}, K::Resting}, {held(alt), {5, 5}, K::Resting}, {{}, {5, 5}, K::Idle}}},
        {"an undo in the middle of a stroke rests the buttons",
         {{pressed(Button::Left), {4, 4}, K::Editing}, {undoWhileHeld, {5, 4}, K::Resting}, {held(), {6, 4}, K::Resting},
          {{}, {6, 4}, K::Idle}}},
        {"a block taken, placed by a press, put away by the right button",
         {{pressed(Button::Left, control), {2, 2}, K::Selecting}, {{}, {2, 2}, K::Idle},
          {key(&FrameInput::cPressed, control), {2, 2}, K::Idle}, {key(&FrameInput::vPressed, control), {2, 2}, K::Idle}, {noText, {2, 2}, K::HoldingBlock},
          {pressed(Button::Left), {8, 8}, K::HoldingBlock}, {{}, {8, 8}, K::HoldingBlock},
          {pressed(Button::Right), {8, 8}, K::Resting}, {{}, {8, 8}, K::Idle}}},
        {"Escape puts a block away",
         {{pressed(Button::Left, control), {2, 2}, K::Selecting}, {{}, {2, 2}, K::Idle},
          {key(&FrameInput::cPressed, control), {2, 2}, K::Idle}, {key(&FrameInput::vPressed, control), {2, 2}, K::Idle}, {noText, {2, 2}, K::HoldingBlock},
          {key(&FrameInput::escapePressed), {2, 2}, K::Idle}}},
        {"Left Control and O ask; Escape calls the asking off",
         {{key(&FrameInput::oPressed, control), {2, 2}, K::Asking}, {pressed(Button::Left), {5, 5}, K::Asking},
          {key(&FrameInput::escapePressed), {5, 5}, K::Idle}}},
        {"a block in hand waits while a file is asked for",
         {{pressed(Button::Left, control), {2, 2}, K::Selecting}, {{}, {2, 2}, K::Idle},
          {key(&FrameInput::cPressed, control), {2, 2}, K::Idle}, {key(&FrameInput::vPressed, control), {2, 2}, K::Idle}, {noText, {2, 2}, K::HoldingBlock},
          {key(&FrameInput::oPressed, control), {2, 2}, K::Asking},
          {key(&FrameInput::escapePressed), {2, 2}, K::HoldingBlock}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from Idle with no selection and no dialog tool. The World and any
        // blocks placed by earlier cases stay.
        driver.editor.mode = modes::Idle{};
        driver.editor.selection = {};
        driver.editor.dialogTool = {};
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& frame = c.frames[i];
            driver.frame(frame.input, frame.at.col, frame.at.row);
            // The names are compared as strings, so a failure prints both mode names.
            EXPECT_EQ(name(driver.mode()), std::string(name(frame.mode))) << "after frame " << i;
        }
    }
}

// routeEscape's order, tested by taking away one thing at a time: the prompt, then the recording,
// then a held block, then the selection, and Quit only when none of these is left.
TEST_F(ModeByFrames, EscapeGoesToThePromptThenTheRecordingThenTheBlockOrTheSelectionThenTheExit) {
    Editor& editor = driver.editor;
    const FrameInput escape = key(&FrameInput::escapePressed);
    modes::Asking asking;
    asking.prompt = makeFilePrompt(FileQuestion::Open, "town.json");
    editor.selection = {1, 1, 3, 3};
    editor.recording = RecordingUnderWay{"saves/town.gif", 0.5f};
    editor.mode = std::move(asking);
    EXPECT_EQ(routeEscape(editor, escape), EscapeRoute::ClosePrompt) << "the prompt first, whatever else is there";
    // An Asking mode with no prompt.
    editor.mode = modes::Asking{};
    EXPECT_EQ(routeEscape(editor, escape), EscapeRoute::None) << "a dialog program has the keys";
    editor.mode = modes::HoldingBlock{};
    EXPECT_EQ(routeEscape(editor, escape), EscapeRoute::CancelRecording) << "before the block and the selection";
    editor.recording.reset();
    EXPECT_EQ(routeEscape(editor, escape), EscapeRoute::DropBlock);
    editor.mode = modes::Selecting{};
    EXPECT_EQ(routeEscape(editor, escape), EscapeRoute::DropSelection);
    editor.mode = modes::Idle{};
    // A selection is still dropped from Idle, not only while Selecting.
    EXPECT_EQ(routeEscape(editor, escape), EscapeRoute::DropSelection);
    editor.selection = {};
    EXPECT_EQ(routeEscape(editor, escape), EscapeRoute::Quit);
    // A frame without Escape routes nowhere, whatever the state.
    EXPECT_EQ(routeEscape(editor, FrameInput{}), EscapeRoute::None);
}
}  // namespace
