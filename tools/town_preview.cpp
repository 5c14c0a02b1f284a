// Shows a small sample town drawn with the editor's pictures, the way the editor draws them, to
// judge the pictures by eye: every road shape, a rail loop, paths and all three buildings.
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
#include "view/view.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {

// ---- The sample town -----------------------------------------------------------------------

// Road pieces from (c0, r0) to (c1, r1) inclusive along a row or a column, one per 2 squares.
void roadLine(World& world, int c0, int r0, int c1, int r1) {
    if (r0 == r1)
        for (int c = c0; c <= c1; c += 2) world.placeTile(c, r0, TileType::Road, 0.0f);
    else
        for (int r = r0; r <= r1; r += 2) world.placeTile(c0, r, TileType::Road, 0.0f);
}

// Single-square pieces (paths, straight track) over a row or a column, inclusive.
void squareLine(World& world, TileType type, int c0, int r0, int c1, int r1, float rotation = 0.0f) {
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) world.placeTile(c, r, type, rotation);
}

void buildSampleTown(World& world) {
    // A ring road with a cross in the middle: turns in all four corners, tees where the middle
    // roads meet the ring, and a dead-end spur leaving the ring on each side.
    roadLine(world, 8, 6, 48, 6);
    roadLine(world, 8, 30, 48, 30);
    roadLine(world, 8, 6, 8, 30);
    roadLine(world, 48, 6, 48, 30);
    roadLine(world, 8, 18, 48, 18);
    roadLine(world, 28, 6, 28, 30);
    roadLine(world, 18, 2, 18, 4);    // north spur: ends facing south
    roadLine(world, 2, 12, 6, 12);    // west spur
    roadLine(world, 38, 32, 38, 36);  // south spur
    roadLine(world, 50, 24, 54, 24);  // east spur, ending against a sidewalk
    squareLine(world, TileType::Path, 56, 21, 56, 28);
    roadLine(world, 18, 32, 18, 34);  // a street that runs into a sidewalk
    squareLine(world, TileType::Path, 12, 36, 25, 36);

    // A row of houses along the middle road, with a sidewalk and garden paths.
    squareLine(world, TileType::Path, 10, 17, 27, 17);
    squareLine(world, TileType::Path, 12, 16, 12, 16);
    squareLine(world, TileType::Path, 17, 16, 17, 16);
    squareLine(world, TileType::Path, 22, 16, 22, 16);
    world.placeBuilding(BuildingType::RedHouse, 11, 13);
    world.placeBuilding(BuildingType::House, 16, 13);
    world.placeBuilding(BuildingType::RedHouse, 21, 13);
    world.placeBuilding(BuildingType::House, 12, 9);
    world.placeBuilding(BuildingType::PizzaShop, 20, 9);

    // A pizza shop on the corner, with its own bit of sidewalk.
    squareLine(world, TileType::Path, 34, 17, 41, 17);
    world.placeBuilding(BuildingType::PizzaShop, 36, 14);
    world.placeBuilding(BuildingType::House, 31, 9);
    world.placeBuilding(BuildingType::RedHouse, 42, 9);

    // A park with a loop of paths, joined to the middle road by one square.
    squareLine(world, TileType::Path, 14, 20, 14, 21);
    squareLine(world, TileType::Path, 12, 22, 25, 22);
    squareLine(world, TileType::Path, 12, 27, 25, 27);
    squareLine(world, TileType::Path, 12, 23, 12, 26);
    squareLine(world, TileType::Path, 25, 23, 25, 26);
    world.placeBuilding(BuildingType::RedHouse, 17, 23);

    // A street of mixed houses.
    world.placeBuilding(BuildingType::House, 31, 21);
    world.placeBuilding(BuildingType::RedHouse, 36, 21);
    world.placeBuilding(BuildingType::House, 41, 21);
    world.placeBuilding(BuildingType::PizzaShop, 32, 26);
    world.placeBuilding(BuildingType::RedHouse, 42, 26);

    // A rail loop: a corner in each of the four turns, straight track between them.
    world.placeTile(58, 16, TileType::TrackCorner, 180.0f);
    world.placeTile(75, 16, TileType::TrackCorner, 270.0f);
    world.placeTile(58, 38, TileType::TrackCorner, 90.0f);
    world.placeTile(75, 38, TileType::TrackCorner, 0.0f);
    squareLine(world, TileType::Track, 61, 17, 74, 17);
    squareLine(world, TileType::Track, 61, 39, 74, 39);
    squareLine(world, TileType::Track, 59, 19, 59, 37, 90.0f);
    squareLine(world, TileType::Track, 76, 19, 76, 37, 90.0f);
    world.placeBuilding(BuildingType::House, 63, 22);
    world.placeBuilding(BuildingType::RedHouse, 68, 22);
    world.placeBuilding(BuildingType::PizzaShop, 65, 31);
}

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
    World world(height / TileSize, width / TileSize);
    buildSampleTown(world);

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
