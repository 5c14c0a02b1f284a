// The town at play recorded as a moving picture, read back by the formats' own decoders and compared
// with the play drawn directly, every layer and mover piece by piece.
#include "movie/movie_recording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/shell/picture_files.h"
#include "buildings/building_texture_catalog.h"
#include "movie/movie_palette.h"
#include "scene/scene_drawing.h"
#include "scene/town_picture_drawing.h"
#include "simulation/mover_drawing.h"
#include "simulation/mover_picture.h"
#include "support/movie_decoding.h"
#include "support/temp_folder.h"
#include "window_fixture.h"
#include "world/tile_texture_catalog.h"

namespace {
using Frame = std::vector<uint8_t>;

// A small town on a 320 x 192 background (20 x 12 squares) that comes alive at play: a road along the
// top with cars, two houses and a pizza shop on a path, a line of track with its train. On a background
// of one colour its colours and the movers' fit a GIF's palette: the road's ends join paths, so every
// piece of it is a straight one, and the houses' shadows fall on one colour. On the bundled background,
// whose grass is of many shades, and with a track corner, whose picture is shaded, it shows more
// colours than a palette holds.
World makePlayTown(bool withTrackCorner) {
    World town(12, 20);
    for (const int32_t col : {0, 19}) town.placeTiles({{col, 0}, {col, 1}}, TileType::Path, 0.0f);
    for (int32_t col = 1; col < 19; col += 2) town.placeTile(col, 0, TileType::Road, 0.0f);
    EXPECT_TRUE(town.placeBuilding(BuildingType::House, 1, 3));
    EXPECT_TRUE(town.placeBuilding(BuildingType::RedHouse, 6, 3));
    EXPECT_TRUE(town.placeBuilding(BuildingType::PizzaShop, 14, 3));
    for (int32_t col = 0; col < 20; ++col) town.placeTile(col, 6, TileType::Path, 0.0f);
    for (int32_t col = 0; col < (withTrackCorner ? 17 : 20); ++col) town.placeTile(col, 9, TileType::Track, 0.0f);
    if (withTrackCorner) town.placeTile(17, 9, TileType::TrackCorner, 0.0f);
    return town;
}

// The ground each kind of mover keeps to.
bool onItsGround(const World& town, const Mover& mover) {
    const auto col = static_cast<int32_t>(std::floor(mover.position.x));
    const auto row = static_cast<int32_t>(std::floor(mover.position.y));
    if (!town.inGrid(col, row)) return false;
    const TileType ground = town.cellAt(col, row).type;
    switch (mover.kind) {
    case MoverKind::Walker: return ground == TileType::Path;
    case MoverKind::Car: return ground == TileType::Road;
    case MoverKind::Engine:
    case MoverKind::Carriage: return ground == TileType::Track || ground == TileType::TrackCorner;
    case MoverKind::Sign: return true;  // over a roof
    }
    return false;
}

std::string describe(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
        if (rgbOf(a.data() + i) != rgbOf(b.data() + i))
            return "first difference at (" + std::to_string(i / 4 % width) + ", " + std::to_string(i / 4 / width) + ")";
    return a.size() == b.size() ? "the same" : "sizes differ";
}

bool sameColours(const Frame& a, const Frame& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); i += 4)
        if (rgbOf(a.data() + i) != rgbOf(b.data() + i)) return false;
    return true;
}

class MovieRecordingTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = std::filesystem::current_path();
        std::filesystem::current_path(BRINDLEWICK_SOURCE_DIR);
        Image bundled = LoadImage("resources/background00.png");
        ASSERT_NE(bundled.data, nullptr);
        Image small = ImageFromImage(bundled, {160.0f, 96.0f, 320.0f, 192.0f});
        shadedBackground = LoadTextureFromImage(small);
        ImageClearBackground(&small, GetImageColor(small, 0, 0));
        flatBackground = LoadTextureFromImage(small);
        UnloadImage(small);
        UnloadImage(bundled);
        tiles.load(readPictureFile);
        buildings.load(readPictureFile);
        movers = loadMoverPictures(readPictureFile);
        background = flatBackground;
        std::filesystem::current_path(folder.path());
    }
    void TearDown() override {
        unloadMoverPictures(movers);
        tiles.unload();
        buildings.unload();
        UnloadTexture(flatBackground);
        UnloadTexture(shadedBackground);
        std::filesystem::current_path(previous);
    }

    MoviePictures pictures() const { return {background, tiles, buildings, movers}; }

    std::string record(const World& town, MovieFormat format, bool overlay, const MovieSettings& settings) {
        return recordMovie(town, pictures(), overlay, settings, format, [] { return false; });
    }

    // The town with the movers given, every layer drawn directly as the scene is, at zoom 1: RGBA, top
    // row first.
    Frame drawDirectly(const World& town, const std::vector<Mover>* moving, bool overlay) {
        const RenderTexture2D target = LoadRenderTexture(background.width, background.height);
        const bool topRowFirst = flipLikeTheWindow(target);
        BeginTextureMode(target);
        drawScene(SceneSource{town, View{}, background, tiles, buildings, overlay, moving, &movers});
        EndTextureMode();
        Image drawn = LoadImageFromTexture(target.texture);
        UnloadRenderTexture(target);
        ImageFormat(&drawn, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
        Frame frame(static_cast<std::size_t>(drawn.width) * drawn.height * 4);
        const std::size_t rowBytes = static_cast<std::size_t>(drawn.width) * 4;
        for (int y = 0; y < drawn.height; ++y)
            std::memcpy(frame.data() + static_cast<std::size_t>(y) * rowBytes,
                        static_cast<const uint8_t*>(drawn.data) +
                            static_cast<std::size_t>(topRowFirst ? y : drawn.height - 1 - y) * rowBytes,
                        rowBytes);
        UnloadImage(drawn);
        return frame;
    }

    TempFolder folder;
    std::filesystem::path previous;
    Texture2D flatBackground{};
    Texture2D shadedBackground{};
    // What the recordings are drawn on; the flat background unless a test says otherwise.
    Texture2D background{};
    TileTextureCatalog tiles;
    BuildingTextureCatalog buildings;
    MoverPictures movers;
};

// Frame k is the play after k steps of 1 / fps, drawn as drawing every layer directly draws it, in both
// formats; the movers keep to their ground in every frame, and all that differs from the town's still
// picture (the .png export) is where they are.
TEST_F(MovieRecordingTest, EachFrameIsThePlayAfterItsStepsDrawnDirectly) {
    const World town = makePlayTown(false);
    const MovieSettings settings{2.0, 10, 7};
    const int frames = movieFrameCount(settings);
    for (const bool overlay : {false, true}) {
        SCOPED_TRACE(overlay ? "with the overlay" : "without the overlay");
        const DecodedMovie webp = decodeWebp(record(town, MovieFormat::Webp, overlay, settings));
        const DecodedMovie gif = decodeGif(record(town, MovieFormat::Gif, overlay, settings));
        ASSERT_TRUE(webp.decoded);
        ASSERT_TRUE(gif.decoded);
        // Something moves in every frame: none is merged into the one before.
        ASSERT_EQ(webp.frames.size(), static_cast<std::size_t>(frames));
        ASSERT_EQ(gif.frames.size(), static_cast<std::size_t>(frames));
        EXPECT_EQ(gif.width, background.width);
        EXPECT_EQ(gif.height, background.height);
        EXPECT_EQ(gif.durations, std::vector<int>(static_cast<std::size_t>(frames), 10));
        EXPECT_EQ(webp.durations, std::vector<int>(static_cast<std::size_t>(frames), 100));

        Image picture = drawTownPicture(town, background, tiles, buildings, overlay);
        ASSERT_NE(picture.data, nullptr);
        const auto* const still = static_cast<const uint8_t*>(picture.data);
        Simulation play(settings.seed);
        for (int k = 0; k < frames; ++k) {
            SCOPED_TRACE("frame " + std::to_string(k));
            play.step(town, k == 0 ? 0.0f : movieStepSeconds(settings));
            const Frame& frame = webp.frames[static_cast<std::size_t>(k)];
            if (k == 0 || k == 1 || k == 6 || k == frames - 1) {
                const Frame direct = drawDirectly(town, &play.movers(), overlay);
                EXPECT_TRUE(sameColours(frame, direct)) << "WebP: " << describe(frame, direct, background.width);
                // The town's colours fit a GIF's palette: exact too.
                EXPECT_TRUE(sameColours(gif.frames[static_cast<std::size_t>(k)], direct))
                    << "GIF: " << describe(gif.frames[static_cast<std::size_t>(k)], direct, background.width);
            }
            if (k == frames / 2) {
                EXPECT_GT(play.walkersOut(), 0) << "walkers are out";
            }
            EXPECT_GT(play.cars(), 0);
            EXPECT_EQ(play.trains(), 1);
            std::vector<PixelBox> moverBoxes;
            for (const Mover& mover : play.movers()) {
                EXPECT_TRUE(onItsGround(town, mover)) << "a mover of kind " << static_cast<int>(mover.kind) << " at ("
                                                      << mover.position.x << ", " << mover.position.y << ")";
                moverBoxes.push_back(moverPixels(mover, View{}));
            }
            int differing = 0, outside = 0;
            for (int y = 0; y < background.height; ++y)
                for (int x = 0; x < background.width; ++x) {
                    const std::size_t at = static_cast<std::size_t>(y) * background.width + x;
                    const uint8_t* const drawn = frame.data() + at * 4;
                    if (std::equal(drawn, drawn + 3, still + at * 3)) continue;
                    ++differing;
                    const PixelBox pixel{x, y, x + 1, y + 1};
                    outside += std::none_of(moverBoxes.begin(), moverBoxes.end(),
                                            [&](const PixelBox& box) { return box.overlaps(pixel); });
                }
            EXPECT_GT(differing, 0);
            EXPECT_EQ(outside, 0) << "pixels changed away from every mover";
        }
        UnloadImage(picture);
    }
}

