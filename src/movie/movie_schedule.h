#pragma once

#include <cstdint>
#include <vector>

// The town at play as a moving picture: which frames it has and how long each shows.

// What a moving picture is written as, chosen by the output's extension.
enum class MovieFormat { Gif, Webp };

// The seed a moving picture's play starts from unless another is asked for: the same town always
// gives the same frames, and the same bytes.
constexpr uint64_t DefaultMovieSeed = 1;
constexpr double DefaultMovieSeconds = 6.0;
constexpr double LongestMovieSeconds = 60.0;
constexpr int DefaultMovieFps = 20;
constexpr int MostMovieFps = 50;

struct MovieSettings {
    double seconds = DefaultMovieSeconds;  // more than 0, at most LongestMovieSeconds
    int fps = DefaultMovieFps;             // 1 to MostMovieFps
    uint64_t seed = DefaultMovieSeed;

    bool operator==(const MovieSettings&) const = default;
};

// Frame k is the town after k steps of exactly 1 / fps seconds of play from the start of play, so
// there are seconds x fps frames, rounded, and at least one.
int movieFrameCount(const MovieSettings& settings);
float movieStepSeconds(const MovieSettings& settings);

// Each frame's delay in hundredths of a second, as GIF counts: rounded so that the first k frames
// together always last 100 k / fps hundredths, rounded, and the whole never drifts.
std::vector<int> gifDelays(const MovieSettings& settings);

// When each frame starts, in milliseconds, and after the last one when the picture ends: one more
// than the frames, rounded as the delays are.
std::vector<int> movieTimestamps(const MovieSettings& settings);
