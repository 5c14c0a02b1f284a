// Frames made into animated GIF and WebP files, read back by the formats' own decoders.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "movie/gif_movie.h"
#include "movie/movie_schedule.h"
#include "movie/webp_movie.h"
#include "support/movie_decoding.h"

namespace {
constexpr int Width = 48;
constexpr int Height = 30;

using Frame = std::vector<uint8_t>;

void paint(Frame& frame, int x, int y, Rgb colour) {
    if (x < 0 || y < 0 || x >= Width || y >= Height) return;
    uint8_t* const pixel = frame.data() + (static_cast<std::size_t>(y) * Width + x) * 4;
    pixel[0] = redOf(colour);
    pixel[1] = greenOf(colour);
    pixel[2] = blueOf(colour);
    pixel[3] = 255;
}

constexpr Rgb Grass = 0x3C9A4D, Road = 0x505050, Walker = 0x2020E0, Roof = 0xC03020;

// A small town of flat colours, the ground given by a function of the pixel.
Frame ground(Rgb (*colourAt)(int x, int y)) {
    Frame frame(static_cast<std::size_t>(Width) * Height * 4);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) paint(frame, x, y, colourAt(x, y));
    return frame;
}
Rgb flatTown(int, int y) { return y >= 20 && y < 24 ? Road : Grass; }
// Soft edges with a shade for every pixel of the top rows: far more colours than a palette holds.
Rgb shadedTown(int x, int y) {
    if (y < 15) return static_cast<Rgb>(x * 5) | static_cast<Rgb>(y * 17) << 8 | static_cast<Rgb>(x * y % 256) << 16;
    return flatTown(x, y);
}

// Frame k: a walker of 2 x 3 pixels going along the road a pixel a frame, a car-coloured block that
// shows up in frame 3, frame 5 the same as frame 4, and in frame 6 a shadow colour seen nowhere
// before.
std::vector<Frame> playOn(const Frame& still) {
    std::vector<Frame> frames;
    for (int k = 0; k < 8; ++k) {
        Frame frame = still;
        const int step = k == 5 ? 4 : k;
        for (int y = 20; y < 23; ++y)
            for (int x = 3 + step; x < 5 + step; ++x) paint(frame, x, y, Walker);
        if (step >= 3) paint(frame, 40, 10, Roof);
        if (k == 6) paint(frame, 41, 10, 0x102030);
        frames.push_back(frame);
    }
    return frames;
}

TEST(ChangedBox, HoldsEveryPixelThatDiffersAndNoMore) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> changed;
        PixelBox box;
    };
    const Case cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{7, 4}}, {7, 4, 8, 5}},
        {"the corners", {{0, 0}, {Width - 1, Height - 1}}, {0, 0, Width, Height}},
        {"two apart", {{30, 2}, {5, 17}}, {5, 2, 31, 18}},
        {"a row's ends", {{0, 9}, {Width - 1, 9}}, {0, 9, Width, 10}},
    };
    const Frame before = ground(flatTown);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frame after = before;
        for (const auto& [x, y] : c.changed) paint(after, x, y, Walker);
        EXPECT_EQ(changedBox(before.data(), after.data(), Width, Height), c.box);
    }
    Frame alphaOnly = before;
    alphaOnly[(5 * Width + 5) * 4 + 3] = 0;
    EXPECT_TRUE(changedBox(before.data(), alphaOnly.data(), Width, Height).isEmpty()) << "alpha is not shown";
}

TEST(GifMovie, FramesWhoseColoursFitComeBackExactlyStoringOnlyWhatChanged) {
    const std::vector<Frame> frames = playOn(ground(flatTown));
    const MovieSettings settings{0.8, 10};
    ASSERT_EQ(movieFrameCount(settings), static_cast<int>(frames.size()));
    const auto make = [&] {
        GifMovie gif(Width, Height, gifDelays(settings), {Walker, Roof});
        for (const Frame& frame : frames) EXPECT_TRUE(gif.add(frame.data()));
        EXPECT_TRUE(gif.exact());
        return gif.finish();
    };
    const std::string bytes = make();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(make(), bytes) << "the same frames give the same bytes";

    const DecodedMovie movie = decodeGif(bytes);
    ASSERT_TRUE(movie.decoded);
    EXPECT_EQ(movie.width, Width);
    EXPECT_EQ(movie.height, Height);
    EXPECT_EQ(movie.loops, 0) << "loops for ever";
    ASSERT_EQ(movie.frames.size(), frames.size());
    EXPECT_EQ(movie.durations, gifDelays(settings));
    for (std::size_t k = 0; k < frames.size(); ++k) EXPECT_TRUE(movie.frames[k] == frames[k]) << "frame " << k;
    // The walker's old and new place; nothing at all for the frame that did not change.
    const std::vector<DecodedMovie::Box> boxes = movie.boxes;
    EXPECT_EQ(boxes[0].width * boxes[0].height, Width * Height);
    EXPECT_EQ(std::vector<int>({boxes[1].left, boxes[1].top, boxes[1].width, boxes[1].height}),
              std::vector<int>({3, 20, 3, 3}));
    EXPECT_EQ(std::vector<int>({boxes[5].left, boxes[5].top, boxes[5].width, boxes[5].height}),
              std::vector<int>({0, 0, 1, 1}));
    // Only the screen's palette's colours, the later ones among them, and no more than the picture needs.
    EXPECT_LE(movie.palette.size(), 8u);
}

