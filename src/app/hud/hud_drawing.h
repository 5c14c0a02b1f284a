#pragma once

#include "app/editing/editing_controls.h"

class BuildingTextureCatalog;
class TileTextureCatalog;
class World;
struct View;

// Drawing what lies over the scene: the piece under the cursor and the panels. Their texts and the
// preview's fit are worked out in hud.h.

// The piece or building a left click would place, tinted green where it fits and red where it does
// not, with its outline; the eraser's square.
void drawHoverPreview(const EditorState& state, const World& world, const View& view, const HoverSquare& hover,
                      const TileTextureCatalog& tileTextures, const BuildingTextureCatalog& buildingTextures);
// What cursorPreview says is under the cursor: the hover preview; the rectangle being dragged, as the
// pieces or buildings it would lay down, each tinted as the hover preview is, or as what it would
// erase, in the eraser's red; or the block in hand with its top-left square under the cursor, each
// piece and building tinted by whether it fits there.
void drawCursorPreview(const EditorState& state, const World& world, const View& view, const HoverSquare& hover,
                       const TileTextureCatalog& tileTextures, const BuildingTextureCatalog& buildingTextures);
// The selection's outline, light over dark so that it shows on any ground, over a faint fill.
void drawSelection(const EditorState& state, const View& view);
// The tool panel, the bottom bar with the grid position, the play line and the help line, the key
// sheet when shown, and the status message.
void drawHud(const EditorState& state, const HoverSquare& hover, int housesCutOff, int screenWidth, int screenHeight);
