/*
 * Paints every picture the editor loads, and the icon at its installed sizes, each paired with a
 * path relative to the folder it will be written under. Callers paint a list, pass it to
 * writePictures, then hand it to unloadPictures. Writing leaves the list's images untouched, so
 * they can still be used or written again before unloading.
 */
#include "pictures/pictures.h"

#include <system_error>

namespace pictures {

std::vector<Picture> paintAllPictures() {
    std::vector<Picture> all;
    all.push_back({"background00.png", paintBackground()});
    all.push_back({"sidewalk.png", paintSidewalk()});
    all.push_back({"road2x2Horizontal.png", paintRoadStraight()});
    all.push_back({"road2x2TurnRightDown.png", paintRoadTurn()});
    all.push_back({"road2x2TDown.png", paintRoadTee()});
    all.push_back({"road2x2Cross.png", paintRoadCross()});
    all.push_back({"road2x2EndDown.png", paintRoadEnd()});
    all.push_back({"railHorizontal.png", paintTrack()});
    all.push_back({"railTurnRightDown.png", paintTrackCorner()});
    all.push_back({"redHouse.png", paintRedHouse()});
    all.push_back({"house.png", paintHouse()});
    all.push_back({"pizzaShop.png", paintPizzaShop()});
    all.push_back({"walkers.png", paintWalkers()});
    all.push_back({"cars.png", paintCars()});
    all.push_back({"train.png", paintTrain()});
    all.push_back({"signs.png", paintSigns()});
    all.push_back({"raw/toybox.bmp", paintToyboxStrip()});
    all.push_back({"raw/tray.bmp", paintTray()});
    return all;
}

std::vector<Picture> paintAllIcons() {
    std::vector<Picture> all;
    // Each size names its own folder: 48 gives "hicolor/48x48/apps/" followed by the icon's file
    // name.
    for (const int size : {256, 48}) {
        const std::string side = std::to_string(size);
        all.push_back({"hicolor/" + side + "x" + side + "/apps/brindlewick.png", paintIcon(size)});
    }
    return all;
}

void unloadPictures(std::vector<Picture>& pictures) {
    // Clearing after unloading leaves no Picture whose image has already been freed.
    for (Picture& picture : pictures) UnloadImage(picture.image);
    pictures.clear();
}

namespace {
bool opaque(const Image& image) {
    // Stops at the first pixel whose alpha is not 255; an image with no pixels counts as opaque.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (GetImageColor(image, x, y).a != 255) return false;
    return true;
}
}  // namespace

bool writePictures(const std::vector<Picture>& pictures, const std::filesystem::path& folder) {
    bool written = true;
    for (const Picture& picture : pictures) {
        const std::filesystem::path file = folder / picture.path;
        std::error_code error;
        // The error is not checked here: a folder that could not be made shows up as ExportImage
        // failing.
        std::filesystem::create_directories(file.parent_path(), error);
        // Opaque pictures (the background, and the BMPs, whose transparency is the magenta key)
        // are stored without an alpha channel.
        Image copy = ImageCopy(picture.image);
        if (opaque(copy)) ImageFormat(&copy, PIXELFORMAT_UNCOMPRESSED_R8G8B8);
        // The export comes before && so every picture is still attempted after an earlier one
        // fails.
        written = ExportImage(copy, file.string().c_str()) && written;
        UnloadImage(copy);
    }
    return written;
}

}  // namespace pictures
