#include "app/editing/editing_controls.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "app/files/edit_history.h"
#include "app/shell/frame_input.h"
#include "app/editing/stroke_line.h"
#include "app/hud/toybox.h"
#include "persistence/world_file.h"
#include "world/world.h"

namespace {
void chooseTile(EditorState& state, int index) {
    state.selectedTileIndex = index;
    state.selectedTile = state.tilePalette[index];
    state.placementRotation = 0.0f;
    state.buildingMode = false;
}

void chooseBuilding(EditorState& state, BuildingType type) {
    state.selectedBuilding = type;
    state.buildingMode = true;
}

// Ends the gesture of the buttons, if one is open; what it changed joins the history.
void closeGesture(World& world, EditHistory& history) {
    if (world.changeOpen()) history.add(world.endChange());
}

// Reads a town file into the World as one change; true when it was read.
bool loadAsOneChange(World& world, EditHistory& history, const std::string& path) {
    closeGesture(world, history);
    world.beginChange();
    const bool loaded = loadWorld(world, path);
    history.add(world.endChange());
    return loaded;
}

// Erases what the selection holds, as one change of its own.
void eraseSelection(EditorState& state, World& world, EditHistory& history) {
    if (world.changeOpen()) {
        closeGesture(world, history);
        state.heldButtonsIgnored = true;
    }
    const SquareBox& box = state.selection;
    world.beginChange();
    world.eraseBlock(box.left, box.top, box.width(), box.height());
    history.add(world.endChange());
}

bool covers(const Building& building, int32_t col, int32_t row) {
    return building.x <= col && int64_t{col} < int64_t{building.x} + building.width && building.y <= row &&
           int64_t{row} < int64_t{building.y} + building.height;
}

// The tool becomes what stands on the square: a building of a kind that a key chooses, else the ground
// piece's kind, as its key chooses it, turned as the piece is when a turn can make that. A kind no
// key chooses leaves the tool as it is.
void pickTool(EditorState& state, const World& world, int32_t col, int32_t row) {
    for (const Building& building : world.buildings()) {
        if (!covers(building, col, row)) continue;
        for (int key = 6; key <= 8; ++key) {
            if (buildingForKey(key) != building.type) continue;
            chooseBuilding(state, building.type);
            return;
        }
    }
    const Cell square = world.cellAt(col, row);
    for (int index = 0; index < static_cast<int>(state.tilePalette.size()); ++index) {
        if (state.tilePalette[index] != square.type) continue;
        chooseTile(state, index);
        for (const float quarter : {0.0f, 90.0f, 180.0f, 270.0f})
            if (square.rotation == quarter) state.placementRotation = quarter;
        return;
    }
}

// Settles what a gesture that begins in this frame does, and does what it does at its press.
ButtonGesture beginGesture(EditorState& state, World& world, const FrameInput& input, const HoverSquare& hover,
                     bool overToybox, const Toybox& toybox) {
    const GridPoint square{hover.col, hover.row};
    const bool leftStarts = input.leftPressed && hover.inGrid && !toybox.dragging && !overToybox;
    if (state.blockInHand) return ButtonGesture::Paste;
    if (input.leftPressed && (input.leftShiftDown || input.leftControlDown || input.leftAltDown)) {
        if (!leftStarts) return ButtonGesture::Spent;
        state.gestureSquare = square;
        if (input.leftShiftDown) {
            state.rectangleErases = false;
            return ButtonGesture::Rectangle;
        }
        if (input.leftControlDown) {
            state.selection = boxBetween(square, square);
            return ButtonGesture::Select;
        }
        pickTool(state, world, hover.col, hover.row);
        return ButtonGesture::Spent;
    }
    if (input.rightPressed && !input.leftDown && input.leftShiftDown) {
        if (!hover.inGrid || overToybox) return ButtonGesture::Spent;
        state.gestureSquare = square;
        state.rectangleErases = true;
        return ButtonGesture::Rectangle;
    }
    if (input.leftPressed && !overToybox && !toybox.dragging && !state.selection.contains(hover.col, hover.row))
        state.selection = {};
    return ButtonGesture::Edit;
}

// Puts the piece of the tool, or nothing, on every square of the line from the square under the cursor
// in the gesture's previous frame to the one under it now, as if the cursor had passed over each; that
// previous square had its turn then.
void paintLine(World& world, GridPoint previous, const HoverSquare& hover, TileType type, float rotation) {
    const GridPoint now{hover.col, hover.row};
    std::vector<GridPoint> squares;
    forEachSquareOnLine(previous, now, [&](GridPoint square) {
        if (square == previous && !(previous == now)) return;
        if (world.inGrid(square.col, square.row)) squares.push_back(square);
    });
    world.placeTiles(squares, type, rotation);
}
}  // namespace

