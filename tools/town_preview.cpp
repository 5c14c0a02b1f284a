// Shows the small sample town (makeSampleTown, tests/support/towns.h) drawn with the editor's pictures,
// the way the editor draws them, to judge the pictures by eye: every road shape, a rail loop, paths and
// all three buildings.
//
//   town_preview             a window; wheel zooms, middle button pans, Escape quits
//   town_preview --shots DIR writes screenshots at zoom 1, 2 and 3 into DIR and quits
//
// Run from the repository root: the pictures are read from "resources/", as the editor reads them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "app/editing/frame_input.h"
#include "app/shell/picture_files.h"
#include "app/hud/toybox_drawing.h"
#include "app/editing/view_controls.h"
#include "buildings/building_texture_catalog.h"
#include "raylib.h"
#include "rlgl.h"
#include "scene/scene_drawing.h"
#include "support/towns.h"
#include "view/view.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {

// ---- Drawing, with the editor's own catalogs and drawing ------------------------------------

struct Pictures {
    Texture2D background{};
    TileTextureCatalog tiles;
    BuildingTextureCatalog buildings;
    ToyboxFrames toyboxFrames{};
};

void loadPictures(Pictures& pictures) {
    pictures.background = LoadTexture("resources/background00.png");
    pictures.tiles.load(readPictureFile);
    pictures.buildings.load(readPictureFile);
    pictures.toyboxFrames = loadToyboxFrames();
}

void unloadPictures(Pictures& pictures) {
    UnloadTexture(pictures.background);
    pictures.tiles.unload();
    pictures.buildings.unload();
    unloadToyboxFrames(pictures.toyboxFrames);
}

void drawTown(const World& world, const View& view, const Pictures& pictures, int screenWidth) {
    drawScene(world, view, pictures.background, pictures.tiles, pictures.buildings, false);
    DrawTexture(pictures.toyboxFrames[0], screenWidth - 186, 20, WHITE);
}

// ---- Screenshots ----------------------------------------------------------------------------

struct Shot {
    const char* name;
    float zoom;
    int centreCol;  // the square shown in the middle of the window
    int centreRow;
};

// True when every screenshot was written.
bool takeShots(const World& world, const Pictures& pictures, int width, int height, const std::filesystem::path& folder) {
    static constexpr Shot Shots[] = {
        {"town-zoom1", 1.0f, 0, 0},           {"town-zoom2-centre", 2.0f, 28, 18},
        {"zoom3-houses", 3.0f, 18, 14},       {"zoom3-cross", 3.0f, 30, 20},
        {"zoom3-rail-top-left", 3.0f, 64, 22}, {"zoom3-rail-bottom-right", 3.0f, 70, 36},
        {"zoom3-east-spur", 3.0f, 52, 24},    {"zoom3-west-north", 3.0f, 10, 8},
        {"zoom3-south", 3.0f, 24, 32},        {"zoom3-corner", 3.0f, 44, 28},
        {"zoom1.5-park", 1.5f, 24, 24},
    };
    std::filesystem::create_directories(folder);
    bool written = true;
    for (const Shot& shot : Shots) {
        View view;
        view.zoom = shot.zoom;
        if (shot.zoom > 1.0f) {
            const float square = TileSize * shot.zoom;
            view.offset = {width / 2.0f - (shot.centreCol + 0.5f) * square, height / 2.0f - (shot.centreRow + 0.5f) * square};
        }
        BeginDrawing();
        drawTown(world, view, pictures, width);
        rlDrawRenderBatchActive();
        Image image = LoadImageFromScreen();
        EndDrawing();
        written &= ExportImage(image, (folder / (std::string(shot.name) + ".png")).string().c_str());
        UnloadImage(image);
    }
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    const bool shots = argc == 3 && std::string(argv[1]) == "--shots";
    if (argc != 1 && !shots) {
        std::fprintf(stderr, "usage: %s [--shots FOLDER]\n", argv[0]);
        return 2;
    }
    SetTraceLogLevel(LOG_WARNING);
    Image background = LoadImage("resources/background00.png");
    const int width = background.width;
    const int height = background.height;
    UnloadImage(background);
    if (width == 0 || height == 0) {
        std::fprintf(stderr, "resources/background00.png not found: run from the repository root\n");
        return 1;
    }
    InitWindow(width, height, "Brindlewick town preview");
    SetTargetFPS(60);
    Pictures pictures;
    loadPictures(pictures);
    const World world = makeSampleTown(height / TileSize, width / TileSize);

    int status = 0;
    if (shots) {
        if (!takeShots(world, pictures, width, height, argv[2])) status = 1;
    } else {
        // Zoom and pan as in the editor.
        View view;
        while (!WindowShouldClose()) {
            updateView(view, readFrameInput());
            BeginDrawing();
            drawTown(world, view, pictures, width);
            EndDrawing();
        }
    }

    unloadPictures(pictures);
    CloseWindow();
    return status;
}
