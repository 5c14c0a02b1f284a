#pragma once

#include <cstddef>
#include <vector>

#include "buildings/building.h"
#include "raylib.h"

class PictureBatch;
struct PixelBox;
struct View;
class BuildingTextureCatalog;

// Where a picture of width x height pixels at zoom 1 shows the building on screen: at its own size
// times the zoom, shifted by the draw offset from the top-left corner of the top-left square. The
// picture may reach beyond the footprint; it is never stretched.
Rectangle buildingPictureRect(const Building& building, float pictureWidth, float pictureHeight, const View& view);

// The pixels the building's picture can colour; an empty box when nothing of it is drawn.
PixelBox buildingPixels(const Building& building, const View& view, const BuildingTextureCatalog& catalog);

// The indices of the list in drawing order: by top row, and in list order within a row.
std::vector<std::size_t> buildingDepthOrder(const std::vector<Building>& buildings);

// Draws the building's picture at its own size times the zoom, shifted by its draw offset from the
// top-left corner of its top-left square, tinted; nothing when the catalog has no entry for its kind.
void drawBuildingPicture(const Building& building, const View& view, const BuildingTextureCatalog& catalog,
                         Color tint);

// Draws every building of the list with a picture, in depth order: a building whose top row lies
// further down is drawn later, over the ones above it. The list itself keeps its order.
void drawBuildings(const std::vector<Building>& buildings, const View& view, const BuildingTextureCatalog& catalog);

// What drawBuildings draws into the box, and no more than it needs: only the pictures that reach
// into it, in the same order. The caller clips to the box. With a batch that has begun, the pictures
// it holds go through it.
void drawBuildingsWithin(const std::vector<Building>& buildings, const View& view,
                         const BuildingTextureCatalog& catalog, const PixelBox& box,
                         const PictureBatch* batch = nullptr);
