#pragma once

#include <vector>

#include "buildings/building.h"
#include "raylib.h"

class BuildingTextureCatalog;
struct View;

// Drawing buildings. Where their pictures go is worked out in building_picture.h.

// Draws the building's picture at its own size times the zoom, shifted by its draw offset from the
// top-left corner of its top-left square, tinted; nothing when the catalog has no entry for its kind.
void drawBuildingPicture(const Building& building, const View& view, const BuildingTextureCatalog& catalog,
                         Color tint);

// Draws every building of the list with a picture, in depth order: a building whose top row lies
// further down is drawn later, over the ones above it. The list itself keeps its order.
void drawBuildings(const std::vector<Building>& buildings, const View& view, const BuildingTextureCatalog& catalog);
