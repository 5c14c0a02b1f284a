// The background grass and the ground tiles: sidewalk, the five road pieces and the two rail pieces.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "pictures/canvas.h"
#include "pictures/pictures.h"

namespace pictures {
namespace {

constexpr Color Transparent{0, 0, 0, 0};

// ---- Background ----------------------------------------------------------------------------

constexpr Color Grass{126, 190, 94, 255};

// ---- Roads ----------------------------------------------------------------------------------
// A road piece is 2 x 2 squares. Across every open side it shows the same profile, symmetric about
// the middle, so any two open sides meet whatever the turn: kerb, gutter, asphalt, gutter, kerb.
// Closed sides get the same kerb, curved round the corners of the pieces.

constexpr int RoadPixels = 2 * SquarePixels;
constexpr double RoadMiddle = RoadPixels / 2.0;
constexpr double KerbRim = 3.0;    // outer edge of the kerb
constexpr double KerbTop = 6.0;    // top face of the kerb
constexpr double GutterEnd = 9.0;  // gutter, then asphalt
constexpr double LineHalfWidth = 3.0;
// Centre dashes repeat every square: dash from 12 to 36, gap across the square's edge.
constexpr double DashPeriod = SquarePixels;
constexpr double DashStart = 12.0;
constexpr double DashEnd = 36.0;

constexpr Color KerbRimColour{196, 188, 172, 255};
constexpr Color KerbColour{232, 226, 210, 255};
constexpr Color GutterColour{138, 138, 146, 255};
constexpr Color AsphaltColour{98, 102, 116, 255};
constexpr Color LineColour{250, 246, 228, 255};

Color asphaltAt(double x, double y) {
    const int tx = static_cast<int>(std::floor(x));
    const int ty = static_cast<int>(std::floor(y));
    const double grain = hashNoise(tx, ty, 11);
    const double speck = hashNoise(tx, ty, 12);
    Color colour = shade(AsphaltColour, static_cast<int>(std::lround((grain - 0.5) * 8.0)));
    if (speck > 0.97) colour = shade(colour, 14);
    return colour;
}

// The road's colour at distance d (pixels) inside its outline; outside when d < 0.
Color roadSurface(double d, double x, double y) {
    if (d < 0.0) return Transparent;
    if (d < KerbRim) return shade(KerbRimColour, static_cast<int>(std::lround((hashNoise(int(x), int(y), 13) - 0.5) * 6)));
    if (d < KerbTop) return shade(KerbColour, static_cast<int>(std::lround((hashNoise(int(x), int(y), 14) - 0.5) * 6)));
    if (d < GutterEnd) return GutterColour;
    return asphaltAt(x, y);
}

bool inDash(double along) {
    const double t = std::fmod(along, DashPeriod);
    return t >= DashStart && t < DashEnd;
}

Image paintRoad(const Field& field) {
    Image image = newPicture(RoadPixels, RoadPixels);
    paintField(image, 0, 0, RoadPixels, RoadPixels, field);
    clearHiddenColours(image);
    return image;
}

// ---- Rails ----------------------------------------------------------------------------------
// Straight track runs through the middle of its square; the corner's ends sit at the middle of two
// edges of its 3 x 3 block. Both share the same cross-section about the track's middle line.

// Measures across the track are symmetric about its middle line, and edges fall on multiples of 3
// pixels, so that zoom 1 (which shows every third pixel) keeps both rails and every sleeper.
constexpr double BallastHalf = 18.0;
constexpr double BallastSolid = 15.0;  // within this, gravel is solid; outside it thins out
constexpr double SleeperHalfLength = 15.0;
constexpr double SleeperHalfWidth = 3.0;
constexpr double SleeperSpacing = 12.0;
constexpr double RailOffset = 10.5;
constexpr double RailHalfWidth = 1.5;

constexpr Color BallastColour{168, 160, 150, 255};
constexpr Color SleeperColour{128, 84, 52, 255};
constexpr Color RailColour{78, 82, 96, 255};
constexpr Color RailShine{214, 218, 228, 255};

// across: signed distance from the track's middle line; tx, ty: the texel, for gravel and grain.
Color ballastAt(double across, int tx, int ty) {
    const double a = std::abs(across);
    if (a >= BallastHalf) return Transparent;
    if (a >= BallastSolid && hashNoise(tx, ty, 21) < 0.45) return Transparent;
    const double pebble = hashNoise(tx, ty, 22);
    if (pebble < 0.18) return shade(BallastColour, -22);
    if (pebble > 0.85) return shade(BallastColour, 18);
    return shade(BallastColour, static_cast<int>(std::lround((pebble - 0.5) * 10.0)));
}

Color sleeperAt(int tx, int ty) {
    return shade(SleeperColour, static_cast<int>(std::lround((hashNoise(tx, ty, 23) - 0.5) * 14.0)));
}

// Rails over sleepers over ballast, for a point at `across` from the middle line, `offset` along the
// track from the nearest sleeper's middle.
Color trackAt(double across, double offset, int tx, int ty) {
    for (const double side : {-RailOffset, RailOffset}) {
        const double d = std::abs(across - side);
        if (d < RailHalfWidth) return d < RailHalfWidth / 3.0 ? RailShine : RailColour;
    }
    if (std::abs(across) < SleeperHalfLength && std::abs(offset) < SleeperHalfWidth) return sleeperAt(tx, ty);
    return ballastAt(across, tx, ty);
}

}  // namespace

// ---- Background ----------------------------------------------------------------------------

Image paintBackground() {
    constexpr int Width = 1280;
    constexpr int Height = 720;
    Image image = GenImageColor(Width, Height, Grass);
    // Broad, gentle patches of lighter and darker grass, and a finer ripple on top.
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const double broad = valueNoise(x, y, 96.0, 1) - 0.5;
            const double medium = valueNoise(x, y, 24.0, 2) - 0.5;
            const int delta = static_cast<int>(std::lround(broad * 16.0 + medium * 7.0));
            ImageDrawPixel(&image, x, y, shade(Grass, delta));
        }
    }
    // Tufts: small dark blades, a little denser where the grass is darker.
    Random random(42);
    for (int i = 0; i < 2600; ++i) {
        const int x = random.between(1, Width - 2);
        const int y = random.between(1, Height - 2);
        const Color blade = shade(GetImageColor(image, x, y), -22);
        ImageDrawPixel(&image, x, y, blade);
        ImageDrawPixel(&image, x - 1, y - 1, blade);
        ImageDrawPixel(&image, x + 1, y - 1, blade);
        const Color light = shade(GetImageColor(image, x, y + 1), 10);
        ImageDrawPixel(&image, x, y + 1, light);
    }
    // A scatter of tiny flowers: few, so the ground stays calm under the town.
    constexpr Color Petals[] = {{250, 250, 240, 255}, {255, 224, 96, 255}, {246, 170, 196, 255}};
    for (int i = 0; i < 260; ++i) {
        const int x = random.between(2, Width - 3);
        const int y = random.between(2, Height - 3);
        const Color petal = Petals[random.between(0, 2)];
        ImageDrawPixel(&image, x - 1, y, petal);
        ImageDrawPixel(&image, x + 1, y, petal);
        ImageDrawPixel(&image, x, y - 1, petal);
        ImageDrawPixel(&image, x, y + 1, petal);
        ImageDrawPixel(&image, x, y, Color{250, 200, 60, 255});
    }
    return image;
}

