// Saving and loading the world file of a full 240 x 135 town, next to their yardsticks: the same
// bytes written with one write, an fsync, a rename and a sync of the folder, and parsed by simdjson
// alone (the load parses them with simdjson too, then builds the town). Also the reader on 20 MB files
// made by hand, with and without "rotation" in their tile entries, and on 20 MB of text that is not
// JSON, read leniently by its keys; and a save and a load of a full town four times larger (480 x 270,
// the grid of a 7680 x 4320 background) against the 240 x 135 one: the costs grow with the squares.
#include <fcntl.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "benchmark_targets.h"
#include "persistence/world_file.h"
#include "world/world.h"
#include "support/towns.h"

#include <simdjson.h>

namespace {

constexpr int32_t Rows = 135, Cols = 240;
constexpr int32_t LargerRows = 270, LargerCols = 480;

// Every square covered by a piece of some kind and rotation, and buildings on about half the town.
World fullTown(int32_t rows = Rows, int32_t cols = Cols) {
    return makeFullTown(rows, cols,
                        FullTown{.seed = 1,
                                 .kinds = {TileType::Path, TileType::Road, TileType::Track, TileType::TrackCorner},
                                 .everyRoadShape = false,
                                 .buildings = rows * cols / 18});
}

// Files of the benchmarks, made once in a folder of their own and removed at exit.
struct Files {
    std::filesystem::path folder;
    World town = fullTown();
    std::string townText = worldFileText(town);
    World largerTown = fullTown(LargerRows, LargerCols);
    std::string largerText = worldFileText(largerTown);
    std::string largerFile;
    std::string townFile, bigFile, bigNoRotationFile, bigSharedKeysFile;
    std::size_t bigSize = 0, bigNoRotationSize = 0, bigSharedKeysSize = 0;

    Files() {
        folder = std::filesystem::temp_directory_path() / ("brindlewick-benchmark-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "saves");
        townFile = (folder / "town.json").string();
        write(townFile, townText);
        largerFile = (folder / "larger.json").string();
        write(largerFile, largerText);
        bigFile = (folder / "big.json").string();
        bigNoRotationFile = (folder / "big-no-rotation.json").string();
        bigSize = write(bigFile, bigText(true));
        bigNoRotationSize = write(bigNoRotationFile, bigText(false));
        bigSharedKeysFile = (folder / "big-shared-keys.json").string();
        bigSharedKeysSize = write(bigSharedKeysFile, sharedKeysText());
    }
    ~Files() {
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }

    static std::size_t write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
        return text.size();
    }

    // 20 MB of tile entries walking the grid over and over, then the town's buildings.
    std::string bigText(bool withRotation) const {
        std::string text = "{\n  \"rows\": 135,\n  \"cols\": 240,\n  \"tiles\": [\n";
        for (std::size_t i = 0; text.size() < 20u << 20; ++i) {
            if (i > 0) text += ",\n";
            text += "    {\"x\": " + std::to_string(i % Cols) + ", \"y\": " + std::to_string(i / Cols % Rows) +
                    ", \"type\": " + std::to_string(1 + i % 4) + (withRotation ? ", \"rotation\": 90}" : "}");
        }
        const std::size_t buildings = townText.find("\n  ],\n  \"buildings\"");
        return text + townText.substr(buildings);
    }

