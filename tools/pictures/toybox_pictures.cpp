// The toy box: a painted chest seen from the front right and above, whose lid swings open over the
// frames of the strip, and the open box with its toys lifted out (the tray). The editor keys these
// BMP pictures on exact magenta, so they are painted with hard outer edges and a dark outline.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "pictures/canvas.h"
#include "pictures/pictures.h"

namespace pictures {
namespace {

constexpr Color Transparent{0, 0, 0, 0};
constexpr Color OutlineColour{58, 38, 44, 255};

constexpr double Pi = std::numbers::pi;
constexpr double Degrees = Pi / 180.0;

struct Vec3 {
    double x, y, z;
};
struct Vec2 {
    double x, y;
};

// Orthographic view from the front right and above; x right, y up, z towards the viewer.
struct Camera {
    double yaw = 20.0 * Degrees;
    double pitch = 28.0 * Degrees;
    Vec2 centre{ToyboxFrameWidth / 2.0 + 2.0, 146.0};

    Vec2 project(Vec3 p) const {
        const double x = p.x * std::cos(yaw) - p.z * std::sin(yaw);
        const double z = p.x * std::sin(yaw) + p.z * std::cos(yaw);
        const double up = p.y * std::cos(pitch) - z * std::sin(pitch);
        return {centre.x + x, centre.y - up};
    }
    // Whether a face with this outward normal turns towards the viewer.
    bool faces(Vec3 n) const {
        const double z = n.x * std::sin(yaw) + n.z * std::cos(yaw);
        return n.y * std::sin(pitch) + z * std::cos(pitch) > 1e-9;
    }
};

// The point of a parallelogram (p0, p0 + a, p0 + b) at face coordinates (u, v), and back.
struct FaceMap {
    Vec2 origin, a, b;
    double det;
    FaceMap(Vec2 p0, Vec2 p1, Vec2 p3)
        : origin(p0), a{p1.x - p0.x, p1.y - p0.y}, b{p3.x - p0.x, p3.y - p0.y}, det(a.x * b.y - a.y * b.x) {}
    bool valid() const { return std::abs(det) > 1e-6; }
    Vec2 toFace(double x, double y) const {
        const double dx = x - origin.x;
        const double dy = y - origin.y;
        return {(dx * b.y - dy * b.x) / det, (a.x * dy - a.y * dx) / det};
    }
};

// A surface pattern over face coordinates u, v in [0, 1].
using Pattern = std::function<Color(double u, double v)>;

// Paints the parallelogram with corners p0 (u 0, v 0), p1 (u 1, v 0) and p3 (u 0, v 1).
void paintFace(Image& image, Vec2 p0, Vec2 p1, Vec2 p3, const Pattern& pattern) {
    const FaceMap map(p0, p1, p3);
    if (!map.valid()) return;
    const Vec2 p2{p1.x + p3.x - p0.x, p1.y + p3.y - p0.y};
    const double left = std::floor(std::min({p0.x, p1.x, p2.x, p3.x}));
    const double top = std::floor(std::min({p0.y, p1.y, p2.y, p3.y}));
    const double right = std::ceil(std::max({p0.x, p1.x, p2.x, p3.x}));
    const double bottom = std::ceil(std::max({p0.y, p1.y, p2.y, p3.y}));
    paintField(image, int(left), int(top), int(right - left), int(bottom - top), [&](double x, double y) {
        const Vec2 uv = map.toFace(x, y);
        if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) return Transparent;
        return pattern(uv.x, uv.y);
    });
}

void paintFace3(Image& image, const Camera& camera, Vec3 p0, Vec3 p1, Vec3 p3, const Pattern& pattern) {
    paintFace(image, camera.project(p0), camera.project(p1), camera.project(p3), pattern);
}

Pattern flat(Color colour) {
    return [colour](double, double) { return colour; };
}

// A five-pointed star of outer radius 1 about the origin (a point-in-star test).
bool inStar(double x, double y, double inner) {
    const double r = std::hypot(x, y);
    if (r > 1.0) return false;
    double angle = std::atan2(x, -y);  // 0 points straight up
    const double sector = 2.0 * Pi / 5.0;
    angle = std::fmod(angle + 2.0 * Pi, sector);
    if (angle > sector / 2.0) angle = sector - angle;
    // Edge from the point (radius 1, angle 0) to the notch (radius inner, angle sector / 2).
    const Vec2 tip{0.0, 1.0};
    const Vec2 notch{inner * std::sin(sector / 2.0), inner * std::cos(sector / 2.0)};
    const Vec2 p{r * std::sin(angle), r * std::cos(angle)};
    const double cross = (notch.x - tip.x) * (p.y - tip.y) - (notch.y - tip.y) * (p.x - tip.x);
    return cross <= 0.0;
}

// ---- Simple flat shapes for the toys -----------------------------------------------------

void disc(Image& image, Vec2 c, double r, const std::function<Color(double, double)>& colour) {
    const int left = int(std::floor(c.x - r)) - 1;
    const int top = int(std::floor(c.y - r)) - 1;
    const int size = int(std::ceil(2.0 * r)) + 3;
    paintField(image, left, top, size, size, [&](double x, double y) {
        return std::hypot(x - c.x, y - c.y) <= r ? colour(x - c.x, y - c.y) : Transparent;
    });
}

void disc(Image& image, Vec2 c, double r, Color colour) {
    disc(image, c, r, [colour](double, double) { return colour; });
}

void box(Image& image, double left, double top, double width, double height, Color colour, double round = 0.0) {
    paintField(image, int(std::floor(left)), int(std::floor(top)), int(std::ceil(width)) + 2,
               int(std::ceil(height)) + 2, [&](double x, double y) {
                   if (x < left || y < top || x > left + width || y > top + height) return Transparent;
                   // Rounded corners: measure from the corner's circle centre.
                   const double cx = std::clamp(x, left + round, left + width - round);
                   const double cy = std::clamp(y, top + round, top + height - round);
                   return std::hypot(x - cx, y - cy) <= round ? colour : Transparent;
               });
}

void triangle(Image& image, Vec2 a, Vec2 b, Vec2 c, Color colour) {
    const int left = int(std::floor(std::min({a.x, b.x, c.x})));
    const int top = int(std::floor(std::min({a.y, b.y, c.y})));
    const int right = int(std::ceil(std::max({a.x, b.x, c.x})));
    const int bottom = int(std::ceil(std::max({a.y, b.y, c.y})));
    const auto side = [](Vec2 p, Vec2 q, double x, double y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    paintField(image, left, top, right - left + 1, bottom - top + 1, [&](double x, double y) {
        const double s1 = side(a, b, x, y), s2 = side(b, c, x, y), s3 = side(c, a, x, y);
        const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
        return inside ? colour : Transparent;
    });
}

// ---- The toys ------------------------------------------------------------------------------
// Each is drawn about the point where it stands (bottom middle), at a size to fit the box.

void toyTree(Image& image, Vec2 at) {
    box(image, at.x - 2.5, at.y - 10.0, 5.0, 10.0, Color{128, 84, 50, 255});
    disc(image, {at.x, at.y - 19.0}, 10.0, [](double x, double y) {
        return std::hypot(x + 3.0, y + 3.0) < 5.0 ? Color{120, 206, 96, 255} : Color{70, 164, 74, 255};
    });
    disc(image, {at.x + 3.0, at.y - 14.0}, 1.6, Color{232, 64, 60, 255});
    disc(image, {at.x - 5.0, at.y - 20.0}, 1.6, Color{232, 64, 60, 255});
}

void toyHouse(Image& image, Vec2 at) {
    box(image, at.x - 10.0, at.y - 14.0, 20.0, 14.0, Color{250, 236, 206, 255});
    triangle(image, {at.x - 13.0, at.y - 13.0}, {at.x + 13.0, at.y - 13.0}, {at.x, at.y - 26.0}, Color{220, 66, 56, 255});
    box(image, at.x - 2.5, at.y - 8.0, 5.0, 8.0, Color{126, 80, 52, 255});
    box(image, at.x - 8.0, at.y - 10.0, 4.0, 4.0, Color{150, 204, 236, 255});
    box(image, at.x + 4.0, at.y - 10.0, 4.0, 4.0, Color{150, 204, 236, 255});
}

void toyBall(Image& image, Vec2 at) {
    constexpr double R = 12.0;
    disc(image, {at.x, at.y - R}, R, [](double x, double y) {
        constexpr Color Segments[] = {{232, 60, 56, 255}, {250, 250, 240, 255}, {60, 126, 220, 255},
                                      {250, 250, 240, 255}, {252, 200, 60, 255}, {250, 250, 240, 255}};
        if (std::hypot(x + 4.0, y + 4.5) < 3.0) return Color{255, 255, 255, 255};
        if (std::hypot(x, y) < 2.2) return Color{252, 200, 60, 255};
        // Six segments, turned so that a white one points down.
        const double angle = std::fmod(std::atan2(y, x) + Pi + Pi / 6.0, 2.0 * Pi);
        const int segment = std::min(5, int(angle / (2.0 * Pi) * 6.0));
        Color colour = Segments[segment];
        // Shade the lower right for roundness.
        if (x + y > 9.0) colour = shade(colour, -26);
        return colour;
    });
}

void toyCar(Image& image, Vec2 at) {
    box(image, at.x - 9.0, at.y - 17.0, 16.0, 9.0, Color{40, 110, 200, 255}, 3.0);
    box(image, at.x - 7.0, at.y - 15.0, 5.5, 5.0, Color{186, 224, 246, 255}, 1.0);
    box(image, at.x - 0.5, at.y - 15.0, 5.5, 5.0, Color{186, 224, 246, 255}, 1.0);
    box(image, at.x - 15.0, at.y - 11.0, 30.0, 8.0, Color{60, 136, 226, 255}, 3.0);
    box(image, at.x + 11.0, at.y - 9.5, 3.0, 2.5, Color{255, 230, 120, 255});
    for (const double wx : {-8.0, 8.0}) {
        disc(image, {at.x + wx, at.y - 3.5}, 4.0, Color{50, 50, 58, 255});
        disc(image, {at.x + wx, at.y - 3.5}, 1.6, Color{200, 200, 210, 255});
    }
}

// A letter block: front face with a letter, lighter top, darker right side.
void toyBlock(Image& image, Vec2 at, Color colour, const char* glyph[5]) {
    constexpr double S = 13.0;
    const Vec2 frontTopLeft{at.x - S / 2.0, at.y - S};
    // Top and side as slanted parallelograms behind the front face.
    paintFace(image, {frontTopLeft.x + 4.0, frontTopLeft.y - 4.0}, {frontTopLeft.x + S + 4.0, frontTopLeft.y - 4.0},
              frontTopLeft, flat(shade(colour, 40)));
    paintFace(image, {frontTopLeft.x + S, frontTopLeft.y}, {frontTopLeft.x + S + 4.0, frontTopLeft.y - 4.0},
              {frontTopLeft.x + S, frontTopLeft.y + S}, flat(shade(colour, -40)));
    box(image, frontTopLeft.x, frontTopLeft.y, S, S, colour);
    box(image, frontTopLeft.x + 1.5, frontTopLeft.y + 1.5, S - 3.0, S - 3.0, Color{250, 246, 232, 255});
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            if (glyph[row][col] == '#')
                box(image, frontTopLeft.x + 4.0 + col * 1.0, frontTopLeft.y + 4.0 + row * 1.0, 1.0, 1.0, colour);
}

const char* LetterA[5] = {".###.", "#...#", "#####", "#...#", "#...#"};
const char* LetterB[5] = {"####.", "#...#", "####.", "#...#", "####."};

// ---- The chest -----------------------------------------------------------------------------

constexpr double Width = 100.0;
constexpr double Height = 54.0;
constexpr double Depth = 62.0;
constexpr double WallThickness = 5.0;
constexpr double LidThickness = 9.0;
constexpr double LidOverhang = 2.0;

constexpr Color BodyRed{224, 72, 62, 255};
constexpr Color BodySide{184, 52, 48, 255};
constexpr Color Trim{252, 204, 72, 255};
constexpr Color TrimSide{220, 170, 50, 255};
constexpr Color LidBlue{72, 132, 214, 255};
constexpr Color LidLining{246, 226, 184, 255};
constexpr Color Rim{240, 190, 80, 255};
constexpr Color Inside{170, 122, 84, 255};

struct ChestPose {
    double lidAngle;  // degrees, 0 closed
    double toyLift;   // pixels the toys have risen out of the box
};

void paintToys(Image& image, const Camera& camera, double lift) {
    const auto at = [&](double x, double z) {
        const Vec2 p = camera.project({x, Height - 30.0, z});
        return Vec2{p.x, p.y - lift};
    };
    toyTree(image, at(-34.0, -20.0));
    toyHouse(image, at(22.0, -18.0));
    toyBall(image, at(-2.0, -6.0));
    toyBlock(image, at(-30.0, 14.0), Color{232, 80, 70, 255}, LetterA);
    toyBlock(image, at(-16.0, 18.0), Color{70, 150, 90, 255}, LetterB);
    toyCar(image, at(20.0, 14.0));
}

// Everything below the rim's top: the inside seen through the opening.
void paintInside(Image& image, const Camera& camera) {
    const double x0 = -Width / 2.0 + WallThickness, x1 = Width / 2.0 - WallThickness;
    const double z0 = -Depth / 2.0 + WallThickness, z1 = Depth / 2.0 - WallThickness;
    // The back and left inner walls face the viewer; their lower parts are lit less.
    paintFace3(image, camera, {x0, Height, z0}, {x1, Height, z0}, {x0, 0.0, z0},
               [](double, double v) { return mix(Inside, shade(Inside, -60), v); });
    paintFace3(image, camera, {x0, Height, z1}, {x0, Height, z0}, {x0, 0.0, z1},
               [](double, double v) { return mix(shade(Inside, -20), shade(Inside, -80), v); });
    paintFace3(image, camera, {x0, 4.0, z0}, {x1, 4.0, z0}, {x0, 4.0, z1}, flat(shade(Inside, -70)));
}

void paintRims(Image& image, const Camera& camera, bool frontOnly) {
    const double w = Width / 2.0, d = Depth / 2.0, t = WallThickness;
    const Pattern rim = flat(Rim);
    if (!frontOnly) {
        paintFace3(image, camera, {-w, Height, -d}, {w, Height, -d}, {-w, Height, -d + t}, rim);
        paintFace3(image, camera, {-w, Height, -d}, {-w + t, Height, -d}, {-w, Height, d}, rim);
    }
    paintFace3(image, camera, {-w, Height, d - t}, {w, Height, d - t}, {-w, Height, d}, rim);
    paintFace3(image, camera, {w - t, Height, -d}, {w, Height, -d}, {w - t, Height, d}, rim);
}

void paintBody(Image& image, const Camera& camera) {
    const double w = Width / 2.0, d = Depth / 2.0;
    // Front: red with a yellow band round it and a big yellow star.
    paintFace3(image, camera, {-w, Height, d}, {w, Height, d}, {-w, 0.0, d}, [](double u, double v) {
        if (u < 0.05 || u > 0.95 || v < 0.09 || v > 0.88) return Trim;
        if (v > 0.84) return shade(Trim, -30);
        const double sx = (u - 0.5) * Width / 22.0;
        const double sy = (v - 0.5) * Height / 22.0;
        if (inStar(sx, sy, 0.45)) return std::hypot(sx + 0.2, sy + 0.3) < 0.45 ? Color{255, 238, 150, 255} : Trim;
        // Dots in the corners.
        for (const double cu : {0.17, 0.83})
            if (std::hypot((u - cu) * Width, (v - 0.5) * Height) < 5.0) return Color{250, 250, 240, 255};
        return BodyRed;
    });
    // Right side, in shadow.
    paintFace3(image, camera, {w, Height, d}, {w, Height, -d}, {w, 0.0, d}, [](double u, double v) {
        if (u < 0.06 || u > 0.94 || v < 0.09 || v > 0.88) return TrimSide;
        return BodySide;
    });
}

// The lid, turned about the back top edge by `angle` degrees (0 closed).
void paintLid(Image& image, const Camera& camera, double angle) {
    const double a = angle * Degrees;
    const double w = Width / 2.0 + LidOverhang;
    const double length = Depth + LidOverhang;
    const auto at = [&](double x, double t, double h) {
        return Vec3{x, Height + t * std::sin(a) + h * std::cos(a), -Depth / 2.0 + t * std::cos(a) - h * std::sin(a)};
    };
    const Vec3 topNormal{0.0, std::cos(a), -std::sin(a)};
    const Vec3 frontNormal{0.0, std::sin(a), std::cos(a)};
    // Top: blue with a yellow border and white spots.
    if (camera.faces(topNormal)) {
        paintFace3(image, camera, at(-w, 0.0, LidThickness), at(w, 0.0, LidThickness), at(-w, length, LidThickness),
                   [&](double u, double v) {
                       if (u < 0.04 || u > 0.96 || v < 0.07 || v > 0.93) return Trim;
                       // Staggered rows of spots.
                       const double px = u * 2.0 * w, py = v * length;
                       const double row = std::round((py - 12.0) / 19.0);
                       const double cy = 12.0 + 19.0 * row;
                       const double shift = std::fmod(std::abs(row), 2.0) * 10.0;
                       const double cx = std::round((px - 10.0 - shift) / 20.0) * 20.0 + 10.0 + shift;
                       if (std::hypot(px - cx, py - cy) < 3.6) return Color{250, 250, 240, 255};
                       return LidBlue;
                   });
    } else if (camera.faces({-topNormal.x, -topNormal.y, -topNormal.z})) {
        paintFace3(image, camera, at(-w, 0.0, 0.0), at(w, 0.0, 0.0), at(-w, length, 0.0), [](double u, double v) {
            if (u < 0.05 || u > 0.95 || v > 0.9) return shade(LidLining, -30);
            return mix(shade(LidLining, -40), LidLining, v);
        });
    }
    if (camera.faces(frontNormal))
        paintFace3(image, camera, at(-w, length, LidThickness), at(w, length, LidThickness), at(-w, length, 0.0),
                   flat(Trim));
    // Right end of the lid.
    paintFace3(image, camera, at(w, 0.0, LidThickness), at(w, length, LidThickness), at(w, 0.0, 0.0), flat(TrimSide));
}

// A light-coloured sparkle: four points.
void sparkle(Image& image, Vec2 at, double size) {
    triangle(image, {at.x - size, at.y}, {at.x + size, at.y}, {at.x, at.y - size * 0.25}, Color{255, 246, 190, 255});
    triangle(image, {at.x - size, at.y}, {at.x + size, at.y}, {at.x, at.y + size * 0.25}, Color{255, 246, 190, 255});
    triangle(image, {at.x, at.y - size}, {at.x, at.y + size}, {at.x - size * 0.25, at.y}, Color{255, 246, 190, 255});
    triangle(image, {at.x, at.y - size}, {at.x, at.y + size}, {at.x + size * 0.25, at.y}, Color{255, 246, 190, 255});
}

// A dark outline just inside the silhouette, then hard edges: what is less than half covered
// becomes exact magenta, everything else opaque. No painted pixel may be exact magenta itself.
void keyOnMagenta(Image& image) {
    const Image before = ImageCopy(image);
    const auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < before.width && y < before.height && GetImageColor(before, x, y).a >= 128;
    };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (!solid(x, y)) {
                ImageDrawPixel(&image, x, y, KeyColour);
                continue;
            }
            Color colour = GetImageColor(before, x, y);
            colour.a = 255;
            if (!solid(x - 1, y) || !solid(x + 1, y) || !solid(x, y - 1) || !solid(x, y + 1)) colour = OutlineColour;
            if (colour.r == KeyColour.r && colour.g == KeyColour.g && colour.b == KeyColour.b) colour.r = 254;
            ImageDrawPixel(&image, x, y, colour);
        }
    }
    UnloadImage(before);
}