TEST(GifMovie, TooManyColoursShowEachPixelInItsNearestColourTheSameInEveryFrame) {
    const Frame still = ground(shadedTown);
    const std::vector<Frame> frames = playOn(still);
    const MovieSettings settings{0.8, 10};
    GifMovie gif(Width, Height, gifDelays(settings), {Walker, Roof});
    for (const Frame& frame : frames) ASSERT_TRUE(gif.add(frame.data()));
    EXPECT_FALSE(gif.exact());
    const DecodedMovie movie = decodeGif(gif.finish());
    ASSERT_TRUE(movie.decoded);
    ASSERT_EQ(movie.frames.size(), frames.size());
    std::vector<Rgb> palette;
    for (const uint32_t colour : movie.palette) palette.push_back(colour);
    PaletteIndex nearest(std::vector<Rgb>(palette.begin(), palette.begin() + 255));
    for (std::size_t k = 0; k < frames.size(); ++k)
        for (std::size_t i = 0; i < static_cast<std::size_t>(Width) * Height; ++i) {
            const Rgb wanted = rgbOf(frames[k].data() + i * 4);
            const Rgb shown = rgbOf(movie.frames[k].data() + i * 4);
            // Flat colours and the later ones exactly; the rest by the nearest, with no dithering.
            if (wanted == Grass || wanted == Road || wanted == Walker || wanted == Roof)
                ASSERT_EQ(shown, wanted) << "frame " << k << ", pixel " << i;
            else
                ASSERT_EQ(shown, palette[nearest.indexOf(wanted)]) << "frame " << k << ", pixel " << i;
        }
}

TEST(GifMovie, TakesNoMoreFramesThanItsDelaysAndEndsOnlyWithAll) {
    const std::vector<Frame> frames = playOn(ground(flatTown));
    GifMovie gif(Width, Height, {5, 5}, {});
    EXPECT_TRUE(gif.add(frames[0].data()));
    EXPECT_TRUE(gif.finish().empty()) << "a frame is missing";
    GifMovie full(Width, Height, {5, 5}, {});
    EXPECT_TRUE(full.add(frames[0].data()));
    EXPECT_TRUE(full.add(frames[1].data()));
    EXPECT_FALSE(full.add(frames[2].data()));
    EXPECT_FALSE(full.finish().empty());
}

TEST(WebpMovie, FramesComeBackExactlyWithTheirTimes) {
    // Shades and all: lossless.
    const std::vector<Frame> frames = playOn(ground(shadedTown));
    const MovieSettings settings{8.0 / 30.0, 30};
    ASSERT_EQ(movieFrameCount(settings), static_cast<int>(frames.size()));
    const auto make = [&] {
        WebpMovie webp(Width, Height, movieTimestamps(settings));
        for (const Frame& frame : frames) EXPECT_TRUE(webp.add(frame.data()));
        EXPECT_FALSE(webp.add(frames[0].data())) << "one frame too many";
        return webp.finish();
    };
    const std::string bytes = make();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(make(), bytes) << "the same frames give the same bytes";
    const DecodedMovie movie = decodeWebp(bytes);
    ASSERT_TRUE(movie.decoded);
    EXPECT_EQ(movie.width, Width);
    EXPECT_EQ(movie.height, Height);
    EXPECT_EQ(movie.loops, 0) << "loops for ever";
    // libwebp's encoder shows a frame the same as the one before by lengthening that one: frame 5 is
    // frame 4 for twice as long.
    EXPECT_EQ(movie.durations, (std::vector<int>{33, 34, 33, 33, 67, 33, 34}));
    std::vector<Frame> shown = frames;
    shown.erase(shown.begin() + 5);
    ASSERT_EQ(movie.frames.size(), shown.size());
    for (std::size_t k = 0; k < shown.size(); ++k) EXPECT_TRUE(movie.frames[k] == shown[k]) << "frame " << k;

    WebpMovie short_(Width, Height, movieTimestamps(settings));
    EXPECT_TRUE(short_.add(frames[0].data()));
    EXPECT_TRUE(short_.finish().empty()) << "frames are missing";
}
}  // namespace
