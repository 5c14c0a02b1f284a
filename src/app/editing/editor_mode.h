#pragma once

#include <optional>
#include <string>
#include <variant>

#include "app/editing/layout_tools.h"
#include "app/files/file_dialog.h"
#include "app/files/file_prompt.h"
#include "view/view.h"

// What the mouse and keys are doing: one state at a time, changed only by nextMode's transitions
// (applied by changeMode, editing_controls.h). The key sheet and the path network are shown over any
// of them and take no keys but their own.
namespace modes {
// Nothing under way: a press or a key starts what it starts.
struct Idle {};
// A gesture of the held buttons: placing, painting, erasing, turning track; every square on the line
// from the one under the cursor in the last frame to the one under it now is painted.
struct Editing {
    GridPoint lastSquare;
};
// Left Shift and a drag from the square pressed: laid down (or, with erases, erased) at the release.
struct Rectangle {
    GridPoint from;
    bool erases = false;  // the right button's
};
// Left Control and a drag: the selection follows the cursor.
struct Selecting {
    GridPoint from;
};
// The buttons did all they do (a pick, a cancel, an undo in the middle of a gesture): nothing until
// both are released.
struct Resting {};
// A block follows the cursor: each left press places it; the right button or Escape puts it away.
struct HoldingBlock {
    TownBlock block;
};
// A file is asked for, by the editor's prompt or the desktop's dialog program; the other keys and the
// buttons do nothing meanwhile. A block in hand waits until the answer.
struct Asking {
    FileQuestion question = FileQuestion::Open;
    std::optional<FilePrompt> prompt;  // the editor's own prompt; none while the dialog runs
    DialogProcess dialog;
    std::string replacing;             // the file a Replace question is about
    std::optional<TownBlock> heldBlock;
};
}  // namespace modes

using Mode = std::variant<modes::Idle, modes::Editing, modes::Rectangle, modes::Selecting, modes::Resting,
                          modes::HoldingBlock, modes::Asking>;

// The kinds of Mode, in the variant's order.
enum class ModeKind { Idle, Editing, Rectangle, Selecting, Resting, HoldingBlock, Asking };
inline ModeKind kindOf(const Mode& mode) { return static_cast<ModeKind>(mode.index()); }

// What happens to the mode.
enum class ModeEvent {
    Press,             // a button goes down with no modifier that starts anything else
    ShiftPress,        // Left Shift and the left button, or the right button alone, on the grid
    ControlPress,      // Left Control and the left button, on the grid
    AltPress,          // Left Alt and the left button, on the grid: the tool is picked
    PressRefused,      // a modifier's press off the grid or on the toy box; any press on the window's border
    OtherButton,       // the other button goes down during a rectangle
    RightPress,        // the right button, with a block in hand
    Release,           // both buttons are up
    Interrupt,         // undo, redo, a cut or an erased selection while a button is held
    TakeBlock,         // the clipboard read for Left Control and V found a block
    Ask,               // Left Control and O, or Left Control, Shift and S
    AskingEnded,       // the file asked for was answered, or the asking was called off
    AskingEndedWithBlock,  // the same, with a block in hand before the asking: it is in hand again
    EscapeDropsBlock,  // Escape with a block in hand
    EscapeDropsSelection,  // Escape while the selection is dragged
};

// The mode an event leads to from a mode of a kind; the same kind when the event changes nothing there.
ModeKind nextMode(ModeKind from, ModeEvent event);

// The block in hand, if any, also while a file is asked for.
const TownBlock* blockInHand(const Mode& mode);
