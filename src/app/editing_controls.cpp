#include "app/editing_controls.h"

#include <cmath>

#include "app/frame_input.h"
#include "app/toybox.h"
#include "persistence/world_file.h"
#include "world/world.h"

namespace {
void showStatus(EditorState& state, const char* text) {
    state.statusText = text;
    state.statusTimer = StatusMessageSeconds;
    state.statusJustSet = true;
}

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
}  // namespace

void countDownStatus(EditorState& state, float dt) {
    if (state.statusJustSet) {
        state.statusJustSet = false;
        return;
    }
    if (state.statusTimer <= 0.0f) return;
    state.statusTimer -= dt;
    if (state.statusTimer <= 0.0f) state.statusText.clear();
}

bool handleSaveAndLoad(EditorState& state, World& world, const FrameInput& input, const std::string& worldFilePath) {
    if (input.leftControlDown && input.sPressed)
        showStatus(state, saveWorld(world, worldFilePath) ? "World saved!" : "Failed to save!");
    if (!(input.leftControlDown && input.lPressed)) return false;
    if (loadWorld(world, worldFilePath)) {
        showStatus(state, "World loaded!");
        world.rebuildPathNetwork();
    } else {
        showStatus(state, "Failed to load!");
    }
    return true;
}

void handleToolKeys(EditorState& state, const FrameInput& input) {
    // In key order, so that of several keys going down together the later one wins.
    for (int digit = 1; digit <= 5; ++digit)
        if (input.digitPressed[digit]) chooseTile(state, digit - 1);
    if (input.digitPressed[6]) chooseBuilding(state, BuildingType::RedHouse);
    if (input.digitPressed[7]) chooseBuilding(state, BuildingType::House);
    if (input.digitPressed[8]) chooseBuilding(state, BuildingType::PizzaShop);
    if (input.f1Pressed) state.showDebug = !state.showDebug;
}

bool handleMouseEdits(EditorState& state, World& world, const FrameInput& input, const HoverSquare& hover,
                      bool overToybox, const Toybox& toybox) {
    const bool trackTool = isTrackTool(state);
    bool networkDirty = false;
    bool edited = false;

    if (input.leftPressed && hover.inGrid && !toybox.dragging && !overToybox) {
        edited = true;
        if (state.buildingMode) {
            world.placeBuilding(state.selectedBuilding, hover.col, hover.row);
        } else {
            world.placeTile(hover.col, hover.row, state.selectedTile, state.placementRotation);
            networkDirty = true;
        }
    }
    // Painting: single-square tiles only, and never from a press that began on the toy box.
    if (input.leftDown && !input.leftPressed && hover.inGrid && !state.buildingMode &&
        tileFootprint(state.selectedTile) == 1 && !trackTool && !toybox.dragging && !toybox.pressed) {
        world.placeTile(hover.col, hover.row, state.selectedTile, state.placementRotation);
        networkDirty = true;
    }
    if (input.rightPressed) {
        if (!state.buildingMode && trackTool) {
            state.placementRotation = std::fmod(state.placementRotation + 90.0f, 360.0f);
        } else if (hover.inGrid) {
            edited = true;
            if (state.buildingMode) {
                world.removeBuildingAt(hover.col, hover.row);
            } else {
                world.placeTile(hover.col, hover.row, TileType::Empty, 0.0f);
                networkDirty = true;
            }
        }
    }
    if (input.rightDown && !input.rightPressed && hover.inGrid && !state.buildingMode && !trackTool) {
        world.placeTile(hover.col, hover.row, TileType::Empty, 0.0f);
        world.rebuildPathNetwork();
        edited = true;
    } else if (networkDirty) {
        world.rebuildPathNetwork();
    }
    return edited || networkDirty;
}
