// Left Control + E: the whole town written as a picture, for a full town on the bundled 1280 x 720
// background and on a 3840 x 2160 one, with the steps it takes apart; and brindlewick --export of the
// picture and of the town as a Tiled map, each a whole process. Run from the repository root,
// under a display (xvfb-run); the pictures go to a scratch folder.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
enum class Step { WholeExport, DrawAndReadBack, EncodePng, WriteFile };

void BM_Picture(benchmark::State& state, Size size, Step step) {
    Pictures& p = pictures();
    const Texture2D& background = size == Size::Large ? p.largeBackground : p.app.backgroundTexture;
    const World town = makeTown(background.height / TileSize, background.width / TileSize);
    const std::string path = (p.folder / "saves" / "town.png").string();
    const auto draw = [&] { return drawTownPicture(town, background, p.app.tileTextures, p.app.buildingTextures, true); };
    Image picture = draw();
    int pngSize = 0;
    unsigned char* png = ExportImageToMemory(picture, ".png", &pngSize);
    const std::string_view pngBytes(reinterpret_cast<const char*>(png), static_cast<std::size_t>(pngSize));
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
        case Step::EncodePng: {
            int encodedSize = 0;
            unsigned char* const encoded = ExportImageToMemory(picture, ".png", &encodedSize);
            done = encoded != nullptr;
            MemFree(encoded);
            break;
        }
        case Step::WriteFile: done = replaceFile(path, pngBytes); break;
        }
        if (!done) state.SkipWithError("the picture was not made");
    }
    state.counters["png_bytes"] = pngSize;
    MemFree(png);
    UnloadImage(picture);
}

// Real time: the drawing's cost lies in the GL driver's threads, and the write's in the disk. A few
// repetitions of a few exports: one 3840 x 2160 export takes about a second.
void fewExports(benchmark::internal::Benchmark* benchmark) {
    benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.2)->Repetitions(3)->ReportAggregatesOnly(true);
}

// brindlewick --export TOWN.json OUTPUT --overlay as a build script runs it for each town of a folder:
// a process of its own, started without a display, reading the pictures and the town.
void exportAsAProcess(benchmark::State& state, const std::string& output) {
    Pictures& p = pictures();
    std::filesystem::create_directories(p.folder);
    const std::string town = (p.folder / "town.json").string();
    const std::string written = (p.folder / output).string();
    if (!saveWorld(makeTown(45, 80), town)) state.SkipWithError("the town was not saved");
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY=")) environment.emplace_back(entry);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = BRINDLEWICK_PROGRAM, exportOption = "--export", overlay = "--overlay";
    std::string townArgument = town, outputArgument = written;
    char* argv[] = {program.data(), exportOption.data(), townArgument.data(), outputArgument.data(), overlay.data(),
                    nullptr};
    for (auto _ : state) {
        pid_t child = -1;
        int status = -1;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv, envp.data()) != 0 ||
            waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("brindlewick --export failed");
            break;
        }
    }
}

// The town's picture.
void BM_CommandLineExport(benchmark::State& state) { exportAsAProcess(state, "command-line.png"); }
// The town as a Tiled map: the map, its ground tileset's picture made from the tile pictures, the
// buildings' pictures and the background, beside it.
void BM_CommandLineMapExport(benchmark::State& state) { exportAsAProcess(state, "map/command-line.tmj"); }
BENCHMARK(BM_CommandLineExport)->Apply(fewExports);
BENCHMARK(BM_CommandLineMapExport)->Apply(fewExports);

BENCHMARK_CAPTURE(BM_Picture, export_1280x720, Size::Bundled, Step::WholeExport)->Apply(fewExports);
BENCHMARK_CAPTURE(BM_Picture, draw_1280x720, Size::Bundled, Step::DrawAndReadBack)->Apply(fewExports);
BENCHMARK_CAPTURE(BM_Picture, encode_1280x720, Size::Bundled, Step::EncodePng)->Apply(fewExports);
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
          "BM_CommandLineExport", "", 1000000.0},
         {"Picture: brindlewick --export against Ctrl+E in the editor (start-up and pictures read)",
          "BM_CommandLineExport", "BM_Picture/export_1280x720", 0.0},
         {"Tiled map: full town, brindlewick --export TOWN.json MAP.tmj without a display, the whole process, "
          "against the .png's",
          "BM_CommandLineMapExport", "BM_CommandLineExport", 1.0},
         {"Picture: full town, 1280 x 720, drawing and reading back", "BM_Picture/draw_1280x720", "", 0.0},
         {"Picture: full town, 1280 x 720, PNG encoding", "BM_Picture/encode_1280x720", "", 0.0},
         {"Picture: full town, 1280 x 720, safe file write", "BM_Picture/write_1280x720", "", 0.0},
         {"Picture: full town, 3840 x 2160, whole export (Ctrl+E)", "BM_Picture/export_3840x2160", "", 0.0},
         {"Picture: full town, 3840 x 2160, drawing and reading back", "BM_Picture/draw_3840x2160", "", 0.0},
         {"Picture: full town, 3840 x 2160, PNG encoding", "BM_Picture/encode_3840x2160", "", 0.0},
         {"Picture: full town, 3840 x 2160, safe file write", "BM_Picture/write_3840x2160", "", 0.0}});
    Pictures& p = pictures();
    std::error_code error;
    std::filesystem::remove_all(p.folder, error);
    UnloadTexture(p.largeBackground);
    shutdownEditor(p.app);
    return status;
}
