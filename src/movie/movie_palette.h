#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// The colours of a moving picture's frames, and the palette of at most 256 colours a GIF shows them
// with.

// A colour as the frames hold it: red, green and blue in the three low bytes (alpha is not kept:
// the frames are opaque).
using Rgb = uint32_t;

// The colour of a pixel of RGBA bytes.
inline Rgb rgbOf(const uint8_t* pixel) {
    return static_cast<Rgb>(pixel[0]) | static_cast<Rgb>(pixel[1]) << 8 | static_cast<Rgb>(pixel[2]) << 16;
}
inline uint8_t redOf(Rgb colour) { return static_cast<uint8_t>(colour); }
inline uint8_t greenOf(Rgb colour) { return static_cast<uint8_t>(colour >> 8); }
inline uint8_t blueOf(Rgb colour) { return static_cast<uint8_t>(colour >> 16); }

struct ColourCount {
    Rgb colour = 0;
    uint64_t count = 0;
    bool operator==(const ColourCount&) const = default;
};

// The distinct colours of the pixels (RGBA, alpha left aside) and how many pixels show each, in the
// order of the colours' values.
std::vector<ColourCount> countColours(const uint8_t* rgba, std::size_t pixels);

// At most `most` colours to show pictures of the colours counted. When there are no more than that,
// every one of them, exactly. Otherwise each colour of a flat area (a thousandth of the pixels or
// more, up to half the palette) exactly, and for the rest boxes of like colours, cut again and again
// where their colours differ most (at the median of the pixels along the widest channel: median cut),
// each shown by its commonest colour. Pixels take their nearest colour, with no dithering. In the order
// of the colours' values.
std::vector<Rgb> choosePalette(std::vector<ColourCount> colours, std::size_t most);

// The palette entry that shows a colour: the colour itself when the palette holds it, else the nearest
// (least squared distance in red, green and blue; the first of equals). Each colour is looked up once.
class PaletteIndex {
public:
    explicit PaletteIndex(std::vector<Rgb> palette);

    uint8_t indexOf(Rgb colour);
    bool holds(Rgb colour) const { return exact_.contains(colour); }
    const std::vector<Rgb>& palette() const { return palette_; }

private:
    std::vector<Rgb> palette_;
    std::unordered_map<Rgb, uint8_t> exact_;
    std::unordered_map<Rgb, uint8_t> nearest_;
};
