#pragma once

#include <string>
#include <vector>

#include "app/editing/editor.h"
#include "raylib.h"
#include "world/tile_picture.h"

class World;

// The texts of the heads-up display, each as it is drawn.
std::string tilePaletteLine(const Tool& tool, int index);     // index 0 to 4, keys 1 to 5
std::string buildingPaletteLine(const Tool& tool, int key);   // key 6, 7 or 8
bool isTilePaletteLineMarked(const Tool& tool, int index);
bool isBuildingPaletteLineMarked(const Tool& tool, int key);
std::string gridPositionLine(int32_t col, int32_t row);
std::string helpLine(const Tool& tool);
// While the town plays: says so, and how many houses cannot reach a pizza shop; empty otherwise.
std::string playLine(bool playing, int housesCutOff);

// While a recording runs (Left Control + G): its file, how far it is and how to cancel it, as the
// bottom bar says beside its progress bar ("Recording town.gif: 40% (Esc cancels)").
std::string recordingLine(const RecordingUnderWay& recording);
// The pixels of a progress bar of that width filled for a progress from 0 to 1: none at 0, all only at
// 1, and never outside the bar.
int progressBarFill(float progress, int width);

// Left edge of the status message text, centred on the window (integer halves, as drawn).
int statusMessageX(int screenWidth, int textWidth);

// What a left click would place under the cursor, and whether it fits.
enum class PreviewKind { Building, Tile, Eraser };
PreviewKind previewKind(const Tool& tool);
bool previewFits(const Tool& tool, const World& world, const HoverSquare& hover);

// The picture the tile preview shows: a new piece's, turned by the tool's rotation.
TilePicture previewTilePicture(const GroundTool& tool);

// What is shown under the cursor over the scene: nothing, the piece a left click would place, the
// rectangle being dragged, or the block in hand (while the cursor is on the grid).
enum class CursorPreview { None, Hover, Rectangle, Block };
CursorPreview cursorPreview(const Editor& editor);

// One line of the key sheet: the keys or buttons, and what they do.
struct KeySheetLine {
    std::string keys;
    std::string effect;
};
// Every control of the editor, in the order the key sheet (F2) lists them; the file keys name the
// town's own files.
std::vector<KeySheetLine> keySheetLines(const TownFiles& files);
