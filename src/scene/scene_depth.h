#pragma once

#include <vector>

#include "raylib.h"
#include "view/view.h"

// What lets movers be drawn over the cached picture of the scene, each behind whatever stands in front
// of it, without drawing that picture again: the picture keeps, beside its colours, a depth for every
// pixel (the buildings' opaque pixels at their depth in the drawing order, the path overlay nearest,
// the ground farthest). A copy of the picture, depths and all, takes the movers, drawn with the
// renderer's own depth test: each mover's pixels land only where its depth is nearer than the
// picture's there. All of it draws: it is in scene_depth_drawing.cpp.
class SceneDepth {
public:
    // Needs the window's graphics context. Stays unavailable when a shader cannot be built.
    void load();
    void unload();
    bool available() const { return depthShader_.id != 0 && presentShader_.id != 0 && moverShader_.id != 0; }

    // Between these, what is drawn writes its depth only, where its picture is opaque; the depth of each
    // shape comes in its tint (depthTint), and the nearest depth stays.
    void beginDepthPass() const;
    void endDepthPass() const;

    // Draws the boxes of the picture (a texture with a depth texture beside it, stored top row first or
    // not; the boxes in its own pixels) with its top-left corner at the point, into a target with a
    // depth texture, replacing both the colours and the depths there.
    void drawWithDepth(const RenderTexture2D& picture, bool storedTopRowFirst, Vector2 corner,
                       const std::vector<PixelBox>& boxes) const;

    // Between these, into a target with a depth texture: what is drawn, tinted by its depth
    // (depthTint), colours only the pixels where that depth is nearer than the target's, with its own
    // picture's colours as DrawTexturePro with a white tint gives them. For pictures whose every pixel
    // is opaque or transparent, as the movers' are. The target's depths stay.
    void beginMoverPass() const;
    void endMoverPass() const;

    // The tint that carries a depth from 0 (nearest) to 1 (farthest).
    static Color depthTint(float depth);

private:
    Shader depthShader_{};
    Shader presentShader_{};
    Shader moverShader_{};
    int depthTextureLocation_ = -1;
};

// A render texture whose depth is a texture too, so that it can be drawn with its depth
// (SceneDepth::drawWithDepth). Filtered by nearest texels. Empty (id 0) when it cannot be made.
RenderTexture2D loadRenderTextureWithDepth(int width, int height);

// Copies the boxes (in pixels from the top-left corner) of one render texture into the same places
// of another of the same size and storage: the colours, and with withDepths the depths too. A copy of
// the memory, where the renderer can: no drawing.
void copyBoxes(const RenderTexture2D& from, const RenderTexture2D& to, const std::vector<PixelBox>& boxes,
               bool withDepths);
