#include "app/editing_controls.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/edit_history.h"
#include "app/frame_input.h"
#include "app/stroke_line.h"
#include "app/toybox.h"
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
    if (input.pPressed) state.playing = !state.playing;
}

void handleMouseEdits(EditorState& state, World& world, EditHistory& history, const FrameInput& input,
                      const HoverSquare& hover, bool overToybox, const Toybox& toybox) {
    const bool buttonHeld = input.leftDown || input.rightDown;
    if (!buttonHeld) {
        closeGesture(world, history);
        state.heldButtonsIgnored = false;
        return;
    }
    if (state.heldButtonsIgnored) return;
    if (!world.changeOpen()) {
        world.beginChange();
        state.strokeSquare = {hover.col, hover.row};
    }
    const GridPoint previous = state.strokeSquare;
    state.strokeSquare = {hover.col, hover.row};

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
