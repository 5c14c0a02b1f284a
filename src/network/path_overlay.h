#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "network/path_network.h"
#include "raylib.h"
#include "view/view.h"

// The overlay of the path network as geometry: which lines and dots it draws and which pixels they
// can colour. Its drawing is in path_network_drawing.h.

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
    bool operator==(const PathOverlay&) const = default;
};

// The overlay of the network.
PathOverlay collectPathOverlay(const PathNetwork& network);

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