// A town of more colours than a palette holds: the GIF shows every pixel of every frame in the palette
// colour nearest to it, and the colours of the largest areas exactly.
TEST_F(MovieRecordingTest, AGifOfMoreColoursThanFitShowsEachPixelInItsNearestColour) {
    background = shadedBackground;
    const World town = makePlayTown(true);
    const MovieSettings settings{1.0, 8, 3};
    const DecodedMovie webp = decodeWebp(record(town, MovieFormat::Webp, false, settings));
    const DecodedMovie gif = decodeGif(record(town, MovieFormat::Gif, false, settings));
    ASSERT_TRUE(webp.decoded);
    ASSERT_TRUE(gif.decoded);
    ASSERT_EQ(gif.frames.size(), webp.frames.size());
    const std::size_t pixels = static_cast<std::size_t>(background.width) * background.height;
    ASSERT_GT(countColours(webp.frames[0].data(), pixels).size(), 255u);
    ASSERT_EQ(gif.palette.size(), 256u);
    PaletteIndex nearest(std::vector<Rgb>(gif.palette.begin(), gif.palette.end() - 1));
    std::vector<ColourCount> commonest = countColours(webp.frames[0].data(), pixels);
    std::sort(commonest.begin(), commonest.end(),
              [](const ColourCount& a, const ColourCount& b) { return a.count > b.count; });
    for (std::size_t k = 0; k < gif.frames.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        int wrong = 0;
        for (std::size_t i = 0; i < pixels; ++i) {
            const Rgb drawn = rgbOf(webp.frames[k].data() + i * 4);
            wrong += rgbOf(gif.frames[k].data() + i * 4) != gif.palette[nearest.indexOf(drawn)];
        }
        EXPECT_EQ(wrong, 0);
    }
    for (std::size_t i = 0; i < 10; ++i) EXPECT_TRUE(nearest.holds(commonest[i].colour)) << "the commonest but " << i;
}

