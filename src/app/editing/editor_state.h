#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/editing/layout_tools.h"
#include "buildings/building.h"
#include "view/view.h"
#include "world/tile_type.h"

// What a gesture of the held buttons does, settled in the frame it begins.
enum class ButtonGesture {
    Edit,       // place, paint, erase, turn track
    Rectangle,  // Left Shift: a rectangle laid down or erased at the release
    Select,     // Left Control: the selection follows the cursor
    Paste,      // a block in hand: each left press places it, a right press drops it
    Spent,      // it did all it does at the press (a pick, a block dropped), or was cancelled
};

// What the user has chosen to do with the mouse, carried from frame to frame, and the status message.
struct EditorState {
    std::array<TileType, 5> tilePalette{TileType::Empty, TileType::Path, TileType::Road, TileType::Track,
                                        TileType::TrackCorner};
    int selectedTileIndex = 1;
    TileType selectedTile = TileType::Path;
    float placementRotation = 0.0f;  // degrees: 0, 90, 180 or 270
    bool buildingMode = false;       // the mouse places and removes buildings instead of tiles
    BuildingType selectedBuilding = BuildingType::None;
    bool showDebug = false;          // path network overlay
    bool playing = false;            // the town is alive: walkers, cars and trains move about
    std::string statusText;          // no message when empty
    float statusTimer = 0.0f;        // seconds left before the message is cleared
    // The message was set in the last frame. The next frame time is that frame's own length, however
    // long its save or load took, and is not counted against the message.
    bool statusJustSet = false;
    uint64_t statusSerial = 0;  // how many messages were set, for the trace
    // The serial of the message saying that the town could not be kept at Escape or the close
    // button; 0 when there was none. While it shows, asking again quits.
    uint64_t keepFailedSerial = 0;

    // The gesture of the held buttons.
    GridPoint strokeSquare;           // the square under the cursor in its last frame
    bool heldButtonsIgnored = false;  // an undo or redo ended it; the buttons act again once released
    ButtonGesture gesture = ButtonGesture::Edit;
    GridPoint gestureSquare;          // the square pressed, for a rectangle or a selection
    bool rectangleErases = false;     // the rectangle is the right button's

    // The layout tools.
    SquareBox selection;              // none when empty; stays after the release until dropped
    std::optional<TownBlock> blockInHand;  // follows the cursor; each left click places it
    std::optional<TownBlock> copiedBlock;  // the last block copied, pasted when the clipboard holds no text
    std::string clipboardOut;         // text for the system clipboard, handed over after the update
    bool showKeySheet = false;        // the panel listing every control
};

// The building that key 6, 7 or 8 chooses; None for any other key.
inline BuildingType buildingForKey(int key) {
    switch (key) {
    case 6: return BuildingType::RedHouse;
    case 7: return BuildingType::House;
    case 8: return BuildingType::PizzaShop;
    default: return BuildingType::None;
    }
}

// Track pieces are turned by the right button instead of being erased by it.
inline bool isTrackTool(const EditorState& state) {
    return state.selectedTile == TileType::Track || state.selectedTile == TileType::TrackCorner;
}
