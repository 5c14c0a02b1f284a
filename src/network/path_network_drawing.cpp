/*
 * Draws the path network overlay with raylib, yellow lines first and green dots over them.
 * drawOverlay does the work for both the whole-network and the boxed drawing; drawPathOverlayParts
 * draws lines and dots already collected. DotStamp keeps a picture of one dot for one zoom:
 * prepare must run, with a graphics context, before fits can be true, and unload frees the
 * picture.
 */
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
                 int reach, std::optional<Color> oneColour = std::nullopt) {
    const Color lineColour = oneColour.value_or(YELLOW);
    const Color dotColour = oneColour.value_or(GREEN);
    const Color stampTint = oneColour.value_or(WHITE);
    const std::vector<PathNode>& nodes = network.nodes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (const PathEdge& edge : nodes[i].edges) {
            // Each run is stored at both ends, so only the end with the smaller index draws it:
            // node 2's edge to node 5 is drawn, and node 5's edge back to 2 is skipped.
            if (!drawsRunFrom(i, edge, nodes.size())) continue;
            const GridPoint from = squareOf(nodes[i]);
            const GridPoint to = squareOf(nodes[edge.target]);
            if (box && !pathLinePixels(from, to, view).overlaps(*box)) continue;
            DrawLineEx(pathNodeCentre(from, view), pathNodeCentre(to, view), PathLineThickness, lineColour);
        }
    }
    for (const PathNode& node : nodes) {
        if (box && !pathDotPixels(squareOf(node), view).overlaps(*box)) continue;
        const Vector2 centre = pathNodeCentre(squareOf(node), view);
        // Cut to whole pixels, as pathDotPixels cuts them, so the box test covers the pixels
        // actually drawn.
        const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
        // The picture is 2 * reach + 1 pixels wide with the dot's centre at (reach, reach), so
        // shifting by reach puts that pixel at (x, y).
        if (stamp)
            DrawTexture(*stamp, x - reach, y - reach, stampTint);
        else
            DrawCircle(x, y, PathDotRadius * view.zoom, dotColour);
    }
}
}  // namespace

void drawPathNetwork(const PathNetwork& network, const View& view) {
    drawOverlay(network, view, nullptr, nullptr, 0);
}

void drawPathNetworkWithin(const PathNetwork& network, const View& view, const PixelBox& box,
                           const DotStamp* stamp, std::optional<Color> oneColour) {
    if (stamp && stamp->fits(view))
        drawOverlay(network, view, &box, &stamp->texture, stamp->reach, oneColour);
    else
        drawOverlay(network, view, &box, nullptr, 0, oneColour);
}

void drawPathOverlayParts(const std::vector<PathOverlayLine>& lines, const std::vector<GridPoint>& dots,
                          const View& view, const DotStamp* stamp) {
    for (const PathOverlayLine& line : lines)
        DrawLineEx(pathNodeCentre(line.from, view), pathNodeCentre(line.to, view), PathLineThickness, YELLOW);
    const bool stamped = stamp && stamp->fits(view);
    for (const GridPoint dot : dots) {
        const Vector2 centre = pathNodeCentre(dot, view);
        const int x = static_cast<int>(centre.x), y = static_cast<int>(centre.y);
        if (stamped)
            DrawTexture(stamp->texture, x - stamp->reach, y - stamp->reach, WHITE);
        else
            DrawCircle(x, y, PathDotRadius * view.zoom, GREEN);
    }
}

bool DotStamp::fits(const View& view) const { return texture.id != 0 && zoom == view.zoom; }

void DotStamp::prepare(const View& view) {
    // preparedZoom is kept even when no picture is made, so a zoom whose dot pixels are not fixed
    // is not worked out again on every call.
    if (view.zoom == preparedZoom) return;
    preparedZoom = view.zoom;
    // After unload, zoom is 0 and fits is false until a picture is loaded below.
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
    // A texture id of 0 means there is no picture.
    if (texture.id != 0) UnloadTexture(texture);
    texture = Texture2D{};
    zoom = 0.0f;
}
