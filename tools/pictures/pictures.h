#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/editing/toybox.h"
#include "raylib.h"

// The editor's pictures, painted by program so that the whole set stays coherent and can be remade.
namespace pictures {

// Pixels per grid square in the tile pictures. The editor stretches a tile picture over its piece
// (16 pixels per square at zoom 1, 48 at zoom 3), so at 48 the largest zoom shows every pixel and
// zoom 1 samples the middle pixel of each 3 x 3 block.
constexpr int SquarePixels = 48;

// The toy box strip: frames of the width the editor cuts it by, side by side, frame 0 closed.
constexpr int ToyboxFrameCount = ::ToyboxFrameCount;
constexpr int ToyboxFrameWidth = ::ToyboxFrameWidth;
constexpr int ToyboxHeight = 180;

// Exact magenta: the one colour the editor makes transparent in the BMP pictures.
constexpr Color KeyColour{255, 0, 255, 255};

// One picture: where it goes, relative to the resources folder, and its RGBA pixels.
struct Picture {
    std::string path;
    Image image;
};

Image paintBackground();
Image paintSidewalk();
Image paintRoadStraight();
Image paintRoadTurn();
Image paintRoadTee();
Image paintRoadCross();
Image paintRoadEnd();
Image paintTrack();
Image paintTrackCorner();
Image paintRedHouse();
Image paintHouse();
Image paintPizzaShop();
Image paintWalkers();
Image paintCars();
Image paintTrain();
Image paintSigns();
Image paintToyboxStrip();
Image paintTray();
// The program's icon, size x size pixels.
Image paintIcon(int size);

// Every picture of the editor, in a fixed order.
std::vector<Picture> paintAllPictures();

// The icon at every size it is installed at, each at its place in an icon theme
// ("hicolor/256x256/apps/brindlewick.png"): the desktop's menus show it, the editor does not read it.
std::vector<Picture> paintAllIcons();
void unloadPictures(std::vector<Picture>& pictures);

// Writes each picture under the folder (PNG as RGBA or RGB, BMP as 24-bit RGB with transparency
// keyed on exact magenta), making folders as needed. False if any file could not be written.
bool writePictures(const std::vector<Picture>& pictures, const std::filesystem::path& folder);

}  // namespace pictures