    // 20 MB of entries without "y" and without a closing brace, which is no JSON: read leniently, by
    // the keys, all of them find the one "y" at the end, behind a megabyte of white space, and search
    // the rest of the file for their end.
    static std::string sharedKeysText() {
        std::string text = "\"tiles\": [";
        for (std::size_t i = 0; text.size() < 19u << 20; ++i)
            text += "{\"x\": " + std::to_string(i % Cols) + ", \"type\": 1, ";
        return text + "\"y\":" + std::string(1u << 20, ' ') + "7";
    }
};

Files& files() {
    static Files instance;
    return instance;
}

void SaveTown(benchmark::State& state, const World& town, std::size_t bytes) {
    const std::string path = (files().folder / "saves/world.json").string();
    for (auto _ : state)
        if (!saveWorld(town, path)) state.SkipWithError("saveWorld failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
void SaveFullTown(benchmark::State& state) { SaveTown(state, files().town, files().townText.size()); }
void SaveLargerTown(benchmark::State& state) { SaveTown(state, files().largerTown, files().largerText.size()); }

// The least a safe save can cost: the finished bytes, one write, an fsync, a rename, and an fsync of
// the folder so that the new name survives a power cut.
void WriteSameBytesOnce(benchmark::State& state) {
    const std::filesystem::path folder = files().folder / "saves";
    const std::string path = (folder / "plain.json").string();
    const std::string temporary = path + ".tmp";
    const std::string& text = files().townText;
    for (auto _ : state) {
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                  ::fsync(fd) == 0;
        if (fd >= 0) ::close(fd);
        ok = ok && std::rename(temporary.c_str(), path.c_str()) == 0;
        const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = ok && folderFd >= 0 && ::fsync(folderFd) == 0;
        if (folderFd >= 0) ::close(folderFd);
        if (!ok) state.SkipWithError("write failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void FormatFullTown(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(worldFileText(files().town));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files().townText.size()));
}

void LoadFile(benchmark::State& state, const std::string& path, std::size_t size, int32_t rows = Rows,
              int32_t cols = Cols) {
    World world(rows, cols);
    for (auto _ : state)
        if (!loadWorld(world, path)) state.SkipWithError("loadWorld failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

void LoadFullTown(benchmark::State& state) { LoadFile(state, files().townFile, files().townText.size()); }
void LoadLargerTown(benchmark::State& state) {
    LoadFile(state, files().largerFile, files().largerText.size(), LargerRows, LargerCols);
}
void Load20MB(benchmark::State& state) { LoadFile(state, files().bigFile, files().bigSize); }
void Load20MBWithoutRotation(benchmark::State& state) {
    LoadFile(state, files().bigNoRotationFile, files().bigNoRotationSize);
}

void LoadFullTownFromText(benchmark::State& state) {
    World world(Rows, Cols);
    for (auto _ : state)
        if (!loadWorldFromText(world, files().townText)) state.SkipWithError("loadWorldFromText failed");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * files().townText.size()));
}

void Load20MBSharingOneY(benchmark::State& state) {
    LoadFile(state, files().bigSharedKeysFile, files().bigSharedKeysSize);
}

BENCHMARK(SaveFullTown)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SaveLargerTown)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(LoadLargerTown)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteSameBytesOnce)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(FormatFullTown)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFullTown)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadFullTownFromText)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(Load20MB)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(Load20MBWithoutRotation)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(Load20MBSharingOneY)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

// simdjson building its whole document from the same bytes, already in memory (and padded for it).
void SimdjsonParse(benchmark::State& state, const std::string& text) {
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        auto document = parser.parse(padded);
        if (document.error()) state.SkipWithError("simdjson failed");
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
void SimdjsonFullTown(benchmark::State& state) { SimdjsonParse(state, files().townText); }
void Simdjson20MB(benchmark::State& state) { SimdjsonParse(state, files().bigText(true)); }
BENCHMARK(SimdjsonFullTown)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(Simdjson20MB)->MinTime(0.2)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return runBenchmarksWithTargets(
        argc, argv,
        {{"Save: saveWorld / write, fsync, rename, folder fsync of its bytes", "SaveFullTown", "WriteSameBytesOnce", 1.5},
         {"Load: loadWorld of the full town's file / simdjson on its bytes", "LoadFullTown", "SimdjsonFullTown", 3.0},
         {"Save: the full 480 x 270 town / the full 240 x 135 town", "SaveLargerTown", "SaveFullTown", 4.5},
         {"Load: the full 480 x 270 town / the full 240 x 135 town", "LoadLargerTown", "LoadFullTown", 4.5},
         {"Load: 20 MB without \"rotation\" / a normal 20 MB file", "Load20MBWithoutRotation", "Load20MB", 2.0},
         {"Load: 20 MB sharing one far-away \"y\" / a normal 20 MB file", "Load20MBSharingOneY", "Load20MB", 0.0}});
}