// ---- Sidewalk -------------------------------------------------------------------------------

Image paintSidewalk() {
    constexpr int Slab = SquarePixels / 2;
    constexpr int Bevel = 3;
    constexpr Color Stone{220, 212, 194, 255};
    Image image = newPicture(SquarePixels, SquarePixels);
    for (int y = 0; y < SquarePixels; ++y) {
        for (int x = 0; x < SquarePixels; ++x) {
            const int sx = x % Slab;
            const int sy = y % Slab;
            Color colour = shade(Stone, static_cast<int>(std::lround((hashNoise(x, y, 31) - 0.5) * 6.0)));
            // Each slab is lit from the top left: light top and left edges, shaded bottom and right.
            if (sy < Bevel || sx < Bevel) colour = shade(colour, 14);
            if (sy >= Slab - Bevel || sx >= Slab - Bevel) colour = shade(colour, -26);
            ImageDrawPixel(&image, x, y, colour);
        }
    }
    return image;
}

// ---- Roads ----------------------------------------------------------------------------------

// Open East and West.
Image paintRoadStraight() {
    return paintRoad([](double x, double y) {
        const double d = std::min(y, RoadPixels - y);
        if (d >= GutterEnd && std::abs(y - RoadMiddle) < LineHalfWidth && inDash(x)) return LineColour;
        return roadSurface(d, x, y);
    });
}

