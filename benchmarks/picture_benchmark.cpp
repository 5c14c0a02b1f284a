// Left Control + E: the whole town written as a picture, for a full town on the bundled 1280 x 720
// background and on a 3840 x 2160 one, with the steps it takes apart; brindlewick --export of the
// picture and of the town as a Tiled map, each a whole process; the living town at play written as a
// moving picture by brindlewick --export, and recorded while the editor plays it. Run from the
// repository root, under a display (xvfb-run); the pictures go to a scratch folder.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/shell/editor_app.h"
#include "app/files/town_picture_export.h"
#include "benchmark_targets.h"
#include "persistence/safe_file.h"
#include "persistence/world_file.h"
#include "scene/town_picture_drawing.h"
#include "support/towns.h"

namespace {
// Every square painted with pieces of every kind, a building on about one square in 36, and the path
// network shown.
World makeTown(int32_t rows, int32_t cols) {
    return makeFullTown(rows, cols, FullTown{.seed = 14, .buildings = rows * cols / 36});
}

// The editor's pictures in its real window, and a 3840 x 2160 background made from the bundled one.
struct Pictures {
    EditorApp app;
    Texture2D largeBackground{};
    std::filesystem::path folder;
};

Pictures& pictures() {
    static Pictures loaded = [] {
        Pictures started;
        SetTraceLogLevel(LOG_WARNING);
        // Run from the repository root: without the background picture there is nothing to draw.
        if (!startEditor(started.app, {}, 1)) std::exit(1);
        Image large = LoadImage("resources/background00.png");
        ImageResizeNN(&large, 3840, 2160);
        started.largeBackground = LoadTextureFromImage(large);
        UnloadImage(large);
        started.folder = std::filesystem::temp_directory_path() /
                         ("brindlewick-picture-benchmark-" + std::to_string(::getpid()));
        return started;
    }();
    return loaded;
}

enum class Size { Bundled, Large };
enum class Step { WholeExport, DrawAndReadBack, EncodePng, EncodePngAsBefore, WriteFile };

void BM_Picture(benchmark::State& state, Size size, Step step) {
    Pictures& p = pictures();
    const Texture2D& background = size == Size::Large ? p.largeBackground : p.app.backgroundTexture;
    const World town = makeTown(background.height / TileSize, background.width / TileSize);
    const std::string path = (p.folder / "saves" / "town.png").string();
    const auto draw = [&] { return drawTownPicture(town, background, p.app.tileTextures, p.app.buildingTextures, true); };
    Image picture = draw();
    const std::string png = pngBytes(picture);
    // raylib's own encoder, which the pictures were written with before.
    int sizeBefore = 0;
    MemFree(ExportImageToMemory(picture, ".png", &sizeBefore));
    for (auto _ : state) {
        bool done = false;
        switch (step) {
        case Step::WholeExport:
            done = saveTownPicture(path, town, TownPictures{background, p.app.tileTextures, p.app.buildingTextures}, true);
            break;
        case Step::DrawAndReadBack: {
            const Image drawn = draw();
            done = drawn.data != nullptr;
            UnloadImage(drawn);
            break;
        }
        case Step::EncodePng: done = !pngBytes(picture).empty(); break;
        case Step::EncodePngAsBefore: {
            int encodedSize = 0;
            unsigned char* const encoded = ExportImageToMemory(picture, ".png", &encodedSize);
            done = encoded != nullptr;
            MemFree(encoded);
            break;
        }
        case Step::WriteFile: done = replaceFile(path, png); break;
        }
        if (!done) state.SkipWithError("the picture was not made");
    }
    state.counters["png_bytes"] = static_cast<double>(png.size());
    state.counters["of_size_before"] = static_cast<double>(png.size()) / static_cast<double>(sizeBefore);
    UnloadImage(picture);
}

// Real time: the drawing's cost lies in the GL driver's threads, and the write's in the disk. A few
// repetitions of a few exports: one 3840 x 2160 export takes about a second.
void fewExports(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2)->Repetitions(3)->ReportAggregatesOnly(true);
}

