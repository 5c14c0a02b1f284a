// Brindlewick: a small editor for a toy town on a square grid.
#include <string>

#include "app/editing_controls.h"
#include "app/editor_state.h"
#include "app/frame_input.h"
#include "app/hud.h"
#include "app/shell_textures.h"
#include "app/toybox.h"
#include "app/view.h"
#include "buildings/building_texture_catalog.h"
#include "raylib.h"
#include "world/tile_drawing.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
const char* const WorldFilePath = "saves/world.json";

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

    Toybox toybox = makeToybox(screenWidth);
    World world(screenHeight / TileSize, screenWidth / TileSize);
    View view;
    EditorState editor;

    while (!WindowShouldClose()) {
        // Update
        const FrameInput input = readFrameInput();
        updateView(view, input);
        countDownStatus(editor, input.dt);
        handleSaveAndLoad(editor, world, input, WorldFilePath);
        handleToolKeys(editor, input);
        const ToyboxFrame toyboxShown = updateToybox(toybox, input, toyboxFrames, trayTexture);
        const GridPoint square = screenToGrid(input.mousePosition, view);
        const HoverSquare hover{square.col, square.row, world.inGrid(square.col, square.row)};
        handleMouseEdits(editor, world, input, hover, toyboxShown.overToybox, toybox);

        // Draw, bottom layer first
        BeginDrawing();
        ClearBackground(RAYWHITE);
        drawBackground(backgroundTexture, view);
        drawTiles(world, view, tileTextures);
        world.drawBuildings(view, buildingTextures);
        if (editor.showDebug) world.drawPathNetwork(view);
        if (hover.inGrid) drawHoverPreview(editor, world, view, hover, tileTextures, buildingTextures);
        drawToybox(toyboxShown);
        drawHud(editor, hover, screenWidth, screenHeight);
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
