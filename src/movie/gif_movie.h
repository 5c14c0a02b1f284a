#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "movie/gif_writer.h"
#include "movie/movie_palette.h"
#include "view/view.h"

// Frames of the same size made into an animated GIF that loops: the first frame whole, then for each
// later one only the box around what changed since the frame before, with the pixels inside that did
// not change left transparent (they show what is there already).
//
// The palette is chosen from the first frame. When its colours fit (255 colours, and one index kept for
// transparency), every frame is exact: the palette holds them, and as many of the colours the later
// frames are known to bring (the movers' pictures) as there is room for; a later frame that shows
// colours the palette lacks takes a palette of its own, of the colours that changed, when they fit one,
// or the nearest colours when not. When the first frame's colours do not fit, the palette is cut down
// (choosePalette), the later colours kept among it, and every frame shows each pixel in its nearest
// colour, the same colour for the same pixel in every frame: no dithering, no flicker.

// The box around every pixel whose colour (alpha aside) differs between two frames of width x height
// RGBA pixels, top row first; empty when none does.
PixelBox changedBox(const uint8_t* before, const uint8_t* after, int width, int height);

class GifMovie {
public:
    // delays: each frame's, in hundredths of a second; its size is the number of frames.
    GifMovie(int width, int height, std::vector<int> delays, const std::vector<Rgb>& laterColours);

    // The next frame, width x height RGBA pixels, top row first. False when the GIF could not take it,
    // or all its frames were given.
    bool add(const uint8_t* rgba);
    // After the last frame: the file's bytes; nothing when a step failed or frames are missing.
    std::string finish();

    // Whether the palette holds every colour of the first frame.
    bool exact() const { return exact_; }
    int framesAdded() const { return added_; }

private:
    bool addFirst(const uint8_t* rgba);
    bool addLater(const uint8_t* rgba, const PixelBox& box);

    int width_ = 0;
    int height_ = 0;
    std::vector<int> delays_;
    std::vector<Rgb> laterColours_;
    int added_ = 0;
    bool exact_ = false;
    std::optional<PaletteIndex> palette_;
    std::unique_ptr<GifWriter> writer_;
    std::vector<uint8_t> previous_;  // the last frame given
    std::vector<uint8_t> indices_;   // working storage
};
