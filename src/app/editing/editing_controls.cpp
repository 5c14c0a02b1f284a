#include "app/editing/editing_controls.h"

#include <utility>
#include <vector>

#include "app/editing/file_messages.h"
#include "app/editing/stroke_line.h"
#include "world/world.h"

namespace {
bool covers(const Building& building, int32_t col, int32_t row) {
    return building.x <= col && int64_t{col} < int64_t{building.x} + building.width && building.y <= row &&
           int64_t{row} < int64_t{building.y} + building.height;
}

// The tool becomes what stands on the square: a building of a kind that a key chooses, else the ground
// piece's kind, as its key chooses it, turned as the piece is when a turn can make that. A kind no
// key chooses leaves the tool as it is.
void pickTool(Tool& tool, const World& world, int32_t col, int32_t row) {
    for (const Building& building : world.buildings()) {
        if (!covers(building, col, row)) continue;
        for (int key = 6; key <= 8; ++key) {
            if (buildingForKey(key) != building.type) continue;
            tool = building.type;
            return;
        }
    }
    const Cell square = world.cellAt(col, row);
    for (const TileType kind : GroundPalette) {
        if (kind != square.type) continue;
        GroundTool picked{kind, 0.0f};
        for (const float quarter : {0.0f, 90.0f, 180.0f, 270.0f})
            if (square.rotation == quarter) picked.rotation = quarter;
        tool = picked;
        return;
    }
}

// A change still open (a gesture of the held buttons) is closed before an undo, a cut or an erase,
// and the buttons then rest until released.
void interruptGesture(Editor& editor) {
    if (!editor.town.changeOpen()) return;
    changeMode(editor, ModeEvent::Interrupt);
    editor.town.closeChange();
}

// Erases what the selection holds, as one change of its own.
void eraseSelection(Editor& editor) {
    interruptGesture(editor);
    const SquareBox& box = editor.selection;
    editor.town.openChange();
    editor.town.world().eraseBlock(box.left, box.top, box.width(), box.height());
    editor.town.closeChange();
}

// Settles what a gesture that begins in this frame does, and does what it does at its press.
void beginGesture(Editor& editor, const FrameInput& input) {
    const HoverSquare& hover = editor.hover;
    const bool overToybox = editor.toyboxShown.overToybox;
    const GridPoint square{hover.col, hover.row};
    if (input.leftPressed && (input.leftShiftDown || input.leftControlDown || input.leftAltDown)) {
        const bool onGrid = hover.inGrid && !editor.toybox.dragging && !overToybox;
        if (!onGrid) return changeMode(editor, ModeEvent::PressRefused);
        if (input.leftShiftDown) return changeMode(editor, ModeEvent::ShiftPress, modes::Rectangle{square, false});
        if (input.leftControlDown) {
            editor.selection = boxBetween(square, square);
            return changeMode(editor, ModeEvent::ControlPress, modes::Selecting{square});
        }
        pickTool(editor.tool, editor.town.world(), hover.col, hover.row);
        return changeMode(editor, ModeEvent::AltPress);
    }
    if (input.rightPressed && !input.leftDown && input.leftShiftDown) {
        if (!hover.inGrid || overToybox) return changeMode(editor, ModeEvent::PressRefused);
        return changeMode(editor, ModeEvent::ShiftPress, modes::Rectangle{square, true});
    }
    if (input.leftPressed && !overToybox && !editor.toybox.dragging && !editor.selection.contains(hover.col, hover.row))
        editor.selection = {};
    changeMode(editor, ModeEvent::Press, modes::Editing{square});
}

// Puts the piece of the tool, or nothing, on every square of the line from the square under the cursor
// in the gesture's previous frame to the one under it now, as if the cursor had passed over each; that
// previous square had its turn then.
void paintLine(World& world, GridPoint previous, GridPoint now, const GroundTool& piece) {
    std::vector<GridPoint> squares;
    forEachSquareOnLine(previous, now, [&](GridPoint square) {
        if (square == previous && !(previous == now)) return;
        if (world.inGrid(square.col, square.row)) squares.push_back(square);
    });
    world.placeTiles(squares, piece.tile, piece.rotation);
}

// One frame of a gesture that places, paints, erases or turns track.
void editWithButtons(Editor& editor, const FrameInput& input) {
    modes::Editing& gesture = std::get<modes::Editing>(editor.mode);
    const HoverSquare& hover = editor.hover;
    const GridPoint square{hover.col, hover.row};
    const GridPoint previous = gesture.lastSquare;
    gesture.lastSquare = square;

    World& world = editor.town.world();
    // Whatever both buttons do in this frame rebuilds the path network once.
    World::Batch batch(world);
    const Toybox& toybox = editor.toybox;
    const GroundTool* ground = groundTool(editor.tool);
    const bool trackTool = isTrackTool(editor.tool);
    if (input.leftPressed && hover.inGrid && !toybox.dragging && !editor.toyboxShown.overToybox) {
        if (ground != nullptr)
            world.placeTile(hover.col, hover.row, ground->tile, ground->rotation);
        else
            world.placeBuilding(buildingOf(editor.tool), hover.col, hover.row);
    }
    // Painting: single-square pieces only, and never from a press that began on the toy box.
    if (input.leftDown && !input.leftPressed && ground != nullptr && tileFootprint(ground->tile) == 1 && !trackTool &&
        !toybox.dragging && !toybox.pressed)
        paintLine(world, previous, square, *ground);
    if (input.rightPressed) {
        if (trackTool) {
            turnTool(editor.tool);
        } else if (hover.inGrid) {
            if (ground != nullptr)
                world.placeTile(hover.col, hover.row, TileType::Empty, 0.0f);
            else
                world.removeBuildingAt(hover.col, hover.row);
        }
    }
    if (input.rightDown && !input.rightPressed && ground != nullptr && !trackTool)
        paintLine(world, previous, square, GroundTool{TileType::Empty, 0.0f});
}

bool isGesture(ModeKind kind) {
    return kind == ModeKind::Editing || kind == ModeKind::Rectangle || kind == ModeKind::Selecting ||
           kind == ModeKind::HoldingBlock;
}
}  // namespace

