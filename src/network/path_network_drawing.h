#pragma once

#include <optional>
#include <vector>

#include "network/path_network.h"
#include "network/path_overlay.h"
#include "raylib.h"
#include "view/view.h"

// Drawing the path network over the scene. Where it draws is worked out in path_overlay.h.

// The network over the scene: a yellow line for every run, then a green dot on every node.
void drawPathNetwork(const PathNetwork& network, const View& view);

// An overlay dot's pixels as a picture, for zooms where they do not depend on where the dot is
// drawn (fixedDotPixels): a dot is then one quad of it, and all the dots one draw call, where raylib
// draws each as 36 triangles. The picture holds the dot's colour and transparency around it, so a
// dot drawn from it replaces the same pixels with the same colour.
class DotStamp {
public:
    // Makes the picture for the view's zoom, when the last one was for another. Needs the window's
    // graphics context.
    void prepare(const View& view);
    void unload();
    // Whether dots at this zoom are drawn from the picture.
    bool fits(const View& view) const;

private:
    Texture2D texture{};
    float zoom = 0.0f;
    float preparedZoom = -1.0f;  // the zoom last asked for, with or without a picture
    int reach = 0;

    friend void drawPathNetworkWithin(const PathNetwork& network, const View& view, const PixelBox& box,
                                      const DotStamp* stamp, std::optional<Color> oneColour);
    friend void drawPathOverlayParts(const std::vector<PathOverlayLine>& lines, const std::vector<GridPoint>& dots,
                                     const View& view, const DotStamp* stamp);
};

// Some of the overlay's lines and dots, drawn as drawPathNetwork draws them (lines first), dots from the
// stamp when it fits the view.
void drawPathOverlayParts(const std::vector<PathOverlayLine>& lines, const std::vector<GridPoint>& dots,
                          const View& view, const DotStamp* stamp);

// What drawPathNetwork draws into the box, and no more than it needs: only the lines and dots that
// reach into it. The caller clips to the box. Dots come from the stamp when it fits the view. With one
// colour, lines and dots are all drawn in it (or tinted by it, from the stamp), covering the same pixels.
void drawPathNetworkWithin(const PathNetwork& network, const View& view, const PixelBox& box,
                           const DotStamp* stamp = nullptr, std::optional<Color> oneColour = std::nullopt);
