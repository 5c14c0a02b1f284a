// The frames of a moving picture and how long each shows.
#include "movie/movie_schedule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace {
TEST(MovieSchedule, FramesAndDelaysAddUpToThePlayWithoutDrift) {
    struct Case {
        double seconds;
        int fps;
        int frames;
        std::vector<int> firstDelays;  // hundredths
    };
    const Case cases[] = {
        {6.0, 20, 120, {5, 5, 5}},
        {1.0, 30, 30, {3, 4, 3, 3, 4, 3}},
        {1.0, 40, 40, {3, 2, 3, 2}},  // 2.5 hundredths, rounded half up as they add up
        {2.5, 20, 50, {5, 5}},
        {1.0, 7, 7, {14, 15, 14, 14, 14, 15, 14}},
        {60.0, 50, 3000, {2, 2, 2}},
        {0.01, 1, 1, {100}},  // less than a frame is still one frame
        {0.3, 10, 3, {10, 10, 10}},
        {0.34, 3, 1, {33}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.fps) + " fps");
        const MovieSettings settings{c.seconds, c.fps};
        ASSERT_EQ(movieFrameCount(settings), c.frames);
        EXPECT_FLOAT_EQ(movieStepSeconds(settings), 1.0f / static_cast<float>(c.fps));
        const std::vector<int> delays = gifDelays(settings);
        ASSERT_EQ(delays.size(), static_cast<std::size_t>(c.frames));
        EXPECT_EQ(std::vector<int>(delays.begin(), delays.begin() + static_cast<std::ptrdiff_t>(c.firstDelays.size())),
                  c.firstDelays);
        const std::vector<int> times = movieTimestamps(settings);
        ASSERT_EQ(times.size(), static_cast<std::size_t>(c.frames) + 1);
        int hundredths = 0;
        for (int k = 0; k < c.frames; ++k) {
            // However many frames have gone by, they last what k steps of play last, rounded.
            EXPECT_EQ(hundredths, std::lround(100.0 * k / c.fps)) << "after " << k << " frames";
            EXPECT_EQ(times[static_cast<std::size_t>(k)], std::lround(1000.0 * k / c.fps)) << "frame " << k;
            // Browsers show a delay under two hundredths as a tenth of a second.
            EXPECT_GE(delays[static_cast<std::size_t>(k)], 2);
            hundredths += delays[static_cast<std::size_t>(k)];
        }
        EXPECT_EQ(hundredths, std::lround(100.0 * c.frames / c.fps));
        EXPECT_EQ(times.back(), std::lround(1000.0 * c.frames / c.fps));
    }
}
}  // namespace
