/*
 * Draws the editor's overlay with raylib: the hover preview of what a left click would place or
 * erase, and the panels with the palette lines, the bottom bar and the status message. The texts,
 * marks, fit and kind of preview all come from helpers in hud.h, and this code only places them in
 * screen pixels.
 */
#include "app/hud_drawing.h"

#include "app/hud.h"

#include "buildings/building_drawing.h"
#include "view/view.h"
#include "world/tile_drawing.h"
#include "world/world.h"

namespace {
// The fill tints have alpha 150, so the picture under a preview stays visible; the eraser's fill
// is fainter, at 100.
constexpr Color FitTint{100, 255, 100, 150};
constexpr Color NoFitTint{255, 100, 100, 150};
constexpr Color EraserFill{255, 100, 100, 100};
constexpr Color PanelColor{0, 0, 0, 150};
constexpr Color StatusBoxColor{0, 0, 0, 180};

// Casts toward zero: 12.9 gives 12 and -0.5 gives 0.
int truncated(float value) { return static_cast<int>(value); }
}  // namespace

void drawHoverPreview(const EditorState& state, const World& world, const View& view, const HoverSquare& hover,
                      const TileTextureCatalog& tileTextures, const BuildingTextureCatalog& buildingTextures) {
    if (!hover.inGrid) return;
    const Vector2 corner = gridToScreen(hover.col, hover.row, view.offset, view.zoom);
    const float square = TileSize * view.zoom;
    const bool fits = previewFits(state, world, hover);
    const Color tint = fits ? FitTint : NoFitTint;
    const Color outline = fits ? GREEN : RED;

    switch (previewKind(state)) {
    case PreviewKind::Building: {
        const Building building = makeBuilding(state.selectedBuilding, hover.col, hover.row);
        drawBuildingPicture(building, view, buildingTextures, tint);
        // The outline covers the building's whole footprint, width by height squares, starting
        // from the hovered square as its top-left corner.
        DrawRectangleLines(truncated(corner.x), truncated(corner.y), truncated(building.width * square),
                           truncated(building.height * square), outline);
        break;
    }
    case PreviewKind::Tile: {
        const float size = tileFootprint(state.selectedTile) * square;
        // Without a picture the piece shows as a rectangle in the tint itself.
        drawTilePiece(tileTextures, state.selectedTile, previewTilePicture(state), corner, size, tint, tint);
        DrawRectangleLines(truncated(corner.x), truncated(corner.y), truncated(size), truncated(size), outline);
        break;
    }
    case PreviewKind::Eraser:
        DrawRectangle(truncated(corner.x), truncated(corner.y), truncated(square), truncated(square), EraserFill);
        DrawRectangleLines(truncated(corner.x), truncated(corner.y), truncated(square), truncated(square), RED);
        break;
    }
}

void drawHud(const EditorState& state, const HoverSquare& hover, int housesCutOff, int screenWidth, int screenHeight) {
    DrawRectangle(10, 10, 180, 240, PanelColor);
    DrawText("Tiles (1-5):", 20, 20, 16, WHITE);
    for (int i = 0; i < 5; ++i)
        DrawText(tilePaletteLine(state, i).c_str(), 20, 45 + 18 * i, 14,
                 isTilePaletteLineMarked(state, i) ? YELLOW : WHITE);
    DrawText("Placeables (6-8):", 20, 143, 16, WHITE);
    for (int key = 6; key <= 8; ++key)
        DrawText(buildingPaletteLine(state, key).c_str(), 20, 168 + 18 * (key - 6), 14,
                 isBuildingPaletteLineMarked(state, key) ? YELLOW : WHITE);

    // The bottom bar is placed from the window's lower edge, 5 pixels in on each side, so it
    // follows the screen size that is passed in.
    DrawRectangle(5, screenHeight - 55, screenWidth - 10, 50, PanelColor);
    DrawText(gridPositionLine(hover.col, hover.row).c_str(), 10, screenHeight - 50, 16, WHITE);
    const std::string playing = playLine(state, housesCutOff);
    // The play line is orange while housesCutOff is above zero and gold otherwise; an empty line
    // is not drawn.
    if (!playing.empty()) DrawText(playing.c_str(), 200, screenHeight - 50, 16, housesCutOff > 0 ? ORANGE : GOLD);
    DrawText(helpLine(state).c_str(), 10, screenHeight - 25, 14, LIGHTGRAY);

    if (!state.statusText.empty()) {
        // The dark box is padded 10 pixels on each side of the measured text, and statusMessageX
        // picks where the text starts.
        const int width = MeasureText(state.statusText.c_str(), 20);
        const int x = statusMessageX(screenWidth, width);
        DrawRectangle(x - 10, 10, width + 20, 30, StatusBoxColor);
        DrawText(state.statusText.c_str(), x, 15, 20, GREEN);
    }
}
