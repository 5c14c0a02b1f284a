#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Moving pictures decoded by their formats' own libraries (giflib, libwebp's animation decoder), each
// frame whole as a viewer shows it: RGBA, top row first, every pixel opaque.
struct DecodedMovie {
    bool decoded = false;
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint8_t>> frames;
    // How long each frame shows: hundredths of a second for a GIF, milliseconds for a WebP.
    std::vector<int> durations;
    int loops = -1;  // 0 for ever; -1 when the file does not say
    // A GIF's screen palette, red in the low byte; the box each frame stored.
    std::vector<uint32_t> palette;
    struct Box {
        int left, top, width, height;
    };
    std::vector<Box> boxes;
};

DecodedMovie decodeGif(std::string_view bytes);
DecodedMovie decodeWebp(std::string_view bytes);
