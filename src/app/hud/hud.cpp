/*
 * Builds the heads-up display's texts and the cursor-preview choices from the current Tool, the
 * play state and a running recording, and lists the key sheet. A tool is read through groundTool,
 * which gives the tile and rotation or null, and through buildingOf. hud_drawing.cpp draws what
 * these functions return.
 */
#include "app/hud/hud.h"

#include <algorithm>
#include <cstdio>

#include "app/editing/file_messages.h"

#include "world/world.h"

namespace {
std::string paletteLine(bool marked, int key, const char* name) {
    char line[96];
    std::snprintf(line, sizeof line, "%s%d: %s", marked ? "> " : "  ", key, name);
    return line;
}
}  // namespace

bool isTilePaletteLineMarked(const Tool& tool, int index) {
    const GroundTool* ground = groundTool(tool);
    // A tool with no ground part never marks a tile line. The index is a position in GroundPalette
    // and is not checked here.
    return ground != nullptr && ground->tile == GroundPalette[static_cast<std::size_t>(index)];
}

// A line is marked when the tool's building is the building bound to that key.
bool isBuildingPaletteLineMarked(const Tool& tool, int key) { return buildingOf(tool) == buildingForKey(key); }

std::string tilePaletteLine(const Tool& tool, int index) {
    return paletteLine(isTilePaletteLineMarked(tool, index), index + 1,
                       tileTypeName(GroundPalette[static_cast<std::size_t>(index)]));
}

std::string buildingPaletteLine(const Tool& tool, int key) {
    return paletteLine(isBuildingPaletteLineMarked(tool, key), key, buildingTypeName(buildingForKey(key)));
}

std::string gridPositionLine(int32_t col, int32_t row) {
    char line[64];
    std::snprintf(line, sizeof line, "Grid: %d, %d", col, row);
    return line;
}

std::string helpLine(const Tool& tool) {
    if (isTrackTool(tool)) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "LMB: Place | RMB: Rotate (%d) | MMB: Pan | Scroll: Zoom | Ctrl+S/L: Save/Load | F1: Debug | F2: Keys | Tab: Panels",
                      static_cast<int>(groundTool(tool)->rotation));
        return line;
    }
    return "LMB: Place | RMB: Remove | MMB: Pan | Scroll: Zoom | Ctrl+S/L: Save/Load | F1: Debug | F2: Keys | Tab: Panels";
}

std::string playLine(bool playing, int housesCutOff) {
    if (!playing) return {};
    if (housesCutOff <= 0) return "Playing (P to stop)";
    char line[128];
    std::snprintf(line, sizeof line, "Playing (P to stop) | %d %s cannot reach a pizza shop", housesCutOff,
                  housesCutOff == 1 ? "house" : "houses");
    return line;
}

std::string recordingLine(const RecordingUnderWay& recording) {
    // Truncates, then clamps: 0.4 gives 40, 0.999 gives 99, 1.3 is clamped to 100 and a negative
    // progress to 0.
    const int percent = std::clamp(static_cast<int>(recording.progress * 100.0f), 0, 100);
    char line[64];
    std::snprintf(line, sizeof line, ": %d%% (Esc cancels)", percent);
    // Only the file's name is shown, not its folder, as in "Recording town.gif: 40% (Esc
    // cancels)".
    return "Recording " + fileNameOf(recording.path) + line;
}

int progressBarFill(float progress, int width) {
    // The negated comparison also sends NaN to 0, where a plain progress <= 0 would pass it on to
    // the cast.
    if (!(progress > 0.0f)) return 0;
    // A progress of 0.5 on a 200-pixel bar fills 100 pixels; 1.2 would give 240, which is clamped
    // to 200.
    return std::clamp(static_cast<int>(progress * static_cast<float>(width)), 0, width);
}

int statusMessageX(int screenWidth, int textWidth) {
    return screenWidth / 2 - textWidth / 2;
}

PreviewKind previewKind(const Tool& tool) {
    const GroundTool* ground = groundTool(tool);
    // Any tool without a ground part previews as a building.
    if (ground == nullptr) return PreviewKind::Building;
    // The Empty tile is the eraser.
    return ground->tile != TileType::Empty ? PreviewKind::Tile : PreviewKind::Eraser;
}

