/*
 * Gathers the textures the catalogs hold now, tiles and then buildings, and hands each list to its
 * batch, which reloads only when its textures differ; the overlay's dot is prepared for the view
 * only while the path network shows.
 */
#include "scene/scene_batches.h"

#include <vector>

#include "buildings/building_texture_catalog.h"
#include "world/tile_texture_catalog.h"

ScenePictures SceneBatches::picturesFor(const SceneSource& scene) {
    std::vector<Texture2D> pictureList;
    const auto batchOf = [&pictureList](PictureBatch& batch) -> const PictureBatch* {
        if (!batch.holdsExactly(pictureList)) batch.load(pictureList);
        // A batch that still cannot be made yields null, so that layer is drawn piece by piece.
        return batch.available() ? &batch : nullptr;
    };
    for (const TilePictureFile& file : tilePictureFiles) {
        const Texture2D texture = textureOrEmpty(scene.tiles.textures, file.key);
        if (texture.id != 0) pictureList.push_back(texture);
    }
    ScenePictures found;
    found.ground = batchOf(groundPictures);
    // The same list is reused, so the tile textures must go before the buildings' are gathered.
    pictureList.clear();
    for (const BuildingType type : {BuildingType::RedHouse, BuildingType::House, BuildingType::PizzaShop}) {
        const Texture2D texture = scene.buildings.getTexture(type);
        if (texture.id != 0) pictureList.push_back(texture);
    }
    found.buildings = batchOf(buildingPictures);
    if (scene.showPathNetwork) {
        dotStamp.prepare(scene.view);
        found.dots = &dotStamp;
    }
    return found;
}

void SceneBatches::unload() {
    groundPictures.unload();
    buildingPictures.unload();
    dotStamp.unload();
}
