#include "network/path_overlay.h"

#include <algorithm>
#include <cmath>

PathOverlay collectPathOverlay(const PathNetwork& network) {
    PathOverlay overlay;
    const std::vector<PathNode>& nodes = network.nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const GridPoint from{nodes[i].col, nodes[i].row};
        for (const PathEdge& edge : nodes[i].edges)
            if (drawsRunFrom(i, edge, nodes.size()))
                overlay.lines.push_back({from, GridPoint{nodes[edge.target].col, nodes[edge.target].row}});
        overlay.dots.push_back(from);
    }
    return overlay;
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

DotPixels fixedDotPixels(float radius) {
    if (!std::isfinite(radius) || radius <= 0.0f || radius > 1000.0f) return {};
    // raylib's corners, in its order and arithmetic: a fan from 0 degrees in 36 steps, two per quad.
    constexpr float Pi = 3.14159265358979323846f;
    constexpr float DegreesToRadians = Pi / 180.0f;
    const float step = 360.0f / 36.0f;
    std::vector<Vector2> corners;
    float angle = 0.0f;
    for (int i = 0; i < 18; ++i) {
        for (const float a : {angle, angle + step, angle + step * 2.0f})
            corners.push_back({std::cos(DegreesToRadians * a) * radius, std::sin(DegreesToRadians * a) * radius});
        angle += step * 2.0f;
    }
    // Corners are rounded to 1/256 of a pixel, after float error: a pixel centre nearer the outline
    // than a few of those could go either way.
    constexpr double Clearance = 4.0 / 256.0;
    DotPixels dot;
    dot.reach = static_cast<int>(std::ceil(radius)) + 1;
    const int side = 2 * dot.reach + 1;
    dot.inside.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
    for (int py = -dot.reach; py <= dot.reach; ++py) {
        for (int px = -dot.reach; px <= dot.reach; ++px) {
            const double cx = px + 0.5, cy = py + 0.5;
            bool inside = true;
            for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
                const double ax = corners[i].x, ay = corners[i].y;
                const double dx = corners[i + 1].x - ax, dy = corners[i + 1].y - ay;
                const double length2 = dx * dx + dy * dy;
                if (length2 == 0.0) continue;
                const double t = std::clamp(((cx - ax) * dx + (cy - ay) * dy) / length2, 0.0, 1.0);
                const double ex = ax + t * dx - cx, ey = ay + t * dy - cy;
                if (ex * ex + ey * ey <= Clearance * Clearance) return {};
                // The corners run clockwise on screen: inside lies to the right of every edge.
                inside = inside && dx * (cy - ay) - dy * (cx - ax) > 0.0;
            }
            dot.inside[static_cast<std::size_t>(py + dot.reach) * side + static_cast<std::size_t>(px + dot.reach)] = inside;
        }
    }
    return dot;
}
