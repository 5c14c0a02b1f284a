#pragma once

#include "app/editing/editor.h"

class BuildingTextureCatalog;
class TileTextureCatalog;

// Drawing what lies over the scene: the piece under the cursor and the panels. Their texts and the
// preview's fit are worked out in hud.h.

// The pictures of the town's pieces and buildings, for the previews.
struct PiecePictures {
    const TileTextureCatalog& tiles;
    const BuildingTextureCatalog& buildings;
};

// What cursorPreview says is under the cursor: the piece or building a left click would place, tinted
// green where it fits and red where it does not, with its outline, or the eraser's square; the
// rectangle being dragged, as the pieces or buildings it would lay down, each tinted as the hover
// preview is, or as what it would erase, in the eraser's red; or the block in hand with its top-left
// square under the cursor, each piece and building tinted by whether it fits there.
void drawCursorPreview(const Editor& editor, const PiecePictures& pictures);
// The selection's outline, light over dark so that it shows on any ground, over a faint fill.
void drawSelection(const Editor& editor);
// The tool panel and the bottom bar with the grid position, the play line and the help line (unless Tab
// hid them), a recording's progress bar, the key sheet when shown, and the status message.
void drawHud(const Editor& editor, int screenWidth, int screenHeight);