Image paintChest(const ChestPose& pose, bool sparkles) {
    const Camera camera;
    Image image = newPicture(ToyboxFrameWidth, ToyboxHeight);
    const bool lidInFront = pose.lidAngle < camera.pitch / Degrees;
    if (!lidInFront) paintLid(image, camera, pose.lidAngle);
    paintRims(image, camera, false);
    if (pose.lidAngle > 0.0) {
        paintInside(image, camera);
        paintToys(image, camera, pose.toyLift);
    }
    paintBody(image, camera);
    paintRims(image, camera, true);
    if (lidInFront) paintLid(image, camera, pose.lidAngle);
    if (sparkles) {
        sparkle(image, {42.0, 52.0}, 6.0);
        sparkle(image, {146.0, 34.0}, 5.0);
        sparkle(image, {150.0, 78.0}, 6.0);
    }
    keyOnMagenta(image);
    return image;
}

constexpr double OpenLidAngle = 112.0;
constexpr double FullLift = 30.0;

ChestPose poseForFrame(int frame) {
    const double t = double(frame) / (ToyboxFrameCount - 1);
    // The lid starts slowly, swings, and settles; the toys peek out once it is well open.
    const double eased = t * t * (3.0 - 2.0 * t);
    const double lift = std::clamp((t - 0.45) / 0.55, 0.0, 1.0);
    return {OpenLidAngle * eased, FullLift * lift * lift * (3.0 - 2.0 * lift)};
}

}  // namespace

Image paintToyboxStrip() {
    Image strip = GenImageColor(ToyboxFrameWidth * ToyboxFrameCount, ToyboxHeight, KeyColour);
    for (int frame = 0; frame < ToyboxFrameCount; ++frame) {
        Image picture = paintChest(poseForFrame(frame), false);
        for (int y = 0; y < ToyboxHeight; ++y)
            for (int x = 0; x < ToyboxFrameWidth; ++x)
                ImageDrawPixel(&strip, frame * ToyboxFrameWidth + x, y, GetImageColor(picture, x, y));
        UnloadImage(picture);
    }
    return strip;
}

Image paintTray() {
    return paintChest({OpenLidAngle, FullLift + 6.0}, true);
}

}  // namespace pictures