EscapeRoute routeEscape(const Editor& editor, const FrameInput& input) {
    if (!input.escapePressed) return EscapeRoute::None;
    if (const auto* asking = std::get_if<modes::Asking>(&editor.mode))
        return asking->prompt ? EscapeRoute::ClosePrompt : EscapeRoute::None;
    if (editor.recording) return EscapeRoute::CancelRecording;
    if (kindOf(editor.mode) == ModeKind::HoldingBlock) return EscapeRoute::DropBlock;
    if (!editor.selection.isEmpty()) return EscapeRoute::DropSelection;
    return EscapeRoute::Quit;
}

void changeMode(Editor& editor, ModeEvent event, Mode next) {
    const ModeKind from = kindOf(editor.mode);
    const ModeKind to = nextMode(from, event);
    // Only a new block replaces the one in hand without a change of mode.
    if (to == from && event != ModeEvent::TakeBlock) return;
    if (to != from && isGesture(from)) {
        // A rectangle is laid down at its release only: cancelled or interrupted, it is dropped.
        if (const auto* rectangle = std::get_if<modes::Rectangle>(&editor.mode); rectangle && event == ModeEvent::Release) {
            const RectangleTool tool = rectangleToolOf(editor.tool, rectangle->erases);
            World& world = editor.town.world();
            applyRectangle(world, tool, planRectangle(world, tool, rectangle->from, {editor.hover.col, editor.hover.row}));
        }
        editor.town.closeChange();
    }
    if (kindOf(next) == to) {
        editor.mode = std::move(next);
        return;
    }
    switch (to) {
    case ModeKind::Idle: editor.mode = modes::Idle{}; break;
    case ModeKind::Resting: editor.mode = modes::Resting{}; break;
    // The others come with their contents.
    case ModeKind::Editing:
    case ModeKind::Rectangle:
    case ModeKind::Selecting:
    case ModeKind::HoldingBlock:
    case ModeKind::Asking: break;
    }
}

