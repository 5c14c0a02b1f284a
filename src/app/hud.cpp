/*
 * Builds the heads-up display's texts from EditorState and works out what the cursor preview shows
 * and whether it fits. A tile line is marked only outside building mode and a building line only
 * inside it, so at most one palette is marked at a time.
 */
#include "app/hud.h"

#include <cstdio>

#include "world/world.h"

namespace {
// "> " marks the chosen line and two spaces keep the others aligned; a marked key 7 gives "> 7:
// NAME". Longer names are cut to the 96-byte buffer.
std::string paletteLine(bool marked, int key, const char* name) {
    char line[96];
    std::snprintf(line, sizeof line, "%s%d: %s", marked ? "> " : "  ", key, name);
    return line;
}
}  // namespace

bool isTilePaletteLineMarked(const EditorState& state, int index) {
    return !state.buildingMode && index == state.selectedTileIndex;
}

bool isBuildingPaletteLineMarked(const EditorState& state, int key) {
    return state.buildingMode && state.selectedBuilding == buildingForKey(key);
}

std::string tilePaletteLine(const EditorState& state, int index) {
    // Palette index 0 is shown as key 1.
    return paletteLine(isTilePaletteLineMarked(state, index), index + 1, tileTypeName(state.tilePalette[index]));
}

std::string buildingPaletteLine(const EditorState& state, int key) {
    return paletteLine(isBuildingPaletteLineMarked(state, key), key, buildingTypeName(buildingForKey(key)));
}

std::string gridPositionLine(int32_t col, int32_t row) {
    char line[64];
    std::snprintf(line, sizeof line, "Grid: %d, %d", col, row);
    return line;
}

std::string helpLine(const EditorState& state) {
    // The rotation is shown only for a track tool outside building mode, where right click turns
    // the piece instead of removing it.
    if (!state.buildingMode && isTrackTool(state)) {
        char line[128];
        std::snprintf(line, sizeof line,
                      "LMB: Place | RMB: Rotate (%d) | MMB: Pan | Scroll: Zoom | Ctrl+S/L: Save/Load | F1: Debug",
                      static_cast<int>(state.placementRotation));
        return line;
    }
    return "LMB: Place | RMB: Remove | MMB: Pan | Scroll: Zoom | Ctrl+S/L: Save/Load | F1: Debug";
}

std::string playLine(const EditorState& state, int housesCutOff) {
    if (!state.playing) return {};
    // A count of zero or less gives the plain line. Otherwise 1 gives "1 house" and 3 gives "3
    // houses".
    if (housesCutOff <= 0) return "Playing (P to stop)";
    char line[128];
    std::snprintf(line, sizeof line, "Playing (P to stop) | %d %s cannot reach a pizza shop", housesCutOff,
                  housesCutOff == 1 ? "house" : "houses");
    return line;
}

int statusMessageX(int screenWidth, int textWidth) {
    // Integer halves: a 801-wide screen and 100-wide text give 400 - 50 = 350.
    return screenWidth / 2 - textWidth / 2;
}

PreviewKind previewKind(const EditorState& state) {
    // In building mode with no building chosen, the choice falls through to the selected tile, and
    // to the eraser when that tile is Empty.
    if (state.buildingMode && state.selectedBuilding != BuildingType::None) return PreviewKind::Building;
    if (state.selectedTile != TileType::Empty) return PreviewKind::Tile;
    return PreviewKind::Eraser;
}

bool previewFits(const EditorState& state, const World& world, const HoverSquare& hover) {
    switch (previewKind(state)) {
    case PreviewKind::Building:
        return world.canPlaceBuilding(makeBuilding(state.selectedBuilding, hover.col, hover.row));
    // Only the grid's edge matters: placing replaces whatever lies there.
    case PreviewKind::Tile: return world.pieceFits(hover.col, hover.row, state.selectedTile);
    case PreviewKind::Eraser: return true;
    }
    // Reached only for a value outside the enumerators.
    return true;
}

TilePicture previewTilePicture(const EditorState& state) {
    // The picture a new piece shows before it joins anything, turned as it will be placed.
    Cell newPiece;
    newPiece.type = state.selectedTile;
    TilePicture picture = tilePictureFor(newPiece);
    picture.rotation = state.placementRotation;
    return picture;
}
