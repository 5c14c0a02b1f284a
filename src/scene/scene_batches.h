#pragma once

#include "network/path_network_drawing.h"
#include "scene/scene_drawing.h"
#include "view/picture_batch.h"

// The batches of the catalogs' pictures that drawSceneWithin draws each layer through in one draw
// call, made again when the catalogs hold other textures, and the overlay's dot for the view's zoom.
// All of it draws: it is in scene_batches_drawing.cpp.
class SceneBatches {
public:
    // The pictures to draw the scene with (no depths); a batch that cannot be made is missing, and
    // drawSceneWithin then draws that layer piece by piece. Needs the window's graphics context.
    ScenePictures picturesFor(const SceneSource& scene);
    void unload();

private:
    PictureBatch groundPictures;
    PictureBatch buildingPictures;
    DotStamp dotStamp;
};