// Open North and West: a quarter ring about the north-west corner.
Image paintRoadTurn() {
    return paintRoad([](double x, double y) {
        const double r = std::hypot(x, y);
        if (r > RoadPixels) return Transparent;
        const double d = std::min(r, RoadPixels - r);
        // The centre line follows the middle of the ring; two dashes, placed as on a straight piece
        // from each end.
        if (std::abs(r - RoadMiddle) < LineHalfWidth) {
            const double length = RoadMiddle * std::numbers::pi / 2.0;
            const double s = RoadMiddle * std::atan2(y, x);
            const double dash = (length - 2.0 * DashStart - 10.0) / 2.0;
            if ((s >= DashStart && s < DashStart + dash) || (s >= length - DashStart - dash && s < length - DashStart))
                return LineColour;
        }
        return roadSurface(d, x, y);
    });
}

// Open East, South and West; the kerb runs along the north side.
Image paintRoadTee() {
    return paintRoad([](double x, double y) {
        const double d = std::min({y, std::hypot(x, RoadPixels - y), std::hypot(RoadPixels - x, RoadPixels - y)});
        if (d >= GutterEnd && std::abs(y - RoadMiddle) < LineHalfWidth && inDash(x)) return LineColour;
        return roadSurface(d, x, y);
    });
}

// Open on all four sides; kerbs only round the corners.
Image paintRoadCross() {
    return paintRoad([](double x, double y) {
        const double d = std::min({std::hypot(x, y), std::hypot(RoadPixels - x, y), std::hypot(x, RoadPixels - y),
                                   std::hypot(RoadPixels - x, RoadPixels - y)});
        return roadSurface(d, x, y);
    });
}

// Open South only: the road ends in a rounded turning head at the north.
Image paintRoadEnd() {
    return paintRoad([](double x, double y) {
        const double d = y >= RoadMiddle ? std::min(x, RoadPixels - x) : RoadMiddle - std::hypot(x - RoadMiddle, y - RoadMiddle);
        if (d >= GutterEnd && std::abs(x - RoadMiddle) < LineHalfWidth && y >= RoadMiddle + DashStart &&
            y < RoadMiddle + DashEnd)
            return LineColour;
        return roadSurface(d, x, y);
    });
}

// ---- Rails ----------------------------------------------------------------------------------

// Runs East to West through the middle of the square.
Image paintTrack() {
    Image image = newPicture(SquarePixels, SquarePixels);
    paintField(image, 0, 0, SquarePixels, SquarePixels, [](double x, double y) {
        const double along = std::fmod(x, SleeperSpacing) - SleeperSpacing / 2.0;
        return trackAt(y - SquarePixels / 2.0, along, static_cast<int>(x), static_cast<int>(y));
    });
    clearHiddenColours(image);
    return image;
}

// A quarter circle about the block's north-west corner, from the middle of the north edge to the
// middle of the west edge: open North and West.
Image paintTrackCorner() {
    constexpr int Size = 3 * SquarePixels;
    constexpr double Radius = Size / 2.0;
    constexpr double Length = Radius * std::numbers::pi / 2.0;
    // Sleepers from half a spacing after one end to half a spacing before the other, as on the
    // straight pieces they meet.
    constexpr int Sleepers = 9;
    constexpr double Step = (Length - SleeperSpacing) / (Sleepers - 1);
    Image image = newPicture(Size, Size);
    paintField(image, 0, 0, Size, Size, [](double x, double y) {
        const double r = std::hypot(x, y);
        const double angle = std::atan2(y, x);
        const double s = Radius * angle - SleeperSpacing / 2.0;
        const int nearest = std::clamp(static_cast<int>(std::lround(s / Step)), 0, Sleepers - 1);
        const double sleeperAngle = (SleeperSpacing / 2.0 + nearest * Step) / Radius;
        const double offset = r * std::sin(angle - sleeperAngle);
        return trackAt(r - Radius, offset, static_cast<int>(x), static_cast<int>(y));
    });
    clearHiddenColours(image);
    return image;
}

}  // namespace pictures
