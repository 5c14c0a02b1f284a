#pragma once

#include "app/editing_controls.h"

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
// The tool panel, the bottom bar with the grid position, the play line and the help line, and the
// status message.
void drawHud(const EditorState& state, const HoverSquare& hover, int housesCutOff, int screenWidth, int screenHeight);