bool previewFits(const Tool& tool, const World& world, const HoverSquare& hover) {
    switch (previewKind(tool)) {
    // The building is placed at the hovered square and checked by the world's own placement rule.
    case PreviewKind::Building: return world.canPlaceBuilding(makeBuilding(buildingOf(tool), hover.col, hover.row));
    // Only the grid's edge matters: placing replaces whatever lies there.
    case PreviewKind::Tile: return world.pieceFits(hover.col, hover.row, groundTool(tool)->tile);
    case PreviewKind::Eraser: return true;
    }
    return true;
}

TilePicture previewTilePicture(const GroundTool& tool) {
    // The picture a new piece shows before it joins anything, turned as it will be placed.
    Cell newPiece;
    newPiece.type = tool.tile;
    TilePicture picture = tilePictureFor(newPiece);
    picture.rotation = tool.rotation;
    return picture;
}

CursorPreview cursorPreview(const Editor& editor) {
    const bool inGrid = editor.hover.inGrid;
    // A block in hand wins over the mode's kind, and it shows only while the cursor is on the
    // grid.
    if (blockInHand(editor.mode) != nullptr) return inGrid ? CursorPreview::Block : CursorPreview::None;
    switch (kindOf(editor.mode)) {
    // A rectangle drag shows even with the cursor off the grid.
    case ModeKind::Rectangle: return CursorPreview::Rectangle;
    // While a selection is being dragged, no preview shows under the cursor.
    case ModeKind::Selecting: return CursorPreview::None;
    default: return inGrid ? CursorPreview::Hover : CursorPreview::None;
    }
}

// The lines follow the order in which the key sheet shows them. The file lines splice in the
// town's own paths for its world, picture, movie, map and unsaved files, so a town opened under
// another name shows its own files.
std::vector<KeySheetLine> keySheetLines(const TownFiles& files) {
    return {
        {"1 to 5", "Ground piece: Empty (eraser), Path, Road, Track, Track Corner"},
        {"6 to 8", "Building: Red House, House, Pizza Shop"},
        {"Left button", "Place; hold and sweep to paint Path or to erase with Empty"},
        {"Right button", "Erase the piece, or the building in building mode; turn track"},
        {"Mouse wheel", "Zoom in and out"},
        {"Middle button drag", "Pan, while zoomed in"},
        {"Left Shift + left drag", "Fill a rectangle with the piece or building (Empty erases)"},
        {"Left Shift + right drag", "Erase a rectangle: pieces, or buildings in building mode"},
        {"Left Ctrl + left drag", "Select squares"},
        {"Left Ctrl + C / X", "Copy / cut the selection"},
        {"Delete, Backspace", "Erase the selection"},
        {"Left Ctrl + V", "Take the copied block: left click places it, right click drops it"},
        {"Left Alt + left click", "Pick the piece or building under the cursor as the tool"},
        {"F1", "Show or hide the path network"},
        {"F2", "Show or hide these keys"},
        {"Tab", "Hide or show the panels, to reach the squares under them"},
        {"Left Ctrl + = / -", "Show everything larger / smaller (whole scales)"},
        {"F11", "Full screen, or back to the window"},
        {"P", "Play the town, or stop it"},
        {"Left Ctrl + S / L", "Save / load the town's file (" + files.world + ")"},
        {"Left Ctrl + Shift + S", "Save the town under another name, which becomes its file"},
        {"Left Ctrl + O", "Open another town file; or drop one on the window"},
        {"Left Ctrl + E", "Write a picture of the town beside its file (" + files.picture + ")"},
        {"Left Ctrl + G", "Record 6 seconds of the town at play as a GIF beside its file (" + files.movie + ")"},
        {"Left Ctrl + T", "Write the town as a Tiled map beside its file (" + files.map + ")"},
        {"Left Ctrl + Z", "Undo"},
        {"Left Ctrl + Y", "Redo"},
        {"Left Ctrl + Shift + Z", "Redo"},
        {"Left Ctrl + R", "Restore the town kept at an unsaved exit (" + files.unsaved + ")"},
        {"Left button on the toy box", "Open or close it; drag to move it"},
        {"Escape", "Cancel a recording; else drop the selection or the block in hand; else quit"},
    };
}
