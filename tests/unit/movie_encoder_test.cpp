// Frames encoded on the encoder's own thread, and the file written whole or not at all.
#include "movie/movie_encoder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "movie/gif_movie.h"
#include "movie/webp_movie.h"
#include "support/temp_folder.h"

namespace {
constexpr int Width = 64;
constexpr int Height = 48;
const MovieSettings Settings{1.0, 12};  // 12 frames

// Frame k: noise that no encoder squeezes much, with a square moving over it.
std::vector<uint8_t> frameOf(int k) {
    // Four bytes a pixel: 64 × 48 × 4 = 12288 bytes, the size each frame must have.
    std::vector<uint8_t> frame(static_cast<std::size_t>(Width) * Height * 4);
    // The generator restarts from the same seed on each call, so every frame carries identical
    // noise and frames differ only where the square moves.
    uint32_t noise = 12345;
    for (std::size_t i = 0; i < frame.size(); ++i) {
        noise = noise * 1103515245u + 12345u;
        frame[i] = static_cast<uint8_t>(noise >> 24);
    }
    for (int y = 10; y < 20; ++y)
        for (int x = k * 4; x < k * 4 + 10; ++x) frame[(static_cast<std::size_t>(y) * Width + x) * 4] = 255;
    return frame;
}

// Encodes the same frames on this thread with the same delays or timestamps, giving the bytes the
// encoder's outcome or file must match.
std::string encodedDirectly(MovieFormat format) {
    const int frames = movieFrameCount(Settings);
    if (format == MovieFormat::Gif) {
        GifMovie gif(Width, Height, gifDelays(Settings), {});
        for (int k = 0; k < frames; ++k) gif.add(frameOf(k).data());
        return gif.finish();
    }
    WebpMovie webp(Width, Height, movieTimestamps(Settings));
    for (int k = 0; k < frames; ++k) webp.add(frameOf(k).data());
    return webp.finish();
}

void handOverEveryFrame(MovieEncoder& encoder) {
    for (int k = 0; k < encoder.frames(); ++k) {
        // A spare frame's storage is the size of a frame, or nothing.
        std::vector<uint8_t> storage = encoder.spareFrame();
        EXPECT_TRUE(storage.empty() || storage.size() == static_cast<std::size_t>(Width) * Height * 4);
        storage = frameOf(k);
        encoder.add(std::move(storage));
    }
}

// A false result, checked by each caller's ASSERT, ends the test rather than letting a stuck
// encoder thread hang it.
bool awaitEnd(MovieEncoder& encoder) { return encoder.awaitFinish(std::chrono::minutes(2)); }

TEST(MovieEncoder, GivesWhatTheFormatMakesOfTheFramesOrWritesItWhole) {
    for (const MovieFormat format : {MovieFormat::Gif, MovieFormat::Webp}) {
        SCOPED_TRACE(format == MovieFormat::Gif ? "GIF" : "WebP");
        const std::string expected = encodedDirectly(format);
        ASSERT_FALSE(expected.empty());
        {
            // With no path the encoded bytes come back in the outcome and its path stays empty;
            // with the path given below, the bytes go to the file and the outcome holds only the
            // path.
            MovieEncoder encoder(format, Width, Height, Settings, {});
            EXPECT_EQ(encoder.frames(), 12);
            handOverEveryFrame(encoder);
            ASSERT_TRUE(awaitEnd(encoder));
            EXPECT_EQ(encoder.framesEncoded(), 12);
            const MovieOutcome outcome = encoder.takeOutcome();
            EXPECT_EQ(outcome.state, MovieOutcome::State::Done);
            EXPECT_TRUE(outcome.bytes == expected);
            EXPECT_TRUE(outcome.path.empty());
        }
        TempFolder folder;
        const std::string path = folder / "movies/town.gif";
        MovieEncoder encoder(format, Width, Height, Settings, {}, path);
        handOverEveryFrame(encoder);
        ASSERT_TRUE(awaitEnd(encoder));
        const MovieOutcome outcome = encoder.takeOutcome();
        EXPECT_EQ(outcome.state, MovieOutcome::State::Done);
        EXPECT_EQ(outcome.path, path);
        EXPECT_TRUE(outcome.bytes.empty());
        EXPECT_TRUE(readBytes(path) == expected);
        // The listing holds just the new folder and the file, so nothing else written beside it
        // remains.
        EXPECT_EQ(folder.listing(), (std::vector<std::string>{"movies", "movies/town.gif"}));
    }
}

TEST(MovieEncoder, ACancelledPictureHasEndedAtOnceAndWritesNothing) {
    TempFolder folder;
    const std::string path = folder / "town.gif";
    writeBytes(path, "an earlier picture");
    // Each count means handedOver − 1 frames before cancelling: none for 0, 2 for 3 and 11 for 12,
    // so the encoder never has all its frames when it is cancelled.
    for (const int handedOver : {0, 3, 12}) {
        SCOPED_TRACE(std::to_string(handedOver) + " frames handed over");
        MovieEncoder encoder(MovieFormat::Gif, Width, Height, Settings, {}, path);
        for (int k = 0; k < handedOver - 1; ++k) encoder.add(frameOf(k));
        encoder.cancel();
        // This is checked straight after cancel, without awaitFinish.
        EXPECT_TRUE(encoder.finished());
        EXPECT_EQ(encoder.takeOutcome().state, MovieOutcome::State::Cancelled);
        // Frames handed over after it are dropped at once, however many.
        for (int k = std::max(handedOver - 1, 0); k < encoder.frames(); ++k) encoder.add(frameOf(k));
        EXPECT_TRUE(encoder.hasRoom());
    }
    // The file written before the loop is untouched by all three cancelled encoders.
    EXPECT_EQ(readBytes(path), "an earlier picture");
    EXPECT_EQ(folder.listing(), (std::vector<std::string>{"town.gif"}));
}

TEST(MovieEncoder, AFailedWriteSaysSoAndKeepsWhatWasThere) {
    // The current limit is kept so the file-size case can put it back, and its hard maximum is
    // reused for the lowered one.
    rlimit fileSizeLimit{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &fileSizeLimit), 0);
    TempFolder folder;
    struct Case {
        const char* name;
        std::string path;
        std::function<void()> block;
        std::function<void()> unblock;
        std::string kept;
        std::string why;  // as replaceFile says it
    };
    const Case cases[] = {
        {"a folder in the place of the picture", folder / "folder.gif",
         [&] {
             std::filesystem::create_directory(folder / "folder.gif");
             writeBytes(folder / "folder.gif/inside", "a file in the folder");
         },
         [] {}, folder / "folder.gif/inside", "a folder is in its place"},
        {"a file in the place of its folder", folder / "file/town.gif", [&] { writeBytes(folder / "file", "not a folder"); },
         [] {}, folder / "file", std::string(folder / "file") + " is not a folder"},
        // Less than the picture: the new file is cut short while it is written.
        {"a file-size limit", folder / "town.gif",
         [&] {
             writeBytes(folder / "town.gif", "an earlier picture");
             // The soft limit drops to 1024 bytes while the hard maximum stays as it was, which
             // lets the unblock step raise it back.
             const rlimit limit{1024, fileSizeLimit.rlim_max};
             setrlimit(RLIMIT_FSIZE, &limit);
         },
         [&] { setrlimit(RLIMIT_FSIZE, &fileSizeLimit); }, folder / "town.gif", "it would pass the file-size limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.block();
        // It is read before the encoder runs, so the later comparison shows whether the encoder
        // left it unchanged.
        const std::string kept = readBytes(c.kept);
        MovieEncoder encoder(MovieFormat::Gif, Width, Height, Settings, {}, c.path);
        handOverEveryFrame(encoder);
        ASSERT_TRUE(awaitEnd(encoder));
        // The limit is lifted once the encoder has ended and before the outcome is checked, so
        // later cases and later tests write without it.
        c.unblock();
        const MovieOutcome outcome = encoder.takeOutcome();
        EXPECT_EQ(outcome.state, MovieOutcome::State::Failed);
        EXPECT_EQ(outcome.problem, c.why) << "why, for the status line";
        EXPECT_EQ(readBytes(c.kept), kept);
    }
}

TEST(MovieEncoder, FramesOfAnotherSizeFail) {
    MovieEncoder encoder(MovieFormat::Webp, Width, Height, Settings, {});
    // This frame has 16 bytes instead of the 12288 a frame needs, and that one frame is enough to
    // end the encoder in failure.
    encoder.add(std::vector<uint8_t>(16, 0));
    ASSERT_TRUE(awaitEnd(encoder));
    const MovieOutcome outcome = encoder.takeOutcome();
    EXPECT_EQ(outcome.state, MovieOutcome::State::Failed);
    EXPECT_EQ(outcome.problem, "its frames could not be encoded");
    handOverEveryFrame(encoder);  // taken and dropped, without waiting
}
}  // namespace
