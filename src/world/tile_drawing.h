#pragma once

class World;
struct View;
class TileTextureCatalog;

// Draws every ground piece once, from its origin square, stretched to its footprint under the view and
// turned about its centre; a piece without a picture in the catalog is drawn as an unturned rectangle
// of its kind's fallback colour.
void drawTiles(const World& world, const View& view, const TileTextureCatalog& catalog);
