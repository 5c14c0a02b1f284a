#pragma once

#include <cstdint>
#include <functional>

#include "raylib.h"

// Painting helpers over raylib's CPU images (always PIXELFORMAT_UNCOMPRESSED_R8G8B8A8). Everything
// here is deterministic: no clock, no global state, so the same source paints the same bytes.
namespace pictures {

// splitmix64: small, seeded and the same on every machine.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t next();
    double uniform();                // in [0, 1)
    int between(int low, int high);  // in [low, high]

private:
    uint64_t state;
};

// A value in [0, 1) fixed by an integer point and a seed.
double hashNoise(int x, int y, uint32_t seed);

// Smooth noise in [0, 1): hash values on a lattice `cell` pixels apart, blended with a smoothstep.
double valueNoise(double x, double y, double cell, uint32_t seed);

// The colour of a point of a picture, in picture pixels (pixel (x, y) spans [x, x + 1) x [y, y + 1)).
// Alpha 0 leaves the picture as it was there.
using Field = std::function<Color(double x, double y)>;

// Paints a field over the rectangle: 4 x 4 samples per pixel, averaged with their alpha and laid
// over what is there, so curved edges come out smooth.
void paintField(Image& image, int left, int top, int width, int height, const Field& field);

// Lays a colour over one pixel, weighted by its own alpha times opacity (0 to 1).
void blendPixel(Image& image, int x, int y, Color color, double opacity = 1.0);

// A blank RGBA picture.
Image newPicture(int width, int height);

// Linear mix, t = 0 gives a, t = 1 gives b.
Color mix(Color a, Color b, double t);

// The colour made lighter (delta > 0) or darker, alpha kept.
Color shade(Color color, int delta);

// Fully transparent pixels all become (0, 0, 0, 0), so hidden colours never reach the files.
void clearHiddenColours(Image& image);

}  // namespace pictures