// Drawn in strips of a frame within a small budget, as the editor would draw it, the recording writes
// to its file what the command line writes of the same town and seed, started from the play as it is,
// and leaves the town and play it was given as they were.
TEST_F(MovieRecordingTest, RecordingInStripsWritesWhatTheCommandLineWrites) {
    const World town = makePlayTown(false);
    const MovieSettings settings{1.5, 10, 11};
    for (const MovieFormat format : {MovieFormat::Gif, MovieFormat::Webp}) {
        SCOPED_TRACE(format == MovieFormat::Gif ? "GIF" : "WebP");
        const std::string expected = record(town, format, true, settings);
        ASSERT_FALSE(expected.empty());
        const Simulation play(settings.seed);
        const uint64_t revision = town.revision();
        const std::string path = folder / (format == MovieFormat::Gif ? "saves/town.gif" : "saves/town.webp");
        MovieRecording recording(town, play, pictures(), true, settings, format, path);
        int calls = 0;
        float progress = 0.0f;
        while (recording.framesDrawn() < recording.frames()) {
            recording.advance(0.0002);
            ++calls;
            EXPECT_GE(recording.progress(), progress);
            progress = recording.progress();
            EXPECT_FALSE(std::filesystem::exists(path)) << "written before it was whole";
        }
        EXPECT_GT(calls, 3 * recording.frames()) << "each frame drawn in several strips";
        ASSERT_TRUE(recording.awaitFinish(std::chrono::minutes(2)));
        EXPECT_EQ(recording.progress(), 1.0f);
        const MovieOutcome outcome = recording.takeOutcome();
        EXPECT_EQ(outcome.state, MovieOutcome::State::Done);
        EXPECT_EQ(outcome.path, path);
        EXPECT_TRUE(readBytes(path) == expected) << "differs from the command line's";
        EXPECT_EQ(town.revision(), revision);
        EXPECT_TRUE(play.movers().empty()) << "the play given was not stepped";
    }
}

// Recording from a play under way: its first frame is the play as it is, the later ones go on from there.
TEST_F(MovieRecordingTest, APlayUnderWayIsRecordedFromWhereItIs) {
    const World town = makePlayTown(false);
    Simulation play(5);
    for (int i = 0; i < 150; ++i) play.step(town, 1.0f / 60.0f);
    const std::vector<Mover> before = play.movers();
    const MovieSettings settings{0.5, 4, 5};
    MovieRecording recording(town, play, pictures(), false, settings, MovieFormat::Webp);
    while (!recording.finished()) {
        if (recording.framesDrawn() < recording.frames())
            recording.advance(MovieRecording::Unlimited);
        else
            recording.awaitFinish(std::chrono::milliseconds(100));
    }
    const DecodedMovie movie = decodeWebp(recording.takeOutcome().bytes);
    ASSERT_TRUE(movie.decoded);
    ASSERT_EQ(movie.frames.size(), 2u);
    EXPECT_EQ(play.movers(), before) << "the play given goes on as it was";
    Simulation expected = play;
    for (std::size_t k = 0; k < movie.frames.size(); ++k) {
        expected.step(town, k == 0 ? 0.0f : movieStepSeconds(settings));
        EXPECT_TRUE(sameColours(movie.frames[k], drawDirectly(town, &expected.movers(), false))) << "frame " << k;
    }
}

// Cancelled at any time, a recording has ended at once and writes nothing: a picture already there
// keeps its bytes, and nothing is left beside it.
TEST_F(MovieRecordingTest, ACancelledRecordingWritesNothing) {
    const World town = makePlayTown(false);
    const MovieSettings settings{1.0, 10, 1};
    std::filesystem::create_directory("saves");
    writeBytes("saves/town.gif", "an earlier picture");
    for (const int calls : {0, 1, 25}) {
        SCOPED_TRACE(std::to_string(calls) + " calls before");
        MovieRecording recording(town, Simulation(1), pictures(), false, settings, MovieFormat::Gif,
                                 "saves/town.gif");
        for (int i = 0; i < calls; ++i) recording.advance(0.001);
        recording.cancel();
        EXPECT_TRUE(recording.finished());
        EXPECT_EQ(recording.takeOutcome().state, MovieOutcome::State::Cancelled);
        const int drawn = recording.framesDrawn();
        recording.advance(MovieRecording::Unlimited);
        EXPECT_EQ(recording.framesDrawn(), drawn) << "draws nothing more";
    }
    EXPECT_EQ(readBytes("saves/town.gif"), "an earlier picture");
    EXPECT_EQ(folder.listing(), (std::vector<std::string>{"saves", "saves/town.gif"}));
}
}  // namespace