// Runs the program with the arguments, without a display; false when it fails.
bool runWithoutDisplay(std::vector<std::string> arguments) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY=")) environment.emplace_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    arguments.insert(arguments.begin(), BRINDLEWICK_PROGRAM);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    int status = -1;
    return posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), envp.data()) == 0 &&
           waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// brindlewick --export TOWN.json OUTPUT ... --overlay as a build script runs it for the towns of a
// folder: processes started without a display, each reading the pictures and its towns; the towns all
// in one process, or each in a process of its own. output names each town's output ("map/town.tmj"
// writes a Tiled map with its pictures beside it), the town's number put before its extension.
void BM_CommandLineExport(benchmark::State& state, int towns, bool onePerTown, const std::string& output) {
    Pictures& p = pictures();
    std::filesystem::create_directories(p.folder);
    const std::string town = (p.folder / "town.json").string();
    if (!saveWorld(makeTown(45, 80), town)) state.SkipWithError("the town was not saved");
    // The arguments of each process: a pair for each of its towns, --overlay.
    const std::filesystem::path outputPath = p.folder / output;
    std::vector<std::vector<std::string>> runs(onePerTown ? static_cast<std::size_t>(towns) : 1);
    for (int i = 0; i < towns; ++i) {
        std::filesystem::path written = outputPath;
        written.replace_filename(outputPath.stem().string() + "-" + std::to_string(i) + outputPath.extension().string());
        std::vector<std::string>& run = runs[onePerTown ? static_cast<std::size_t>(i) : 0];
        run.insert(run.end(), {"--export", town, written.string()});
    }
    for (std::vector<std::string>& run : runs) run.push_back("--overlay");
    for (auto _ : state)
        for (const std::vector<std::string>& run : runs)
            if (!runWithoutDisplay(run)) {
                state.SkipWithError("brindlewick --export failed");
                return;
            }
}
// The town's picture; ten towns in one run and in ten; the town as a Tiled map: the map, its ground
// tileset's picture made from the tile pictures, the buildings' pictures and the background, beside it.
BENCHMARK_CAPTURE(BM_CommandLineExport, one, 1, true, "command-line.png")->Apply(fewExports);
BENCHMARK_CAPTURE(BM_CommandLineExport, ten_in_one_process, 10, false, "command-line.png")->Apply(fewExports);
BENCHMARK_CAPTURE(BM_CommandLineExport, ten_processes, 10, true, "command-line.png")->Apply(fewExports);
BENCHMARK_CAPTURE(BM_CommandLineExport, map, 1, true, "map/command-line.tmj")->Apply(fewExports);

// The frame benchmark's living town at play, 6 seconds at 20 frames a second (the defaults), written by
// brindlewick --export as a GIF or a WebP: the whole process, against the 6 seconds it shows, and the
// file's size against 4 MB.
constexpr double MovieSeconds = 6.0;
constexpr double MostMovieBytes = 4e6;

void BM_CommandLineMovie(benchmark::State& state, const char* extension) {
    Pictures& p = pictures();
    std::filesystem::create_directories(p.folder);
    const std::string town = (p.folder / "living.json").string();
    const std::string movie = (p.folder / "living").string() + extension;
    if (!saveWorld(makeLivingTown(45, 80), town)) state.SkipWithError("the town was not saved");
    double seconds = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (!runWithoutDisplay({"--export", town, movie})) {
            state.SkipWithError("brindlewick --export failed");
            break;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    std::error_code error;
    const auto bytes = static_cast<double>(std::filesystem::file_size(movie, error));
    state.counters["of_real_time"] = seconds / static_cast<double>(state.iterations()) / MovieSeconds;
    state.counters["of_4MB"] = bytes / MostMovieBytes;
    state.counters["bytes"] = bytes;
}
// One export a repetition: each takes seconds.
BENCHMARK_CAPTURE(BM_CommandLineMovie, gif, ".gif")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_CommandLineMovie, webp, ".webp")
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);

