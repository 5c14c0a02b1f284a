#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "movie/movie_palette.h"
#include "view/view.h"

struct GifFileType;

// An animated GIF made as it goes, in memory, by giflib: a screen with its palette, looping for ever,
// then frames, each a box of the screen drawn over what the frames before it left (nothing is
// disposed of) and shown for its delay.
class GifWriter {
public:
    // The palette holds at most 256 colours.
    GifWriter(int width, int height, const std::vector<Rgb>& palette);
    ~GifWriter();
    GifWriter(const GifWriter&) = delete;
    GifWriter& operator=(const GifWriter&) = delete;

    // One frame: the palette indices of the box's pixels, row by row (giflib may change them), shown for
    // delay hundredths of a second. A pixel of the transparent index (-1: none) leaves what was there.
    // With colours of its own (at most 256), the frame's indices are into those instead of the screen's.
    bool addFrame(const PixelBox& box, std::vector<uint8_t>& indices, int delay, int transparent,
                  const std::vector<Rgb>& ownColours = {});

    // Ends the picture: its bytes, or nothing when any step failed.
    std::string finish();

private:
    static int put(GifFileType* gif, const unsigned char* bytes, int length);

    GifFileType* gif_ = nullptr;
    std::string bytes_;
    bool failed_ = false;
};
