#include "scene/scene_drawing.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>

#include "buildings/building_drawing.h"
#include "buildings/building_picture.h"
#include "buildings/building_texture_catalog.h"
#include "network/path_network_drawing.h"
#include "rlgl.h"
#include "scene/scene_depth.h"
#include "scene/scene_plan.h"
#include "simulation/mover_drawing.h"
#include "simulation/mover_picture.h"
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

// Each building with a picture, and each mover, in the drawing order: buildings by their top row (in
// list order within a row), each mover after every building whose bottom edge lies no lower than its
// depth, movers in their list's order. Only those whose pixels reach into the box, when one is given.
template <typename DrawBuilding, typename DrawMover>
void inDrawingOrder(const SceneSource& scene, const PixelBox* box, DrawBuilding drawBuilding, DrawMover drawMover) {
    const std::vector<Building>& buildings = scene.world.buildings();
    const std::vector<Mover> none;
    const std::vector<Mover>& movers = scene.movers && scene.moverPictures ? *scene.movers : none;
    std::size_t nextMover = 0;
    const auto moversBefore = [&](int32_t depth) {
        for (; nextMover < movers.size() && movers[nextMover].depth < depth; ++nextMover)
            if (!box || moverPixels(movers[nextMover], scene.view).overlaps(*box)) drawMover(movers[nextMover]);
    };
    for (const std::size_t index : buildingDepthOrder(buildings)) {
        const Building& building = buildings[index];
        if (building.type == BuildingType::None || !scene.buildings.hasTexture(building.type)) continue;
        moversBefore(buildingDepth(building.y, building.height));
        const Texture2D texture = scene.buildings.getTexture(building.type);
        if (box && !buildingPixels(building, texture.width, texture.height, scene.view).overlaps(*box)) continue;
        drawBuilding(building, texture);
    }
    moversBefore(INT32_MAX);
}

void drawBuildingsWithin(const SceneSource& scene, const PixelBox& box, const PictureBatch* batch) {
    if (batch) batch->begin();
    inDrawingOrder(
        scene, &box,
        [&](const Building& building, const Texture2D& texture) {
            drawInBatch(
                batch,
                [&](const PictureBatch& pictures) {
                    return pictures.draw(texture, buildingPictureQuad(building, texture.width, texture.height, scene.view));
                },
                [&] { drawBuildingPicture(building, scene.view, scene.buildings, WHITE); });
        },
        [&](const Mover& mover) {
            drawInBatch(batch, [](const PictureBatch&) { return false; },
                        [&] { drawMover(mover, scene.view, *scene.moverPictures); });
        });
    if (batch) batch->end();
}

// The depths of what stands in the box: each building's opaque pixels at its place in the drawing
// order, and the path overlay's pixels nearest of all, as it is drawn over everything. Their order
// does not matter: the nearest depth stays.
void drawDepthsWithin(const SceneSource& scene, const PixelBox& box, const ScenePictures& pictures) {
    pictures.depth->beginDepthPass();
    for (const Building& building : scene.world.buildings()) {
        if (building.type == BuildingType::None || !scene.buildings.hasTexture(building.type)) continue;
        const Texture2D texture = scene.buildings.getTexture(building.type);
        if (!buildingPixels(building, texture.width, texture.height, scene.view).overlaps(box)) continue;
        const float value = depthBufferValue(buildingDepth(building.y, building.height), false, scene.world.rows());
        drawBuildingPicture(building, scene.view, scene.buildings, SceneDepth::depthTint(value));
    }
    // The same lines and dots as the overlay's colours, covering the same pixels.
    if (scene.showPathNetwork)
        drawPathNetworkWithin(scene.world.pathNetwork(), scene.view, box, pictures.dots, SceneDepth::depthTint(0.0f));
    pictures.depth->endDepthPass();
}
}  // namespace

void drawBackground(const Texture2D& background, const View& view) {
    const float width = static_cast<float>(background.width);
    const float height = static_cast<float>(background.height);
    DrawTexturePro(background, {0.0f, 0.0f, width, height},
                   {view.offset.x, view.offset.y, width * view.zoom, height * view.zoom}, {0.0f, 0.0f}, 0.0f,
                   WHITE);
}

void drawScene(const SceneSource& scene) {
    ClearBackground(RAYWHITE);
    drawBackground(scene.background, scene.view);
    drawTiles(scene.world, scene.view, scene.tiles);
    inDrawingOrder(
        scene, nullptr,
        [&](const Building& building, const Texture2D&) { drawBuildingPicture(building, scene.view, scene.buildings, WHITE); },
        [&](const Mover& mover) { drawMover(mover, scene.view, *scene.moverPictures); });
    if (scene.showPathNetwork) drawPathNetwork(scene.world.pathNetwork(), scene.view);
}

void drawScene(const World& world, const View& view, const Texture2D& background, const TileTextureCatalog& tiles,
               const BuildingTextureCatalog& buildings, bool showPathNetwork) {
    drawScene(SceneSource{world, view, background, tiles, buildings, showPathNetwork});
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
    if (pictures.depth) drawDepthsWithin(scene, box, pictures);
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

PixelBox seeThroughPixels(const Texture2D& texture) {
    if (texture.id == 0) return {};
    Image image = LoadImageFromTexture(texture);
    ImageFormat(&image, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    PixelBox box{image.width, image.height, 0, 0};
    const auto* const pixels = static_cast<const unsigned char*>(image.data);
    for (int y = 0; pixels && y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char alpha = pixels[(static_cast<std::size_t>(y) * image.width + x) * 4 + 3];
            if (alpha == 0 || alpha == 255) continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
        }
    UnloadImage(image);
    return box.isEmpty() ? PixelBox{} : box;
}
