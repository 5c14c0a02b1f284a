// The program's icon: the red house on a square of grass, a path of paving stones from its door to the
// front edge, and a tree beside it, in the colours of the editor's own pictures. The shapes are laid
// out in units of the icon's side, so that every size shows the same picture, sampled smoothly by
// paintField; lines are at least a pixel wide at the small sizes.
#include <algorithm>
#include <cmath>

#include "pictures/canvas.h"
#include "pictures/pictures.h"

namespace pictures {
namespace {

constexpr Color Transparent{0, 0, 0, 0};
constexpr Color Outline{62, 42, 40, 255};
constexpr Color Grass{126, 190, 94, 255};
constexpr Color Stone{220, 212, 194, 255};
constexpr Color Wall{250, 238, 212, 255};
constexpr Color RoofFront{218, 64, 54, 255};
constexpr Color RoofRidge{232, 92, 76, 255};
constexpr Color RoofEaves{176, 46, 42, 255};
constexpr Color Brick{170, 86, 66, 255};
constexpr Color ChimneyCap{120, 118, 122, 255};
constexpr Color DoorWood{120, 76, 48, 255};
constexpr Color Brass{250, 214, 90, 255};
constexpr Color Glass{150, 204, 236, 255};
constexpr Color Frame{250, 250, 244, 255};
constexpr Color Leaves{70, 146, 64, 255};
constexpr Color Bark{110, 74, 46, 255};

struct Point {
    double u;
    double v;
};

// Signed distance to a rectangle [left, right] x [top, bottom] with corners rounded by radius:
// negative inside.
double roundedBoxDistance(Point p, double left, double top, double right, double bottom, double radius) {
    const double cu = (left + right) / 2, cv = (top + bottom) / 2;
    const double qu = std::abs(p.u - cu) - ((right - left) / 2 - radius);
    const double qv = std::abs(p.v - cv) - ((bottom - top) / 2 - radius);
    const double outside = std::hypot(std::max(qu, 0.0), std::max(qv, 0.0));
    return outside + std::min(std::max(qu, qv), 0.0) - radius;
}

double boxDistance(Point p, double left, double top, double right, double bottom) {
    return roundedBoxDistance(p, left, top, right, bottom, 0.0);
}

// Distance from p to the segment from a to b.
double segmentDistance(Point p, Point a, Point b) {
    const double du = b.u - a.u, dv = b.v - a.v;
    const double t = std::clamp(((p.u - a.u) * du + (p.v - a.v) * dv) / (du * du + dv * dv), 0.0, 1.0);
    return std::hypot(p.u - (a.u + t * du), p.v - (a.v + t * dv));
}

// A filled shape of signed distance d with an outline of width line round its inside edge; the colour
// underneath where d is outside.
Color outlined(double d, double line, Color fill, Color under) {
    if (d > 0.0) return under;
    return d > -line ? Outline : fill;
}

// The icon's colour at p (units of the icon's side); line is the outline's width in the same units.
Color iconAt(Point p, double line) {
    // The square of grass, rounded, with a rim a little darker and light from the top.
    const double tile = roundedBoxDistance(p, 0.04, 0.04, 0.96, 0.96, 0.16);
    if (tile > 0.0) return Transparent;
    Color colour = shade(Grass, static_cast<int>(std::lround((0.5 - p.v) * 24.0)));
    colour = shade(colour, static_cast<int>(std::lround((valueNoise(p.u, p.v, 0.09, 3) - 0.5) * 14.0)));
    if (tile > -line) colour = shade(Grass, -56);

    // The path: from the door down to the front edge, bending to the left, with a darker kerb.
    const Point bends[] = {{0.50, 0.76}, {0.46, 0.86}, {0.34, 0.93}, {0.28, 1.02}};
    double path = 1.0;
    for (int i = 0; i + 1 < 4; ++i) path = std::min(path, segmentDistance(p, bends[i], bends[i + 1]));
    if (path < 0.065 && tile < -line) {
        colour = shade(Stone, static_cast<int>(std::lround((valueNoise(p.u, p.v, 0.02, 4) - 0.5) * 16.0)) - 10);
        if (path > 0.065 - line) colour = shade(Stone, -60);
    }

    // The house's shadow on the ground.
    const double shadow = std::hypot((p.u - 0.52) / 0.33, (p.v - 0.785) / 0.035);
    if (shadow < 1.0) colour = mix(colour, BLACK, 0.28);

    // The chimney, behind the roof.
    colour = outlined(boxDistance(p, 0.62, 0.17, 0.70, 0.36), line, Brick, colour);
    colour = outlined(boxDistance(p, 0.605, 0.15, 0.715, 0.19), line, ChimneyCap, colour);

    // The front wall, then the roof over it as seen from the front: eaves from 0.16 to 0.84 at 0.53,
    // ridge from 0.36 to 0.64 at 0.25, rows of tiles, and light on the ridge.
    colour = outlined(boxDistance(p, 0.24, 0.48, 0.76, 0.785), line, Wall, colour);
    constexpr double RidgeV = 0.25, EavesV = 0.53;
    const double t = (p.v - RidgeV) / (EavesV - RidgeV);
    const double left = 0.36 + (0.16 - 0.36) * t;
    const double right = 0.64 + (0.84 - 0.64) * t;
    // Distances to the sloping sides are measured across them, so the outline keeps its width there.
    const double slant = std::hypot(1.0, (0.36 - 0.16) / (EavesV - RidgeV));
    const double inside = std::min({(p.u - left) / slant, (right - p.u) / slant, p.v - RidgeV, EavesV - p.v});
    if (inside >= 0.0) {
        Color roof = RoofFront;
        if (std::fmod(EavesV - p.v, 0.05) < 0.012) roof = shade(roof, -28);
        if (p.v - RidgeV < line * 2.5) roof = RoofRidge;
        if (EavesV - p.v < line * 2.5) roof = RoofEaves;
        colour = inside < line ? Outline : roof;
    }

    // Two windows with white crosses, and the door between them with its brass knob.
    for (const double left : {0.29, 0.61}) {
        const double d = boxDistance(p, left, 0.575, left + 0.10, 0.675);
        colour = outlined(d, line, Glass, colour);
        if (d < -line && (std::abs(p.u - (left + 0.05)) < line * 0.6 || std::abs(p.v - 0.625) < line * 0.6))
            colour = Frame;
    }
    colour = outlined(boxDistance(p, 0.445, 0.60, 0.555, 0.785), line, DoorWood, colour);
    if (std::hypot(p.u - 0.53, p.v - 0.70) < std::max(line, 0.012)) colour = Brass;

    // A round tree at the front right.
    colour = outlined(boxDistance(p, 0.805, 0.70, 0.835, 0.86), line, Bark, colour);
    const double crown = std::hypot(p.u - 0.82, p.v - 0.66) - 0.09;
    if (crown < 0.0) {
        colour = crown > -line ? shade(Leaves, -50) : Leaves;
        if (crown < -line && std::hypot(p.u - 0.795, p.v - 0.635) < 0.035) colour = shade(Leaves, 30);
    }
    return colour;
}

}  // namespace

Image paintIcon(int size) {
    Image image = newPicture(size, size);
    const double pixel = 1.0 / size;
    const double line = std::max(pixel, 0.012);
    paintField(image, 0, 0, size, size, [&](double x, double y) { return iconAt(Point{x * pixel, y * pixel}, line); });
    clearHiddenColours(image);
    return image;
}

}  // namespace pictures
