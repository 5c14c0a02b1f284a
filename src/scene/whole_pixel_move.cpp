#include "scene/whole_pixel_move.h"

#include <cmath>
#include <cstdint>

#include "network/path_overlay.h"

namespace {
// Far enough inside float's exact integers that sums of a few of them stay exact.
constexpr double LargestWholeCoordinate = 1 << 22;

bool isWhole(double value) { return std::isfinite(value) && std::floor(value) == value && std::fabs(value) < LargestWholeCoordinate; }

// A picture side of `texels` stretched over `pixels` pixels from a whole pixel: the pixel centre k +
// 1/2 samples texel coordinate (2k + 1) * texels / (2 * pixels), which must not be a whole number.
bool samplesAwayFromTexelEdges(int64_t texels, int64_t pixels) {
    if (texels <= 0 || pixels <= 0) return true;  // nothing is drawn
    for (int64_t k = 0; k < pixels; ++k)
        if ((2 * k + 1) * texels % (2 * pixels) == 0) return false;
    return true;
}

// The picture drawn `zoom` times its size from a corner at a whole pixel: the corner's shift and the
// drawn size must be whole, and no pixel may sample on a texel's edge.
bool landsOnWholePixels(const PictureSize& picture, double zoom, int64_t drawnWidth, int64_t drawnHeight) {
    return isWhole(picture.offsetX * zoom) && isWhole(picture.offsetY * zoom) &&
           samplesAwayFromTexelEdges(picture.width, drawnWidth) && samplesAwayFromTexelEdges(picture.height, drawnHeight);
}
}  // namespace

bool movesByWholePixels(const View& view, const ScenePictureSizes& pictures, bool overlayShown) {
    const double zoom = view.zoom;
    // Corners of squares: (col * 16) * zoom plus the offset, whole when both are.
    const double square = zoom * TileSize;
    if (!std::isfinite(zoom) || zoom <= 0.0 || !isWhole(square) || !isWhole(view.offset.x) || !isWhole(view.offset.y))
        return false;
    // A piece's centre is its corner plus half its size; it is drawn about that centre.
    for (const ScenePictureSizes::Ground& piece : pictures.ground) {
        const double size = square * piece.squares;
        if (!isWhole(size / 2.0)) return false;
        if (!landsOnWholePixels(piece.picture, zoom, static_cast<int64_t>(size), static_cast<int64_t>(size)))
            return false;
    }
    for (const PictureSize& building : pictures.buildings) {
        if (building.width <= 0 || building.height <= 0) continue;  // a kind without a picture draws nothing
        if (!isWhole(building.width * zoom) || !isWhole(building.height * zoom) ||
            !landsOnWholePixels(building, zoom, static_cast<int64_t>(building.width * zoom),
                                static_cast<int64_t>(building.height * zoom)))
            return false;
    }
    const PictureSize& background = pictures.background;
    if (!isWhole(background.width * zoom) || !isWhole(background.height * zoom) ||
        !landsOnWholePixels(background, zoom, static_cast<int64_t>(background.width * zoom),
                            static_cast<int64_t>(background.height * zoom)))
        return false;
    // Node centres are whole when half a square is, lines run between them two pixels thick, and each
    // dot is drawn about its centre cut to a whole pixel, which then moves with the view.
    if (overlayShown && (!isWhole(square / 2.0) || fixedDotPixels(PathDotRadius * view.zoom).inside.empty()))
        return false;
    return true;
}
