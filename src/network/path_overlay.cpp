#include "network/path_overlay.h"

#include <algorithm>
#include <cmath>

void collectPathOverlay(const PathNetwork& network, PathOverlay& overlay) {
    overlay.lines.clear();
    overlay.dots.clear();
    const std::vector<PathNode>& nodes = network.nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const GridPoint from{nodes[i].col, nodes[i].row};
        for (const PathEdge& edge : nodes[i].edges)
            if (drawsRunFrom(i, edge, nodes.size()))
                overlay.lines.push_back({from, GridPoint{nodes[edge.target].col, nodes[edge.target].row}});
        overlay.dots.push_back(from);
    }
}

Vector2 pathNodeCentre(GridPoint node, const View& view) {
    const float half = view.zoom * static_cast<float>(TileSize) * 0.5f;
    const Vector2 corner = gridToScreen(node.col, node.row, view.offset, view.zoom);
    return {corner.x + half, corner.y + half};
}

PixelBox pathLinePixels(GridPoint from, GridPoint to, const View& view) {
    const Vector2 a = pathNodeCentre(from, view);
    const Vector2 b = pathNodeCentre(to, view);
    const float half = PathLineThickness / 2.0f;
    return pixelsAround(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
                        std::max(a.y, b.y) + half);
}

PixelBox pathDotPixels(GridPoint node, const View& view) {
    const Vector2 centre = pathNodeCentre(node, view);
    // The dot is drawn about the centre cut to whole pixels, as the drawing does; far off the screen
    // the cut moves it by less than the spare pixel.
    const auto cut = [](float v) { return std::fabs(v) < 1e9f ? static_cast<float>(static_cast<int>(v)) : v; };
    const float x = cut(centre.x);
    const float y = cut(centre.y);
    const float radius = PathDotRadius * view.zoom;
    return pixelsAround(x - radius, y - radius, x + radius, y + radius);
}
