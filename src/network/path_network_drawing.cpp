#include "network/path_network_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "network/path_network.h"
#include "view/view.h"

namespace {
GridPoint squareOf(const PathNode& node) { return {node.col, node.row}; }

// Lines first, then the dots over them; a line or dot outside the box is left out, when one is given.
void drawOverlay(const PathNetwork& network, const View& view, const PixelBox* box, const Texture2D* stamp,
                 int reach) {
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
        const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
        if (stamp)
            DrawTexture(*stamp, x - reach, y - reach, WHITE);
        else
            DrawCircle(x, y, PathDotRadius * view.zoom, GREEN);
    }
}
}  // namespace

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

void drawPathNetwork(const PathNetwork& network, const View& view) {
    drawOverlay(network, view, nullptr, nullptr, 0);
}

void drawPathNetworkWithin(const PathNetwork& network, const View& view, const PixelBox& box,
                           const DotStamp* stamp) {
    if (stamp && stamp->fits(view))
        drawOverlay(network, view, &box, &stamp->texture, stamp->reach);
    else
        drawOverlay(network, view, &box, nullptr, 0);
}

bool DotStamp::fits(const View& view) const { return texture.id != 0 && zoom == view.zoom; }

void DotStamp::prepare(const View& view) {
    if (view.zoom == preparedZoom) return;
    preparedZoom = view.zoom;
    unload();
    const DotPixels dot = fixedDotPixels(PathDotRadius * view.zoom);
    if (dot.inside.empty()) return;
    const int side = 2 * dot.reach + 1;
    Image picture = GenImageColor(side, side, BLANK);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (dot.inside[static_cast<std::size_t>(y) * side + x]) ImageDrawPixel(&picture, x, y, GREEN);
    texture = LoadTextureFromImage(picture);
    UnloadImage(picture);
    zoom = view.zoom;
    reach = dot.reach;
}

void DotStamp::unload() {
    if (texture.id != 0) UnloadTexture(texture);
    texture = Texture2D{};
    zoom = 0.0f;
}
