#pragma once

#include <vector>

#include "raylib.h"
#include "view/view.h"

// What lets movers be drawn over the cached picture of the scene, each behind whatever building stands
// in front of it, without drawing that picture again: the picture keeps, beside its colours, a depth
// for every pixel (the buildings' opaque pixels at their depth in the drawing order, the ground
// farthest), and a mover's pixels are drawn over the presented picture only where its own depth is
// nearer than the picture's there. All of it draws: it is in scene_depth_drawing.cpp.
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

    // Between these, what is drawn on the screen, where the picture is presented whole, with its colours
    // those of its own picture tinted white; what is tinted to be tested (moverTint) colours only the
    // pixels where its depth is nearer than the picture's.
    void beginMoverPass(const RenderTexture2D& picture, bool storedTopRowFirst) const;
    void endMoverPass() const;

    // The tint that carries a depth from 0 (nearest) to 1 (farthest).
    static Color depthTint(float depth);
    // The tint of a mover: its depth, and whether it is tested against the picture's depths.
    static Color moverTint(float depth, bool tested);

private:
    Shader depthShader_{};
    Shader presentShader_{};
    Shader moverShader_{};
    int depthTextureLocation_ = -1;
    int pictureDepthLocation_ = -1;
    int topRowLocation_ = -1;
};

// A render texture whose depth is a texture too, so that it can be drawn with its depth
// (SceneDepth::drawWithDepth). Filtered by nearest texels. Empty (id 0) when it cannot be made.
RenderTexture2D loadRenderTextureWithDepth(int width, int height);
