/*
 * Draws the heads-up display over the scene with raylib: the cursor preview chosen by
 * cursorPreview, the selection frame, the tool panel and bottom bar, the recording bar, the key
 * sheet and the status message. Grid squares become screen pixels through gridToScreen with the
 * view's offset and zoom, each square TileSize * zoom wide, and positions and sizes are truncated
 * to whole pixels. drawHud draws the panels, recording bar, key sheet and status message in that
 * order, so later ones lie over earlier ones. The texts come from hud.cpp's functions, so what is
 * drawn matches what they return.
 */
#include "app/hud/hud_drawing.h"

#include "app/hud/hud.h"

#include <algorithm>
#include <vector>

#include "app/editing/editing_controls.h"
#include "app/editing/layout_tools.h"
#include "buildings/building_drawing.h"
#include "view/view.h"
#include "world/tile_drawing.h"
#include "world/world.h"

namespace {
// The preview tints are half transparent so the ground under a preview stays visible; green means
// the piece fits and red means it does not.
constexpr Color FitTint{100, 255, 100, 150};
constexpr Color NoFitTint{255, 100, 100, 150};
constexpr Color EraserFill{255, 100, 100, 100};
constexpr Color PanelColor{0, 0, 0, 150};
constexpr Color StatusBoxColor{0, 0, 0, 180};
constexpr Color SelectionFill{120, 190, 255, 45};
constexpr Color SelectionShade{0, 0, 0, 200};
constexpr Color KeySheetColor{0, 0, 0, 215};

// Size of the status message's second line, which is smaller than the first line's 20.
constexpr int DetailFontSize = 10;
constexpr Color DetailColor{210, 210, 210, 255};

constexpr Color ProgressFill{102, 191, 255, 255};  // raylib's SKYBLUE, a colour of nothing else in the panel
// Width of the recording progress bar in pixels.
constexpr int ProgressBarWidth = 200;

// Truncates toward zero rather than rounding: 12.9 gives 12 and -3.5 gives -3.
int truncated(float value) { return static_cast<int>(value); }

Color toneColor(StatusTone tone) {
    switch (tone) {
    case StatusTone::Done: return GREEN;
    case StatusTone::Failed: return Color{255, 120, 60, 255};  // orange-red, a warning on the dark box
    case StatusTone::Note: break;
    }
    // Note tones, and any value the switch does not name, are drawn white.
    return RAYWHITE;
}

// The outline of a block of squares, one pixel wide.
void outlineSquares(const SquareBox& squares, const View& view, Color color) {
    // The frame starts at the screen corner of the box's top-left square and spans width() by
    // height() squares; a 3-square-wide box at zoom 1.5 is 4.5 TileSize wide before truncation.
    const Vector2 corner = gridToScreen(squares.left, squares.top, view.offset, view.zoom);
    const float square = TileSize * view.zoom;
    DrawRectangleLines(truncated(corner.x), truncated(corner.y), truncated(squares.width() * square),
                       truncated(squares.height() * square), color);
}

void fillSquares(const SquareBox& squares, const View& view, Color color) {
    const Vector2 corner = gridToScreen(squares.left, squares.top, view.offset, view.zoom);
    const float square = TileSize * view.zoom;
    DrawRectangle(truncated(corner.x), truncated(corner.y), truncated(squares.width() * square),
                  truncated(squares.height() * square), color);
}

// The rectangle is planned from the square where the drag started to the hovered square, with the
// same planRectangle the edit uses. An empty plan draws nothing. When erasing, each planned piece
// and building is shaded red inside a red frame. Otherwise each planned piece or building is drawn
// tinted by whether it fits, inside a white frame.
void drawRectanglePreview(const Editor& editor, const modes::Rectangle& rectangle, const PiecePictures& pictures) {
    const World& world = editor.town.world();
    const View& view = editor.view;
    const HoverSquare& hover = editor.hover;
    const RectangleTool tool = rectangleToolOf(editor.tool, rectangle.erases);
    const RectanglePlan plan = planRectangle(world, tool, rectangle.from, {hover.col, hover.row});
    if (plan.box.isEmpty()) return;
    if (tool.erases) {
        for (const PlannedPiece& piece : plan.pieces) {
            // The footprint comes from the piece already lying there, so a piece larger than one
            // square is shaded over its whole size.
            const int n = tileFootprint(world.cellAt(piece.at.col, piece.at.row).type);
            fillSquares(boxOfSize(piece.at, n, n), view, EraserFill);
        }
        for (const Building& building : plan.buildings)
            fillSquares(boxOfSize({building.x, building.y}, building.width, building.height), view, EraserFill);
        outlineSquares(plan.box, view, RED);
        return;
    }
    // Each piece as the hover preview shows it.
    const TilePicture picture = previewTilePicture(GroundTool{tool.tile, tool.rotation});
    // The pixel size of one placed piece: its footprint in squares times TileSize times the zoom.
    const float size = static_cast<float>(tileFootprint(tool.tile) * TileSize) * view.zoom;
    for (const PlannedPiece& piece : plan.pieces) {
        const Color tint = piece.fits ? FitTint : NoFitTint;
        // A building rectangle draws building pictures at each planned spot; a ground rectangle
        // draws the tile picture.
        if (tool.buildings)
            drawBuildingPicture(makeBuilding(tool.building, piece.at.col, piece.at.row), view, pictures.buildings, tint);
        else
            drawTilePiece(pictures.tiles, tool.tile, picture,
                          gridToScreen(piece.at.col, piece.at.row, view.offset, view.zoom), size, tint, tint);
    }
    outlineSquares(plan.box, view, WHITE);
}

// Draws the copied block with its top-left square on the hovered square. Each piece and building
// is tinted by whether it fits in the world at that spot, and a white frame outlines the block's
// full size.
void drawBlockPreview(const TownBlock& block, const Editor& editor, const PiecePictures& pictures) {
    const World& world = editor.town.world();
    const View& view = editor.view;
    const HoverSquare& hover = editor.hover;
    const float square = TileSize * view.zoom;
    // Pieces of one picture one after another: the pieces never overlap, so their order does not show.
    for (const GridPoint at : blockPiecesByPicture(block)) {
        const Cell origin = block.town.cellAt(at.col, at.row);
        // Block squares are relative to the block, so block square (2, 1) with the cursor on (10,
        // 5) lands on (12, 6).
        const int32_t col = hover.col + at.col, row = hover.row + at.row;
        // Fit is checked piece by piece, so part of a block can show green and part red.
        const Color tint = world.pieceFits(col, row, origin.type) ? FitTint : NoFitTint;
        drawTilePiece(pictures.tiles, origin.type, tilePictureFor(origin), gridToScreen(col, row, view.offset, view.zoom),
                      static_cast<float>(tileFootprint(origin.type)) * square, tint, tint);
    }
    // Buildings further down over those above them, as the scene draws them.
    std::vector<Building> buildings;
    for (const Building& building : block.town.buildings())
        if (building.type != BuildingType::None)
            buildings.push_back(makeBuilding(building.type, hover.col + building.x, hover.row + building.y));
    // Sorted by bottom edge (y + height): a building whose bottom is at 7 is drawn before one at
    // 9. The stable sort keeps the block's own order for equal bottoms.
    std::stable_sort(buildings.begin(), buildings.end(),
                     [](const Building& a, const Building& b) { return a.y + a.height < b.y + b.height; });
    for (const Building& building : buildings)
        drawBuildingPicture(building, view, pictures.buildings, world.canPlaceBuilding(building) ? FitTint : NoFitTint);
    outlineSquares(boxOfSize({hover.col, hover.row}, block.town.cols(), block.town.rows()), view, WHITE);
}

// Every control in two columns, centred on the window, in the largest of a few sizes that fits it.
void drawKeySheet(const std::vector<KeySheetLine>& lines, int screenWidth, int screenHeight) {
    const char* const title = "Keys (F2 hides them)";
    // Sizes are tried from largest to smallest, and the first one that fits is drawn.
    for (const int fontSize : {16, 14, 12, 10}) {
        // At size 16 these give a line height of 20, padding of 16 and a 32-pixel gap between the
        // two columns.
        const int lineHeight = fontSize + fontSize / 4, padding = fontSize, gap = 2 * fontSize;
        int keysWidth = 0, effectWidth = 0;
        for (const KeySheetLine& line : lines) {
            keysWidth = std::max(keysWidth, MeasureText(line.keys.c_str(), fontSize));
            effectWidth = std::max(effectWidth, MeasureText(line.effect.c_str(), fontSize));
        }
        const int width = 2 * padding + keysWidth + gap + effectWidth;
        // Two extra line heights leave room for the title and a blank line under it.
        const int height = 2 * padding + 2 * lineHeight + static_cast<int>(lines.size()) * lineHeight;
        // A sheet that does not fit within 20 pixels of the window's size moves on to the next
        // size. At size 10 it is drawn anyway.
        if ((width > screenWidth - 20 || height > screenHeight - 20) && fontSize > 10) continue;
        // The clamp to 0 keeps an oversized sheet's top-left corner on the window.
        const int x = std::max(0, (screenWidth - width) / 2), y = std::max(0, (screenHeight - height) / 2);
        DrawRectangle(x, y, width, height, KeySheetColor);
        DrawRectangleLines(x, y, width, height, GRAY);
        DrawText(title, x + padding, y + padding, fontSize + 2, WHITE);
        int lineY = y + padding + 2 * lineHeight;
        for (const KeySheetLine& line : lines) {
            DrawText(line.keys.c_str(), x + padding, lineY, fontSize, YELLOW);
            // The effects column starts after the widest key text plus the gap, so all effects
            // line up.
            DrawText(line.effect.c_str(), x + padding + keysWidth + gap, lineY, fontSize, WHITE);
            lineY += lineHeight;
        }
        return;
    }
}

void drawHoverPreview(const Editor& editor, const PiecePictures& pictures) {
    const HoverSquare& hover = editor.hover;
    const View& view = editor.view;
    // Nothing is previewed while the cursor is off the grid.
    if (!hover.inGrid) return;
    const Vector2 corner = gridToScreen(hover.col, hover.row, view.offset, view.zoom);
    const float square = TileSize * view.zoom;
    const bool fits = previewFits(editor.tool, editor.town.world(), hover);
    const Color tint = fits ? FitTint : NoFitTint;
    const Color outline = fits ? GREEN : RED;

    switch (previewKind(editor.tool)) {
    case PreviewKind::Building: {
        const Building building = makeBuilding(buildingOf(editor.tool), hover.col, hover.row);
        drawBuildingPicture(building, view, pictures.buildings, tint);
        // The frame covers the building's whole footprint, not only the hovered square.
        DrawRectangleLines(truncated(corner.x), truncated(corner.y), truncated(building.width * square),
                           truncated(building.height * square), outline);
        break;
    }
    case PreviewKind::Tile: {
        const GroundTool& ground = *groundTool(editor.tool);
        // Pieces larger than one square are drawn and framed over their whole footprint.
        const float size = tileFootprint(ground.tile) * square;
        // Without a picture the piece shows as a rectangle in the tint itself.
        drawTilePiece(pictures.tiles, ground.tile, previewTilePicture(ground), corner, size, tint, tint);
        DrawRectangleLines(truncated(corner.x), truncated(corner.y), truncated(size), truncated(size), outline);
        break;
    }
    case PreviewKind::Eraser:
        // The eraser always marks just the one hovered square.
        DrawRectangle(truncated(corner.x), truncated(corner.y), truncated(square), truncated(square), EraserFill);
        DrawRectangleLines(truncated(corner.x), truncated(corner.y), truncated(square), truncated(square), RED);
        break;
    }
}

// While a recording runs: its line and its progress bar at the right of the bottom bar's first line.
void drawRecordingBar(const RecordingUnderWay& recording, int screenWidth, int screenHeight) {
    // The bar sits 15 pixels from the window's right edge, on the bottom bar's first line, whose
    // text is drawn at screenHeight - 50.
    const int barX = screenWidth - 15 - ProgressBarWidth, barY = screenHeight - 49, barHeight = 14;
    const std::string line = recordingLine(recording);
    // The text is right-aligned to end 10 pixels before the bar, measured at size 16, the same
    // size it is drawn at.
    DrawText(line.c_str(), barX - 10 - MeasureText(line.c_str(), 16), screenHeight - 50, 16, WHITE);
    // The fill width comes from progressBarFill, so a progress of 0 draws nothing and the fill
    // never passes the bar's end.
    DrawRectangle(barX, barY, progressBarFill(recording.progress, ProgressBarWidth), barHeight, ProgressFill);
    // The frame lies one pixel outside the bar on every side, so the fill never covers it.
    DrawRectangleLines(barX - 1, barY - 1, ProgressBarWidth + 2, barHeight + 2, LIGHTGRAY);
}

// The message at the top, centred: its line in the colour of its tone, and its second line, if any,
// smaller and quieter below it.
void drawStatusMessage(const StatusMessage& status, int screenWidth) {
    // Without a first line nothing is drawn, even when there is a detail line.
    if (status.text.empty()) return;
    const int width = MeasureText(status.text.c_str(), 20);
    const int detailWidth = status.detail.empty() ? 0 : MeasureText(status.detail.c_str(), DetailFontSize);
    // The box is as wide as the wider of the two lines, and each line is centred on its own width.
    const int boxWidth = std::max(width, detailWidth);
    const int boxX = statusMessageX(screenWidth, boxWidth);
    // The box is 30 pixels high for one line and grows by the detail size plus 4 for a second
    // line, which is drawn at y 38.
    DrawRectangle(boxX - 10, 10, boxWidth + 20, status.detail.empty() ? 30 : 30 + DetailFontSize + 4, StatusBoxColor);
    DrawText(status.text.c_str(), statusMessageX(screenWidth, width), 15, 20, toneColor(status.tone));
    if (!status.detail.empty())
        DrawText(status.detail.c_str(), statusMessageX(screenWidth, detailWidth), 38, DetailFontSize, DetailColor);
}

// The tool panel, and the bottom bar with the grid position, the play line and the help line.
void drawPanels(const Editor& editor, int screenWidth, int screenHeight) {
    const Tool& tool = editor.tool;
    const HoverSquare& hover = editor.hover;
    // The simulation is asked only while playing; otherwise the count stays 0.
    const int housesCutOff = editor.playing ? editor.simulation.housesCutOff() : 0;
    DrawRectangle(10, 10, 180, 240, PanelColor);
    DrawText("Tiles (1-5):", 20, 20, 16, WHITE);
    for (int i = 0; i < 5; ++i)
        DrawText(tilePaletteLine(tool, i).c_str(), 20, 45 + 18 * i, 14,
                 isTilePaletteLineMarked(tool, i) ? YELLOW : WHITE);
    // The building heading sits below the five tile lines, the last of which is at 45 + 18 * 4 =
    // 117.
    DrawText("Placeables (6-8):", 20, 143, 16, WHITE);
    for (int key = 6; key <= 8; ++key)
        DrawText(buildingPaletteLine(tool, key).c_str(), 20, 168 + 18 * (key - 6), 14,
                 isBuildingPaletteLineMarked(tool, key) ? YELLOW : WHITE);

    DrawRectangle(5, screenHeight - 55, screenWidth - 10, 50, PanelColor);
    DrawText(gridPositionLine(hover.col, hover.row).c_str(), 10, screenHeight - 50, 16, WHITE);
    const std::string playing = playLine(editor.playing, housesCutOff);
    // Orange when some houses cannot reach a pizza shop, gold otherwise.
    if (!playing.empty()) DrawText(playing.c_str(), 200, screenHeight - 50, 16, housesCutOff > 0 ? ORANGE : GOLD);
    DrawText(helpLine(tool).c_str(), 10, screenHeight - 25, 14, LIGHTGRAY);
}
}  // namespace

