// Brindlewick: a small editor for a toy town on a square grid.
#include <string>

#include "app/frame_input.h"
#include "app/shell_textures.h"
#include "app/view.h"
#include "buildings/building_texture_catalog.h"
#include "raylib.h"
#include "world/tile_drawing.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
void drawBackground(const Texture2D& background, const View& view) {
    const float width = static_cast<float>(background.width);
    const float height = static_cast<float>(background.height);
    DrawTexturePro(background, {0.0f, 0.0f, width, height},
                   {view.offset.x, view.offset.y, width * view.zoom, height * view.zoom}, {0.0f, 0.0f}, 0.0f,
                   WHITE);
}
}  // namespace

int main() {
    // Initialization: the background picture sets the window's size, so it is read before the window opens;
    // textures come after, since raylib makes them in the window's graphics context.
    Image backgroundImage = LoadImage("resources/background00.png");
    const int screenWidth = backgroundImage.width;
    const int screenHeight = backgroundImage.height;
    InitWindow(screenWidth, screenHeight, "Brindlewick");
    SetTargetFPS(60);
    const Texture2D backgroundTexture = LoadTextureFromImage(backgroundImage);
    UnloadImage(backgroundImage);
    TileTextureCatalog tileTextures;
    tileTextures.load();
    BuildingTextureCatalog buildingTextures;
    buildingTextures.load();

    const ToyboxFrames toyboxFrames = loadToyboxFrames();
    const Texture2D trayTexture = loadTrayTexture();

    World world(screenHeight / TileSize, screenWidth / TileSize);
    View view;
    bool showDebug = false;

    while (!WindowShouldClose()) {
        // Update
        const FrameInput input = readFrameInput();
        updateView(view, input);

        const GridPoint hover = screenToGrid(input.mousePosition, view);
        const bool hoverInGrid = world.inGrid(hover.col, hover.row);
        (void)hoverInGrid;

        // Draw, bottom layer first
        BeginDrawing();
        ClearBackground(RAYWHITE);
        drawBackground(backgroundTexture, view);
        drawTiles(world, view, tileTextures);
        world.drawBuildings(view, buildingTextures);
        if (showDebug) world.drawPathNetwork(view);
        EndDrawing();
    }

    // De-initialization: every texture goes while the graphics context still exists.
    unloadToyboxFrames(toyboxFrames);
    UnloadTexture(trayTexture);
    UnloadTexture(backgroundTexture);
    tileTextures.unload();
    buildingTextures.unload();
    CloseWindow();
    return 0;
}
