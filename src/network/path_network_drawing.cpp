#include "network/path_network_drawing.h"

#include <cstddef>

#include "network/path_network.h"
#include "raylib.h"
#include "view/view.h"

namespace {
Vector2 nodeCentre(const PathNode& node, const View& view) {
    const float half = view.zoom * static_cast<float>(TileSize) * 0.5f;
    const Vector2 corner = gridToScreen(node.col, node.row, view.offset, view.zoom);
    return {corner.x + half, corner.y + half};
}
}  // namespace

void drawPathNetwork(const PathNetwork& network, const View& view) {
    const std::vector<PathNode>& nodes = network.nodes;
    // Each run is stored at both ends; draw it from the end with the smaller index only.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (const PathEdge& edge : nodes[i].edges) {
            if (edge.target < 0 || static_cast<std::size_t>(edge.target) <= i ||
                static_cast<std::size_t>(edge.target) >= nodes.size())
                continue;
            DrawLineEx(nodeCentre(nodes[i], view), nodeCentre(nodes[edge.target], view), 2.0f, YELLOW);
        }
    }
    // Dots over the lines.
    for (const PathNode& node : nodes) {
        const Vector2 centre = nodeCentre(node, view);
        DrawCircle(static_cast<int>(centre.x), static_cast<int>(centre.y), 4.0f * view.zoom, GREEN);
    }
}