void handleFileKeys(Editor& editor, const FrameInput& input) {
    if (!input.leftControlDown) return;
    TownDocument& town = editor.town;
    if (input.sPressed) showStatus(editor.status, saveNote(town.save(), town.files().world));
    if (input.lPressed)
        showStatus(editor.status, loadNote(town.load(), town.files().world, "World loaded!", "Failed to load!"));
    if (input.rPressed)
        showStatus(editor.status,
                   loadNote(town.restore(), town.files().unsaved, "Unsaved town restored!", "Failed to restore!"));
}

std::optional<PictureRequest> handlePictureKey(const Editor& editor, const FrameInput& input) {
    if (!input.leftControlDown || !input.ePressed) return std::nullopt;
    return PictureRequest{editor.town.files().picture, editor.showPathNetwork};
}

std::optional<PictureRequest> handleMapKey(const Editor& editor, const FrameInput& input) {
    if (!input.leftControlDown || !input.tPressed) return std::nullopt;
    return PictureRequest{editor.town.files().map, editor.showPathNetwork};
}

void handleUndoAndRedo(Editor& editor, const FrameInput& input) {
    if (!input.leftControlDown) return;
    const bool undo = input.zPressed && !input.shiftDown;
    const bool redo = input.yPressed || (input.zPressed && input.shiftDown);
    if (!undo && !redo) return;
    interruptGesture(editor);
    if (undo && !editor.town.undo()) showStatus(editor.status, StatusNote{"Nothing to undo", {}, StatusTone::Note});
    if (redo && !editor.town.redo()) showStatus(editor.status, StatusNote{"Nothing to redo", {}, StatusTone::Note});
}

void handleToolKeys(Editor& editor, const FrameInput& input) {
    // In key order, so that of several keys going down together the later one wins.
    for (int digit = 1; digit <= 5; ++digit)
        if (input.digitPressed[digit]) editor.tool = groundToolForKey(digit);
    for (int digit = 6; digit <= 8; ++digit)
        if (input.digitPressed[digit]) editor.tool = buildingForKey(digit);
    if (input.f1Pressed) editor.showPathNetwork = !editor.showPathNetwork;
    if (input.f2Pressed) editor.showKeySheet = !editor.showKeySheet;
    if (input.tabPressed) editor.showPanels = !editor.showPanels;
    if (input.pPressed) editor.playing = !editor.playing;
}

void handleEscape(Editor& editor, EscapeRoute route) {
    if (route == EscapeRoute::DropBlock) {
        editor.selection = {};
        changeMode(editor, ModeEvent::EscapeDropsBlock);
    } else if (route == EscapeRoute::DropSelection) {
        editor.selection = {};
        changeMode(editor, ModeEvent::EscapeDropsSelection);
    }
}

ClipboardRequests handleLayoutKeys(Editor& editor, const FrameInput& input) {
    ClipboardRequests clipboard;
    const bool copy = input.leftControlDown && (input.cPressed || input.xPressed);
    bool erase = input.deletePressed || input.backspacePressed;
    const World& world = editor.town.world();
    if (copy) {
        const SquareBox& box = editor.selection;
        TownBlock block{box.isEmpty() ? World(0, 0) : world.copyBlock(box.left, box.top, box.width(), box.height())};
        if (block.empty()) {
            showStatus(editor.status, StatusNote{"Nothing to copy", {}, StatusTone::Note});
        } else {
            clipboard.text = blockText(block);
            editor.copiedBlock = std::move(block);
            erase |= input.xPressed;
            showStatus(editor.status, input.xPressed ? "Cut!" : "Copied!");
        }
    }
    if (erase && !editor.selection.isEmpty()) eraseSelection(editor);
    // One read at a time: a second paste while the clipboard's holder takes its time would only
    // bring the same block.
    if (input.leftControlDown && input.vPressed && !editor.clipboardAsked) {
        editor.clipboardAsked = true;
        clipboard.read = true;
    }
    return clipboard;
}

