#include "network/path_network_drawing.h"

#include <cstddef>

#include "network/path_network.h"
#include "network/path_overlay.h"
#include "raylib.h"
#include "view/view.h"

namespace {
GridPoint squareOf(const PathNode& node) { return {node.col, node.row}; }

// Lines first, then the dots over them; a line or dot outside the box is left out, when one is given.
void drawOverlay(const PathNetwork& network, const View& view, const PixelBox* box) {
    const std::vector<PathNode>& nodes = network.nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (const PathEdge& edge : nodes[i].edges) {
            if (!drawsRunFrom(i, edge, nodes.size())) continue;
            const GridPoint from = squareOf(nodes[i]);
            const GridPoint to = squareOf(nodes[edge.target]);
            if (box && !pathLinePixels(from, to, view).overlaps(*box)) continue;
            DrawLineEx(pathNodeCentre(from, view), pathNodeCentre(to, view), PathLineThickness, YELLOW);
        }
    }
    for (const PathNode& node : nodes) {
        if (box && !pathDotPixels(squareOf(node), view).overlaps(*box)) continue;
        const Vector2 centre = pathNodeCentre(squareOf(node), view);
        DrawCircle(static_cast<int>(centre.x), static_cast<int>(centre.y), PathDotRadius * view.zoom, GREEN);
    }
}
}  // namespace

void drawPathNetwork(const PathNetwork& network, const View& view) {
    drawOverlay(network, view, nullptr);
}

void drawPathNetworkWithin(const PathNetwork& network, const View& view, const PixelBox& box) {
    drawOverlay(network, view, &box);
}