void showStatus(EditorState& state, const char* text, float seconds) {
    state.statusText = text;
    state.statusTimer = seconds;
    state.statusJustSet = true;
    ++state.statusSerial;
}

void countDownStatus(EditorState& state, float dt) {
    if (state.statusJustSet) {
        state.statusJustSet = false;
        return;
    }
    if (state.statusTimer <= 0.0f) return;
    state.statusTimer -= std::min(dt, LongestCountedFrameSeconds);
    if (state.statusTimer <= 0.0f) state.statusText.clear();
}

void handleSaveAndLoad(EditorState& state, World& world, EditHistory& history, UnsavedChanges& unsaved,
                       const FrameInput& input, const TownFiles& files) {
    if (!input.leftControlDown) return;
    if (input.sPressed) {
        const bool saved = saveWorld(world, files.world);
        if (saved) unsaved.markSaved(world);
        showStatus(state, saved ? "World saved!" : "Failed to save!");
    }
    if (input.lPressed) {
        const bool loaded = loadAsOneChange(world, history, files.world);
        if (loaded) unsaved.markSaved(world);
        showStatus(state, loaded ? "World loaded!" : "Failed to load!");
    }
    // A restored town is not the one on disk: it still counts as differing from the last save.
    if (input.rPressed)
        showStatus(state, loadAsOneChange(world, history, files.unsaved) ? "Unsaved town restored!" : "Failed to restore!");
}

void handleUndoAndRedo(EditorState& state, World& world, EditHistory& history, const FrameInput& input) {
    if (!input.leftControlDown) return;
    const bool undo = input.zPressed && !input.shiftDown;
    const bool redo = input.yPressed || (input.zPressed && input.shiftDown);
    if (!undo && !redo) return;
    if (world.changeOpen()) {
        closeGesture(world, history);
        state.heldButtonsIgnored = true;
    }
    if (undo && !history.undo(world)) showStatus(state, "Nothing to undo");
    if (redo && !history.redo(world)) showStatus(state, "Nothing to redo");
}

void handleToolKeys(EditorState& state, const FrameInput& input) {
    // In key order, so that of several keys going down together the later one wins.
    for (int digit = 1; digit <= 5; ++digit)
        if (input.digitPressed[digit]) chooseTile(state, digit - 1);
    for (int digit = 6; digit <= 8; ++digit)
        if (input.digitPressed[digit]) chooseBuilding(state, buildingForKey(digit));
    if (input.f1Pressed) state.showDebug = !state.showDebug;
    if (input.f2Pressed) state.showKeySheet = !state.showKeySheet;
    if (input.pPressed) state.playing = !state.playing;
}

bool handleEscape(EditorState& state, const FrameInput& input) {
    if (!input.escapePressed) return false;
    const bool taken = !state.selection.isEmpty() || state.blockInHand.has_value();
    state.selection = {};
    state.blockInHand.reset();
    // A selection being dragged stops with it.
    if (state.gesture == ButtonGesture::Select) state.gesture = ButtonGesture::Spent;
    return taken;
}

void handleLayoutKeys(EditorState& state, World& world, EditHistory& history, const FrameInput& input) {
    const bool copy = input.leftControlDown && (input.cPressed || input.xPressed);
    bool erase = input.deletePressed || input.backspacePressed;
    if (copy) {
        const SquareBox& box = state.selection;
        TownBlock block{box.isEmpty() ? World(0, 0) : world.copyBlock(box.left, box.top, box.width(), box.height())};
        if (block.empty()) {
            showStatus(state, "Nothing to copy");
        } else {
            state.clipboardOut = blockText(block);
            state.copiedBlock = std::move(block);
            erase |= input.xPressed;
            showStatus(state, input.xPressed ? "Cut!" : "Copied!");
        }
    }
    if (erase && !state.selection.isEmpty()) eraseSelection(state, world, history);
    if (input.leftControlDown && input.vPressed) {
        std::optional<TownBlock> block = input.clipboardText.empty()
                                             ? state.copiedBlock
                                             : blockFromText(input.clipboardText, world.rows(), world.cols());
        if (block)
            state.blockInHand = std::move(block);
        else
            showStatus(state, "Nothing to paste");
    }
}

