#include "scene/scene_drawing.h"

#include "buildings/building_drawing.h"
#include "network/path_network_drawing.h"
#include "view/picture_batch.h"
#include "view/view.h"
#include "world/tile_drawing.h"
#include "world/world.h"

void drawBackground(const Texture2D& background, const View& view) {
    const float width = static_cast<float>(background.width);
    const float height = static_cast<float>(background.height);
    DrawTexturePro(background, {0.0f, 0.0f, width, height},
                   {view.offset.x, view.offset.y, width * view.zoom, height * view.zoom}, {0.0f, 0.0f}, 0.0f,
                   WHITE);
}

void drawScene(const World& world, const View& view, const Texture2D& background, const TileTextureCatalog& tiles,
               const BuildingTextureCatalog& buildings, bool showPathNetwork) {
    ClearBackground(RAYWHITE);
    drawBackground(background, view);
    drawTiles(world, view, tiles);
    drawBuildings(world.buildings(), view, buildings);
    if (showPathNetwork) drawPathNetwork(world.pathNetwork(), view);
}

void drawSceneWithin(const SceneSource& scene, const PixelBox& box) {
    drawSceneWithin(scene, box, ScenePictures{});
}

void drawSceneWithin(const SceneSource& scene, const PixelBox& box, const ScenePictures& pictures) {
    if (box.isEmpty()) return;
    // Clipping decides only which pixels a shape may colour, never their colour: every shape that
    // reaches into the box, drawn in the scene's order, colours it as the whole scene does.
    BeginScissorMode(box.left, box.top, box.right - box.left, box.bottom - box.top);
    ClearBackground(RAYWHITE);
    drawBackground(scene.background, scene.view);
    if (pictures.ground) pictures.ground->begin();
    drawTilesWithin(scene.world, scene.view, scene.tiles, box, pictures.ground);
    if (pictures.ground) pictures.ground->end();
    if (pictures.buildings) pictures.buildings->begin();
    drawBuildingsWithin(scene.world.buildings(), scene.view, scene.buildings, box, pictures.buildings);
    if (pictures.buildings) pictures.buildings->end();
    if (scene.showPathNetwork) drawPathNetworkWithin(scene.world.pathNetwork(), scene.view, box, pictures.dots);
    EndScissorMode();
}
