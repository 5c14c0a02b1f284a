/*
 * Derives the frame count and each frame's timing from the settings, taking every delay and
 * timestamp from the rounded running total of k frames so rounding never drifts.
 */
#include "movie/movie_schedule.h"

#include <algorithm>
#include <cmath>

namespace {
// units x k / fps, rounded half up, in whole numbers so that nothing drifts.
int roundedTime(int units, int k, int fps) {
    // Doubling both sides rounds half up in whole numbers: with units 100, k 1 and fps 30, (200 +
    // 30) / 60 gives 3.
    return static_cast<int>((2LL * units * k + fps) / (2LL * fps));
}
}  // namespace

int movieFrameCount(const MovieSettings& settings) {
    // 0.01 seconds at 20 fps rounds to 0 frames, so this gives 1.
    return std::max(1, static_cast<int>(std::lround(settings.seconds * settings.fps)));
}

float movieStepSeconds(const MovieSettings& settings) { return 1.0f / static_cast<float>(settings.fps); }

std::vector<int> gifDelays(const MovieSettings& settings) {
    const int frames = movieFrameCount(settings);
    std::vector<int> delays(static_cast<std::size_t>(frames));
    // Differences of rounded totals: at 30 fps the totals run 0, 3, 7, 10, so the delays are 3, 4,
    // 3.
    for (int k = 0; k < frames; ++k)
        delays[static_cast<std::size_t>(k)] = roundedTime(100, k + 1, settings.fps) - roundedTime(100, k, settings.fps);
    return delays;
}

std::vector<int> movieTimestamps(const MovieSettings& settings) {
    const int frames = movieFrameCount(settings);
    // The extra slot is the end time, which gives the last frame its length.
    std::vector<int> times(static_cast<std::size_t>(frames) + 1);
    for (int k = 0; k <= frames; ++k) times[static_cast<std::size_t>(k)] = roundedTime(1000, k, settings.fps);
    return times;
}