void takeClipboardAnswer(Editor& editor, const std::optional<ClipboardAnswer>& answer) {
    if (!answer) return;
    editor.clipboardAsked = false;
    const World& world = editor.town.world();
    std::optional<TownBlock> block;
    switch (answer->kind) {
    case ClipboardAnswerKind::Text: block = blockFromText(answer->text, world.rows(), world.cols()); break;
    case ClipboardAnswerKind::NoText: block = editor.copiedBlock; break;
    case ClipboardAnswerKind::TooLarge:
        showStatus(editor.status, StatusNote{"Clipboard text too large to paste", {}, StatusTone::Failed});
        return;
    case ClipboardAnswerKind::Failed:
        // The clipboard may well hold text: the block copied earlier is not what the user copied last.
        showStatus(editor.status, StatusNote{"Nothing to paste",
                                             "The program holding the clipboard did not hand its text over",
                                             StatusTone::Failed});
        return;
    }
    if (!block) {
        showStatus(editor.status, StatusNote{"Nothing to paste", {}, StatusTone::Failed});
    } else if (auto* asking = std::get_if<modes::Asking>(&editor.mode)) {
        asking->heldBlock = std::move(*block);
    } else {
        changeMode(editor, ModeEvent::TakeBlock, modes::HoldingBlock{std::move(*block)});
    }
}

RectangleTool rectangleToolOf(const Tool& tool, bool erases) {
    RectangleTool rectangle;
    const GroundTool* ground = groundTool(tool);
    rectangle.buildings = ground == nullptr;
    rectangle.erases = erases || (ground != nullptr && ground->tile == TileType::Empty);
    if (ground != nullptr) {
        rectangle.tile = ground->tile;
        rectangle.rotation = ground->rotation;
    }
    rectangle.building = buildingOf(tool);
    return rectangle;
}

void handleMouseEdits(Editor& editor, const FrameInput& input) {
    const ModeKind kind = kindOf(editor.mode);
    if (kind == ModeKind::Asking) return;
    if (!input.leftDown && !input.rightDown) {
        changeMode(editor, ModeEvent::Release);
        // A block placed by a press stays in hand; its change ends with the press.
        editor.town.closeChange();
        return;
    }
    if (kind == ModeKind::Resting) return;
    if (!editor.town.changeOpen()) {
        editor.town.openChange();
        // A gesture goes on as it began when a load closed its change.
        if (auto* gesture = std::get_if<modes::Editing>(&editor.mode)) gesture->lastSquare = {editor.hover.col, editor.hover.row};
        if (kind == ModeKind::Idle) beginGesture(editor, input);
    }
    const HoverSquare& hover = editor.hover;
    switch (kindOf(editor.mode)) {
    case ModeKind::HoldingBlock: {
        auto& holding = std::get<modes::HoldingBlock>(editor.mode);
        if (input.rightPressed) {
            changeMode(editor, ModeEvent::RightPress);
        } else if (input.leftPressed && hover.inGrid && !editor.toybox.dragging && !editor.toyboxShown.overToybox) {
            editor.town.world().pasteBlock(holding.block.town, hover.col, hover.row);
            editor.selection = {};
        }
        return;
    }
    case ModeKind::Rectangle: {
        const auto& rectangle = std::get<modes::Rectangle>(editor.mode);
        // A press of the other button cancels it.
        if (rectangle.erases ? input.leftPressed : input.rightPressed) changeMode(editor, ModeEvent::OtherButton);
        return;
    }
    case ModeKind::Selecting: {
        const auto& selecting = std::get<modes::Selecting>(editor.mode);
        const World& world = editor.town.world();
        editor.selection = boxOnGrid(boxBetween(selecting.from, {hover.col, hover.row}), world.rows(), world.cols());
        return;
    }
    case ModeKind::Editing: editWithButtons(editor, input); return;
    case ModeKind::Idle:
    case ModeKind::Resting:
    case ModeKind::Asking: return;
    }
}
