#include "scene/scene_drawing.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "buildings/building_drawing.h"
#include "buildings/building_picture.h"
#include "buildings/building_texture_catalog.h"
#include "network/path_network_drawing.h"
#include "rlgl.h"
#include "view/picture_batch.h"
#include "view/view.h"
#include "world/tile_drawing.h"
#include "world/world.h"

namespace {
// Within a batch that has begun, draws through it, or on its own with the batch paused. Clipping and
// order stay those of the whole scene, so each pixel comes out as drawn piece by piece.
template <typename ThroughBatch, typename OnItsOwn>
void drawInBatch(const PictureBatch* batch, ThroughBatch throughBatch, OnItsOwn onItsOwn) {
    if (batch && throughBatch(*batch)) return;
    if (batch) batch->end();
    onItsOwn();
    if (batch) batch->begin();
}

void drawGroundWithin(const SceneSource& scene, const PixelBox& box, const PictureBatch* batch) {
    if (batch) batch->begin();
    for (const GridPoint origin : tileOriginsWithin(scene.world, scene.view, box)) {
        const Cell cell = scene.world.cellAt(origin.col, origin.row);
        const TilePicture picture = tilePictureFor(cell);
        drawInBatch(
            batch,
            [&](const PictureBatch& pictures) {
                if (!scene.tiles.hasTexture(cell.type, picture.variant)) return false;
                const Texture2D texture = scene.tiles.getTexture(cell.type, picture.variant);
                const float size = static_cast<float>(tileFootprint(cell.type) * TileSize) * scene.view.zoom;
                const Vector2 corner = gridToScreen(origin.col, origin.row, scene.view.offset, scene.view.zoom);
                return pictures.draw(texture, tilePieceQuad(picture, corner, size, texture.width, texture.height));
            },
            [&] { drawTileOrigin(scene.tiles, origin.col, origin.row, cell, scene.view); });
    }
    if (batch) batch->end();
}

void drawBuildingsWithin(const SceneSource& scene, const PixelBox& box, const PictureBatch* batch) {
    if (batch) batch->begin();
    const std::vector<Building>& buildings = scene.world.buildings();
    for (const std::size_t index : buildingDepthOrder(buildings)) {
        const Building& building = buildings[index];
        if (building.type == BuildingType::None || !scene.buildings.hasTexture(building.type)) continue;
        const Texture2D texture = scene.buildings.getTexture(building.type);
        if (!buildingPixels(building, texture.width, texture.height, scene.view).overlaps(box)) continue;
        drawInBatch(
            batch,
            [&](const PictureBatch& pictures) {
                return pictures.draw(texture, buildingPictureQuad(building, texture.width, texture.height, scene.view));
            },
            [&] { drawBuildingPicture(building, scene.view, scene.buildings, WHITE); });
    }
    if (batch) batch->end();
}
}  // namespace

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

void drawSceneWithin(const SceneSource& scene, const PixelBox& box, const ScenePictures& pictures) {
    if (box.isEmpty()) return;
    // Clipping decides only which pixels a shape may colour, never their colour: every shape that
    // reaches into the box, drawn in the scene's order, colours it as the whole scene does.
    BeginScissorMode(box.left, box.top, box.right - box.left, box.bottom - box.top);
    ClearBackground(RAYWHITE);
    drawBackground(scene.background, scene.view);
    drawGroundWithin(scene, box, pictures.ground);
    drawBuildingsWithin(scene, box, pictures.buildings);
    if (scene.showPathNetwork) drawPathNetworkWithin(scene.world.pathNetwork(), scene.view, box, pictures.dots);
    EndScissorMode();
}

bool flipLikeTheWindow(const RenderTexture2D& target) {
    while (glGetError() != GL_NO_ERROR) {
    }
    rlEnableFramebuffer(target.id);
    glFramebufferParameteri(GL_FRAMEBUFFER, GL_FRAMEBUFFER_FLIP_Y_MESA, GL_TRUE);
    const bool flipped = glGetError() == GL_NO_ERROR;
    rlDisableFramebuffer();
    return flipped;
}
