#pragma once

#include "raylib.h"

// What lets movers be drawn over the cached picture of the scene, each behind whatever stands in
// front of it, without drawing that picture again: the picture keeps, beside its colours, a depth for
// every pixel (the buildings' opaque pixels at their depth in the drawing order, the overlay nearest,
// the ground farthest), and the movers are drawn over it tested against that depth. All of it draws:
// it is in scene_depth_drawing.cpp.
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

    // Draws the picture (a texture with a depth texture beside it, stored top row first or not) with
    // its top-left corner at the point, replacing both the colours and the depths there.
    void drawWithDepth(const RenderTexture2D& picture, bool storedTopRowFirst, Vector2 corner) const;

    // Between these, what is drawn colours only the pixels where its depth, from its tint, is nearer
    // than what is there, and writes no depth; its colours are those of its picture tinted white.
    void beginMoverPass() const;
    void endMoverPass() const;

    // The tint that carries a depth from 0 (nearest) to 1 (farthest).
    static Color depthTint(float depth);
    // Whether the window's own buffer has depths, as drawing movers by depth on it needs.
    static bool screenHasDepth();

private:
    Shader depthShader_{};
    Shader presentShader_{};
    Shader moverShader_{};
    int depthTextureLocation_ = -1;
};

// A render texture whose depth is a texture too, so that it can be drawn with its depth
// (SceneDepth::drawWithDepth). Filtered by nearest texels. Empty (id 0) when it cannot be made.
RenderTexture2D loadRenderTextureWithDepth(int width, int height);