void drawCursorPreview(const Editor& editor, const PiecePictures& pictures) {
    switch (cursorPreview(editor)) {
    case CursorPreview::None: break;
    case CursorPreview::Hover: drawHoverPreview(editor, pictures); break;
    case CursorPreview::Rectangle:
        // The rectangle's start and whether it erases come from the current mode.
        drawRectanglePreview(editor, std::get<modes::Rectangle>(editor.mode), pictures);
        break;
    // cursorPreview returns Block only after finding a block in hand, so the dereference has a
    // block.
    case CursorPreview::Block: drawBlockPreview(*blockInHand(editor.mode), editor, pictures); break;
    }
}

void drawSelection(const Editor& editor) {
    const SquareBox& box = editor.selection;
    const View& view = editor.view;
    if (box.isEmpty()) return;
    const Vector2 corner = gridToScreen(box.left, box.top, view.offset, view.zoom);
    const float square = TileSize * view.zoom;
    // The frame is snapped to whole pixels so its three outlines line up exactly.
    const Rectangle inside{static_cast<float>(truncated(corner.x)), static_cast<float>(truncated(corner.y)),
                           static_cast<float>(truncated(box.width() * square)),
                           static_cast<float>(truncated(box.height() * square))};
    DrawRectangleRec(inside, SelectionFill);
    // A white 2-pixel line between two dark 1-pixel lines, so the frame stands out on both light
    // and dark squares.
    DrawRectangleLinesEx({inside.x - 1, inside.y - 1, inside.width + 2, inside.height + 2}, 1.0f, SelectionShade);
    DrawRectangleLinesEx(inside, 2.0f, WHITE);
    DrawRectangleLinesEx({inside.x + 2, inside.y + 2, inside.width - 4, inside.height - 4}, 1.0f, SelectionShade);
}

void drawHud(const Editor& editor, int screenWidth, int screenHeight) {
    // Tab hides the panels to reach the squares under them.
    if (editor.showPanels) drawPanels(editor, screenWidth, screenHeight);
    // A recording's progress shows even with the panels hidden.
    if (editor.recording) drawRecordingBar(*editor.recording, screenWidth, screenHeight);
    // The key sheet is rebuilt from the town's files at each draw, so its file names follow the
    // town after an open or a save under a new name.
    if (editor.showKeySheet) drawKeySheet(keySheetLines(editor.town.files()), screenWidth, screenHeight);
    // The status message is drawn last, over everything else.
    drawStatusMessage(editor.status, screenWidth);
}