RectangleTool rectangleToolOf(const EditorState& state) {
    RectangleTool tool;
    // As the hover preview: building mode without a building chosen lays tiles.
    tool.buildings = state.buildingMode && state.selectedBuilding != BuildingType::None;
    tool.erases = state.rectangleErases || (!tool.buildings && state.selectedTile == TileType::Empty);
    tool.tile = state.selectedTile;
    tool.rotation = state.placementRotation;
    tool.building = state.selectedBuilding;
    return tool;
}

void handleMouseEdits(EditorState& state, World& world, EditHistory& history, const FrameInput& input,
                      const HoverSquare& hover, bool overToybox, const Toybox& toybox) {
    const bool buttonHeld = input.leftDown || input.rightDown;
    const GridPoint square{hover.col, hover.row};
    if (!buttonHeld) {
        if (state.gesture == ButtonGesture::Rectangle && !state.heldButtonsIgnored) {
            const RectangleTool tool = rectangleToolOf(state);
            applyRectangle(world, tool, planRectangle(world, tool, state.gestureSquare, square));
        }
        closeGesture(world, history);
        state.heldButtonsIgnored = false;
        state.gesture = ButtonGesture::Edit;
        return;
    }
    if (state.heldButtonsIgnored) return;
    if (!world.changeOpen()) {
        world.beginChange();
        state.strokeSquare = square;
        // A gesture goes on as it began when a load reopens its change.
        if (state.gesture == ButtonGesture::Edit)
            state.gesture = beginGesture(state, world, input, hover, overToybox, toybox);
    }
    switch (state.gesture) {
    case ButtonGesture::Paste:
        if (input.rightPressed) {
            state.blockInHand.reset();
            state.gesture = ButtonGesture::Spent;
        } else if (state.blockInHand && input.leftPressed && hover.inGrid && !toybox.dragging && !overToybox) {
            world.pasteBlock(state.blockInHand->town, hover.col, hover.row);
            state.selection = {};
        }
        return;
    case ButtonGesture::Rectangle:
        // A press of the other button cancels it.
        if (state.rectangleErases ? input.leftPressed : input.rightPressed) state.gesture = ButtonGesture::Spent;
        return;
    case ButtonGesture::Select:
        state.selection = boxOnGrid(boxBetween(state.gestureSquare, square), world.rows(), world.cols());
        return;
    case ButtonGesture::Spent: return;
    case ButtonGesture::Edit: break;
    }
    const GridPoint previous = state.strokeSquare;
    state.strokeSquare = square;

    // Whatever both buttons do in this frame rebuilds the path network once.
    World::Batch batch(world);
    const bool trackTool = isTrackTool(state);
    if (input.leftPressed && hover.inGrid && !toybox.dragging && !overToybox) {
        if (state.buildingMode) {
            world.placeBuilding(state.selectedBuilding, hover.col, hover.row);
        } else {
            world.placeTile(hover.col, hover.row, state.selectedTile, state.placementRotation);
        }
    }
    // Painting: single-square tiles only, and never from a press that began on the toy box.
    if (input.leftDown && !input.leftPressed && !state.buildingMode && tileFootprint(state.selectedTile) == 1 &&
        !trackTool && !toybox.dragging && !toybox.pressed)
        paintLine(world, previous, hover, state.selectedTile, state.placementRotation);
    if (input.rightPressed) {
        if (!state.buildingMode && trackTool) {
            state.placementRotation = std::fmod(state.placementRotation + 90.0f, 360.0f);
        } else if (hover.inGrid) {
            if (state.buildingMode) {
                world.removeBuildingAt(hover.col, hover.row);
            } else {
                world.placeTile(hover.col, hover.row, TileType::Empty, 0.0f);
            }
        }
    }
    if (input.rightDown && !input.rightPressed && !state.buildingMode && !trackTool)
        paintLine(world, previous, hover, TileType::Empty, 0.0f);
}
