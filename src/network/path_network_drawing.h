#pragma once

#include <cstdint>
#include <vector>

#include "network/path_network.h"
#include "raylib.h"
#include "view/view.h"

// The overlay's look, shared by its drawing and by whatever works out where it draws.
constexpr float PathLineThickness = 2.0f;  // screen pixels at every zoom
constexpr float PathDotRadius = 4.0f;      // pixels at zoom 1

// One yellow line of the overlay, between the squares of two nodes.
struct PathOverlayLine {
    GridPoint from;
    GridPoint to;
    bool operator==(const PathOverlayLine&) const = default;
};

// The overlay as squares: each run once, from its end with the smaller node index, in node order,
// and a dot on every node, in node order.
struct PathOverlay {
    std::vector<PathOverlayLine> lines;
    std::vector<GridPoint> dots;
};

// Replaces the overlay's content with that of the network, keeping its storage.
void collectPathOverlay(const PathNetwork& network, PathOverlay& overlay);

// Whether a run is drawn from node `from`: every run is stored at both ends.
inline bool drawsRunFrom(std::size_t from, const PathEdge& edge, std::size_t nodeCount) {
    return edge.target >= 0 && static_cast<std::size_t>(edge.target) > from &&
           static_cast<std::size_t>(edge.target) < nodeCount;
}

// The centre of a node's square on screen.
Vector2 pathNodeCentre(GridPoint node, const View& view);
// The pixels that the line between two nodes' centres, or a node's dot, can colour.
PixelBox pathLinePixels(GridPoint from, GridPoint to, const View& view);
PixelBox pathDotPixels(GridPoint node, const View& view);

// The pixels of an overlay dot of the radius drawn about a whole pixel, as raylib draws a circle (a
// fan of 36 corners), row by row from (-reach, -reach) to (reach, reach): 1 inside, 0 outside. Empty
// when some pixel centre lies so near the dot's outline that the renderer's rounding of its corners
// could move it in or out; then a dot's pixels depend on where it is drawn.
struct DotPixels {
    int reach = 0;
    std::vector<uint8_t> inside;
};
DotPixels fixedDotPixels(float radius);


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
                                      const DotStamp* stamp);
};

// What drawPathNetwork draws into the box, and no more than it needs: only the lines and dots that
// reach into it. The caller clips to the box. Dots come from the stamp when it fits the view.
void drawPathNetworkWithin(const PathNetwork& network, const View& view, const PixelBox& box,
                           const DotStamp* stamp = nullptr);
