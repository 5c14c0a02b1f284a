#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct WebPAnimEncoder;

// Frames of the same size made into an animated WebP that loops, by libwebp's animation encoder:
// lossless, so every frame is exact; the encoder stores of each frame only the part that changed.
class WebpMovie {
public:
    // timestamps: when each frame starts and, last, when the picture ends, in milliseconds
    // (movieTimestamps); one more than the frames.
    WebpMovie(int width, int height, std::vector<int> timestamps);
    ~WebpMovie();
    WebpMovie(const WebpMovie&) = delete;
    WebpMovie& operator=(const WebpMovie&) = delete;

    // The next frame, width x height RGBA pixels (alpha aside: the frames are opaque), top row first.
    // False when the encoder could not take it, or all its frames were given.
    bool add(const uint8_t* rgba);
    // After the last frame: the file's bytes; nothing when a step failed or frames are missing.
    std::string finish();

    int framesAdded() const { return added_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<int> timestamps_;
    int added_ = 0;
    bool failed_ = false;
    WebPAnimEncoder* encoder_ = nullptr;
};
