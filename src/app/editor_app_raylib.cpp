#include "app/editor_app.h"

#include "app/hud.h"
#include "app/view_controls.h"
#include "scene/scene_drawing.h"

namespace {
const char* const WorldFilePath = "saves/world.json";

void drawTown(const EditorApp& app) {
    drawScene(app.world, app.view, app.backgroundTexture, app.tileTextures, app.buildingTextures,
              app.editor.showDebug);
}
}  // namespace

void startEditor(EditorApp& app) {
    // The background picture sets the window's size, so it is read before the window opens; textures
    // come after, since raylib makes them in the window's graphics context.
    Image backgroundImage = LoadImage("resources/background00.png");
    app.screenWidth = backgroundImage.width;
    app.screenHeight = backgroundImage.height;
    InitWindow(app.screenWidth, app.screenHeight, "Brindlewick");
    SetTargetFPS(60);
    app.backgroundTexture = LoadTextureFromImage(backgroundImage);
    UnloadImage(backgroundImage);
    app.tileTextures.load();
    app.buildingTextures.load();
    app.toyboxFrames = loadToyboxFrames();
    app.trayTexture = loadTrayTexture();
    app.scene.load(app.screenWidth, app.screenHeight);

    app.toybox = makeToybox(app.screenWidth);
    app.world = World(app.screenHeight / TileSize, app.screenWidth / TileSize);
    app.view = View{};
    app.editor = EditorState{};
}

void updateFrame(EditorApp& app, const FrameInput& input) {
    updateView(app.view, input);
    countDownStatus(app.editor, input.dt);
    handleSaveAndLoad(app.editor, app.world, input, WorldFilePath);
    handleToolKeys(app.editor, input);
    app.toyboxShown = updateToybox(app.toybox, input, app.toyboxFrames, app.trayTexture);
    const GridPoint square = screenToGrid(input.mousePosition, app.view);
    app.hover = HoverSquare{square.col, square.row, app.world.inGrid(square.col, square.row)};
    handleMouseEdits(app.editor, app.world, input, app.hover, app.toyboxShown.overToybox, app.toybox);
}

void drawFrameLayers(EditorApp& app) {
    if (app.useSceneCache && app.scene.available()) {
        app.scene.update(SceneSource{app.world, app.view, app.backgroundTexture, app.tileTextures, app.buildingTextures,
                                     app.editor.showDebug});
        app.scene.present();
    } else {
        drawTown(app);
    }
    if (app.hover.inGrid)
        drawHoverPreview(app.editor, app.world, app.view, app.hover, app.tileTextures, app.buildingTextures);
    drawToybox(app.toyboxShown);
    drawHud(app.editor, app.hover, app.screenWidth, app.screenHeight);
}

void drawFrame(EditorApp& app) {
    BeginDrawing();
    drawFrameLayers(app);
    EndDrawing();
}

void shutdownEditor(EditorApp& app) {
    unloadToyboxFrames(app.toyboxFrames);
    UnloadTexture(app.trayTexture);
    UnloadTexture(app.backgroundTexture);
    app.tileTextures.unload();
    app.buildingTextures.unload();
    app.scene.unload();
    CloseWindow();
}