// The editor playing the living town, with and without a GIF of it being recorded, each frame from its
// input to the end of its drawing, through the shell as it runs: Left Control + G starts the recording,
// which each frame's update then draws on by its share, and Escape cancels it. The frames go in blocks,
// by turns, each block's first frames left out: the encoding thread, which works beside the frames of
// a recording, has then gone quiet in a block without one. The figure is the median of the ratios of
// neighbouring blocks' median frames. Each block of recording starts one anew, and the frame that
// starts it is counted apart (start_ms): it draws the recording's picture of the town whole, once, as
// a wheel notch draws the scene.
void BM_RecordingWhilePlaying(benchmark::State& state) {
    constexpr int Blocks = 40, BlockFrames = 16, Settling = 4, PlayFramesBefore = 600;
    Pictures& p = pictures();
    EditorApp& app = p.app;
    SetTargetFPS(0);  // frame pacing off: measure the work, not the wait
    std::filesystem::create_directories(p.folder);
    const int32_t rows = app.editor.town.world().rows(), cols = app.editor.town.world().cols();
    const ToyboxPictures toyboxPictures = app.editor.toyboxPictures;
    app.editor = Editor{};
    app.editor.toyboxPictures = toyboxPictures;
    // The town's file in the scratch folder, and its moving picture beside it.
    app.editor.town = TownDocument(makeLivingTown(rows, cols), townFilesFor((p.folder / "living.json").string()));
    app.editor.toybox = makeToybox(app.screenWidth, app.screenHeight);
    app.editor.simulation = Simulation(2026);
    app.editor.playing = true;
    FrameInput input;
    input.dt = 1.0f / 60.0f;
    input.mousePosition = {static_cast<float>(app.screenWidth / 2), static_cast<float>(app.screenHeight / 2)};
    for (int i = 0; i < PlayFramesBefore; ++i) updateFrame(app, input);
    drawFrame(app);
    const auto frame = [&](FrameInput frameInput) {
        const auto start = std::chrono::steady_clock::now();
        // As the frame loop gives it.
        frameInput.recording = recordingNews(app);
        updateFrame(app, frameInput);
        drawFrame(app);
        // The renderer works in threads of its own: a frame counts until its drawing is done.
        glFinish();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    FrameInput record = input;
    record.leftControlDown = record.gPressed = true;
    FrameInput escape = input;
    escape.escapePressed = true;
    const auto median = [](std::vector<double> values) {
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    };
    std::vector<double> ratios;
    std::vector<double> starts;  // the frames that start a recording: its whole first picture
    std::vector<double> withouts, withs;  // each block's median frame
    for (auto _ : state) {
        ratios.clear();
        double without = 0.0;
        for (int block = 0; block < Blocks; ++block) {
            const bool recording = block % 2 == 1;
            std::vector<double> times;
            for (int i = 0; i < BlockFrames; ++i) {
                // A recording that ended by itself is started again in its block.
                const bool starting = recording && !app.editor.recording && !app.recording;
                const bool cancelling = !recording && app.editor.recording.has_value();
                const double seconds = frame(starting ? record : cancelling ? escape : input);
                if (starting) starts.push_back(seconds);
                if (i >= Settling && !starting) times.push_back(seconds);
            }
            if (recording) {
                ratios.push_back(median(times) / without);
                withs.push_back(median(times));
            } else {
                without = median(times);
                withouts.push_back(without);
            }
        }
    }
    if (app.editor.recording) frame(escape);
    state.counters["ratio"] = median(ratios);
    state.counters["frame_ms"] = median(withouts) * 1e3;
    state.counters["recording_frame_ms"] = median(withs) * 1e3;
    state.counters["start_ms"] = median(starts) * 1e3;
    app.editor.playing = false;
    SetTargetFPS(60);
}
BENCHMARK(BM_RecordingWhilePlaying)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_CAPTURE(BM_Picture, export_1280x720, Size::Bundled, Step::WholeExport)->Apply(fewExports);
BENCHMARK_CAPTURE(BM_Picture, draw_1280x720, Size::Bundled, Step::DrawAndReadBack)->Apply(fewExports);
BENCHMARK_CAPTURE(BM_Picture, encode_1280x720, Size::Bundled, Step::EncodePng)->Apply(fewExports);
BENCHMARK_CAPTURE(BM_Picture, encode_as_before_1280x720, Size::Bundled, Step::EncodePngAsBefore)->Apply(fewExports);
BENCHMARK_CAPTURE(BM_Picture, write_1280x720, Size::Bundled, Step::WriteFile)->Apply(fewExports);
BENCHMARK_CAPTURE(BM_Picture, export_3840x2160, Size::Large, Step::WholeExport)->Apply(fewExports);
BENCHMARK_CAPTURE(BM_Picture, draw_3840x2160, Size::Large, Step::DrawAndReadBack)->Apply(fewExports);
BENCHMARK_CAPTURE(BM_Picture, encode_3840x2160, Size::Large, Step::EncodePng)->Apply(fewExports);
BENCHMARK_CAPTURE(BM_Picture, write_3840x2160, Size::Large, Step::WriteFile)->Apply(fewExports);
}  // namespace

