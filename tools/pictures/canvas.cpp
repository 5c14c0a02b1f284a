/*
 * Provides deterministic building blocks for the picture painters: a seeded generator, integer
 * hash noise with smooth value noise built on it, and alpha compositing. paintField takes sixteen
 * samples of a Field per pixel and hands their average to blendPixel, which lays it over the
 * existing pixel. toByte rounds and clamps every channel result.
 */
#include "pictures/canvas.h"

#include <algorithm>
#include <cmath>

namespace pictures {

uint64_t Random::next() {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double Random::uniform() {
    // Shifting out 11 bits leaves 53, and the divisor is 2 to the 53rd, so results lie in [0, 1)
    // and are exact as doubles.
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::between(int low, int high) {
    // The result is one of high - low + 1 values; for example, between(0, 2) is next() % 3.
    return low + static_cast<int>(next() % static_cast<uint64_t>(high - low + 1));
}

double hashNoise(int x, int y, uint32_t seed) {
    uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // h >> 8 keeps 24 bits, divided by 2 to the 24th, so the value stays below 1.
    return static_cast<double>(h >> 8) * (1.0 / 16777216.0);
}

double valueNoise(double x, double y, double cell, uint32_t seed) {
    const double gx = x / cell;
    const double gy = y / cell;
    const double fx = std::floor(gx);
    const double fy = std::floor(gy);
    const int ix = static_cast<int>(fx);
    const int iy = static_cast<int>(fy);
    // The smoothstep flattens the blend at lattice points; for example, cell 96 and x = 48 give gx
    // = 0.5 and tx = 0.5, halfway between the two hashes.
    const auto smooth = [](double t) { return t * t * (3.0 - 2.0 * t); };
    const double tx = smooth(gx - fx);
    const double ty = smooth(gy - fy);
    const double top = hashNoise(ix, iy, seed) * (1.0 - tx) + hashNoise(ix + 1, iy, seed) * tx;
    const double bottom = hashNoise(ix, iy + 1, seed) * (1.0 - tx) + hashNoise(ix + 1, iy + 1, seed) * tx;
    return top * (1.0 - ty) + bottom * ty;
}

namespace {
unsigned char toByte(double value) {
    // Rounds to the nearest integer and clamps, so -3.2 becomes 0 and 300 becomes 255.
    return static_cast<unsigned char>(std::clamp(std::lround(value), 0L, 255L));
}
}  // namespace

void blendPixel(Image& image, int x, int y, Color color, double opacity) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    const double a = opacity * color.a / 255.0;
    // Returning here also keeps outAlpha above zero for the division below.
    if (a <= 0.0) return;
    const Color under = GetImageColor(image, x, y);
    const double b = under.a / 255.0;
    const double outAlpha = a + b * (1.0 - a);
    const auto channel = [&](unsigned char top, unsigned char bottom) {
        // Source-over compositing: black at opacity 0.5 over opaque white gives a = 0.5, outAlpha
        // = 1 and channels of 127.5, rounded to 128.
        return toByte((top * a + bottom * b * (1.0 - a)) / outAlpha);
    };
    ImageDrawPixel(&image, x, y,
                   Color{channel(color.r, under.r), channel(color.g, under.g), channel(color.b, under.b),
                         toByte(outAlpha * 255.0)});
}

void paintField(Image& image, int left, int top, int width, int height, const Field& field) {
    constexpr int Samples = 4;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    const Color c = field(x + (sx + 0.5) / Samples, y + (sy + 0.5) / Samples);
                    const double w = c.a / 255.0;
                    r += c.r * w;
                    g += c.g * w;
                    b += c.b * w;
                    a += w;
                }
            }
            if (a <= 0.0) continue;
            // Colour is weighted by sample alpha, and alpha is mean coverage: 8 opaque red samples
            // out of 16 give red 255 at alpha 128.
            const Color average{toByte(r / a), toByte(g / a), toByte(b / a), toByte(a / (Samples * Samples) * 255.0)};
            blendPixel(image, x, y, average);
        }
    }
}

Image newPicture(int width, int height) {
    return GenImageColor(width, height, BLANK);
}

Color mix(Color a, Color b, double t) {
    const auto channel = [t](unsigned char from, unsigned char to) { return toByte(from + (to - from) * t); };
    // toByte clamps, so a t outside [0, 1] saturates rather than wrapping.
    return Color{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

Color shade(Color color, int delta) {
    const auto channel = [delta](unsigned char value) { return toByte(value + delta); };
    return Color{channel(color.r), channel(color.g), channel(color.b), color.a};
}

void clearHiddenColours(Image& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (GetImageColor(image, x, y).a == 0) ImageDrawPixel(&image, x, y, BLANK);
}

}  // namespace pictures