int main(int argc, char** argv) {
    const int status = runBenchmarksWithTargets(
        argc, argv,
        {{"Picture: full town, 1280 x 720, whole export (Ctrl+E)", "BM_Picture/export_1280x720", "", 250000.0},
         {"Picture: full town, 1280 x 720, brindlewick --export without a display, the whole process",
          "BM_CommandLineExport/one", "", 300000.0},
         {"Picture: brindlewick --export against Ctrl+E in the editor (start-up and pictures read)",
          "BM_CommandLineExport/one", "BM_Picture/export_1280x720", 0.0},
         {"Tiled map: full town, brindlewick --export TOWN.json MAP.tmj without a display, the whole process, "
          "against the .png's",
          "BM_CommandLineExport/map", "BM_CommandLineExport/one", 1.0},
         {"Picture: ten towns in one brindlewick --export / in ten processes", "BM_CommandLineExport/ten_in_one_process",
          "BM_CommandLineExport/ten_processes", 0.5},
         {"Picture: full town, 1280 x 720, PNG size / raylib's encoder (as before)", "BM_Picture/encode_1280x720", "",
          1.5, "of_size_before"},
         {"Picture: full town, 1280 x 720, PNG encoding / raylib's encoder (as before)", "BM_Picture/encode_1280x720",
          "BM_Picture/encode_as_before_1280x720", 0.5},
         {"Picture: full town, 1280 x 720, drawing and reading back", "BM_Picture/draw_1280x720", "", 0.0},
         {"Picture: full town, 1280 x 720, PNG encoding", "BM_Picture/encode_1280x720", "", 0.0},
         {"Picture: full town, 1280 x 720, safe file write", "BM_Picture/write_1280x720", "", 0.0},
         {"Picture: full town, 3840 x 2160, whole export (Ctrl+E)", "BM_Picture/export_3840x2160", "", 0.0},
         {"Picture: full town, 3840 x 2160, drawing and reading back", "BM_Picture/draw_3840x2160", "", 0.0},
         {"Picture: full town, 3840 x 2160, PNG encoding", "BM_Picture/encode_3840x2160", "", 0.0},
         {"Picture: full town, 3840 x 2160, safe file write", "BM_Picture/write_3840x2160", "", 0.0},
         {"Movie: living town, 6 s at 20 fps GIF, brindlewick --export / 6 s of real time", "BM_CommandLineMovie/gif",
          "", 1.0, "of_real_time"},
         {"Movie: that GIF's size / 4 MB", "BM_CommandLineMovie/gif", "", 1.0, "of_4MB"},
         {"Movie: the same as WebP / as GIF, the whole process", "BM_CommandLineMovie/webp", "BM_CommandLineMovie/gif",
          0.0},
         {"Movie: that WebP's size / 4 MB", "BM_CommandLineMovie/webp", "", 0.0, "of_4MB"},
         {"Movie: a playing frame while recording a GIF / a playing frame (1280 x 720)", "BM_RecordingWhilePlaying", "",
          1.25, "ratio"}});
    Pictures& p = pictures();
    std::error_code error;
    std::filesystem::remove_all(p.folder, error);
    UnloadTexture(p.largeBackground);
    shutdownEditor(p.app);
    return status;
}
