#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "persistence/world_file.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {

// The two worlds of the file format's description, and pieces, odd values and skipped buildings.
World exampleWorld() {
    World world(4, 5);
    world.placeTile(0, 0, TileType::Path, 0);
    world.placeTile(4, 0, TileType::Track, 90);
    world.placeBuilding(BuildingType::House, 1, 1);
    return world;
}

World roadAndTrackCornerWorld() {
    World world(6, 7);
    world.placeTile(2, 3, TileType::Road, 90);
    world.placeTile(4, 0, TileType::TrackCorner, 270);
    return world;
}

World oddValuesWorld() {
    World world(3, 4);
    world.placeTile(0, 0, TileType::Path, 12.3456789f);
    world.placeTile(1, 0, TileType::Track, 1e6f);
    world.placeTile(2, 0, static_cast<TileType>(7), -0.0001f);
    world.placeTile(3, 0, TileType::Path, -90);
    world.placeTile(0, 1, TileType::Track, 123456.7f);
    world.placeTile(3, 2, TileType::Path, 1.5e-5f);
    // Records of kind None are never written, and leave no separator behind.
    world.placeBuilding(BuildingType::None, 0, 0);
    world.placeBuilding(BuildingType::RedHouse, 0, 0);
    world.placeBuilding(BuildingType::None, 3, 2);
    world.placeBuilding(static_cast<BuildingType>(5), 3, 0);
    world.placeBuilding(BuildingType::None, 3, 1);
    return world;
}

TEST(WorldFileWriter, WritesTheGoldenFilesByteForByte) {
    struct Case {
        const char* golden;
        std::function<World()> make;
    };
    const Case cases[] = {
        {"example.json", exampleWorld},
        {"empty.json", [] { return World(4, 5); }},
        {"road_and_track_corner.json", roadAndTrackCornerWorld},
        {"odd_values.json", oddValuesWorld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string expected = readBytes(std::string(BRINDLEWICK_GOLDEN_DIR) + "/" + c.golden);
        ASSERT_FALSE(expected.empty());
        const World world = c.make();
        EXPECT_EQ(worldFileText(world), expected);
        TempFolder folder;
        ASSERT_TRUE(saveWorld(world, folder / "saves/world.json"));
        EXPECT_EQ(readBytes(folder / "saves/world.json"), expected);
    }
}

// The rotation of a tile entry, as written.
std::string writtenRotation(float rotation) {
    World world(1, 1);
    world.setCellRaw(0, 0, TileType::Path, rotation);
    const std::string text = worldFileText(world);
    const std::size_t start = text.find("\"rotation\": ") + 12;
    return text.substr(start, text.find('}', start) - start);
}

std::string printfG(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

TEST(WorldFileWriter, RotationsReadAsPrintfGeneralNotation) {
    std::vector<float> values = {0.0f, -0.0f, 90, 180, 270, -90, 12.3456789f, 1e6f, -1e6f, 999999, 999999.5f,
                                 100000, 123456.7f, 1234567, 0.0001f, 0.00001f, 9.999999e-5f, 0.5f, 1.5e-5f,
                                 1e-4f, 2147483648.0f, -2147483648.0f, 4294967296.0f, FLT_MAX, -FLT_MAX, FLT_MIN,
                                 std::numeric_limits<float>::denorm_min(), 1e-40f,
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    std::mt19937 random(7);
    while (values.size() < 200000) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
        values.push_back(static_cast<float>(static_cast<int32_t>(random() % 2000001) - 1000000) / 4.0f);
    }
    for (const float value : values)
        ASSERT_EQ(writtenRotation(value), printfG(value)) << "bits " << std::bit_cast<uint32_t>(value);
    EXPECT_EQ(writtenRotation(12.3456789f), "12.3457");
    EXPECT_EQ(writtenRotation(1e6f), "1e+06");
}

TEST(WorldFileWriter, ReplacesALongerFileWholeAndGivesTheSameBytesTwice) {
    TempFolder folder;
    const std::string path = folder / "saves/world.json";
    std::filesystem::create_directories(folder / "saves");
    writeBytes(path, std::string(100000, 'x'));
    const World world = exampleWorld();
    ASSERT_TRUE(saveWorld(world, path));
    const std::string first = readBytes(path);
    EXPECT_EQ(first, worldFileText(world));
    ASSERT_TRUE(saveWorld(world, path));
    EXPECT_EQ(readBytes(path), first);
    EXPECT_EQ(folder.listing(), (std::vector<std::string>{"saves", "saves/world.json"}));
}

TEST(WorldFileWriter, MakesTheFolderWithItsMissingParents) {
    struct Case {
        const char* path;
        const char* file;  // where the file lands
    };
    const Case cases[] = {
        {"saves/world.json", "saves/world.json"},
        {"a/b/c/world.json", "a/b/c/world.json"},
        {"a\\b\\world.json", "a/b/world.json"},
        {"a\\b/c\\world.json", "a/b/c/world.json"},
        {"saves//world.json", "saves/world.json"},
    };
    const World world = exampleWorld();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TempFolder folder;
        ASSERT_TRUE(saveWorld(world, folder / c.path));
        EXPECT_EQ(readBytes(folder / c.file), worldFileText(world));
    }
}

TEST(WorldFileWriter, LeavesAnExistingFolderAndItsOtherFilesAloneAndKeepsTheFileMode) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "saves");
    writeBytes(folder / "saves/notes.txt", "mine");
    writeBytes(folder / "saves/world.json", "old");
    ASSERT_EQ(::chmod((folder / "saves/world.json").c_str(), 0640), 0);
    ASSERT_TRUE(saveWorld(exampleWorld(), folder / "saves/world.json"));
    EXPECT_EQ(readBytes(folder / "saves/notes.txt"), "mine");
    EXPECT_EQ(folder.listing(), (std::vector<std::string>{"saves", "saves/notes.txt", "saves/world.json"}));
    struct stat info {};
    ASSERT_EQ(::stat((folder / "saves/world.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Runs body in a child process and gives back its exit status (-1 when it did not exit normally).
int exitStatusOf(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(body());
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

constexpr int Saved = 0, Failed = 1, CannotTry = 77;

// A world whose file is far longer than the old one and than the size limit below.
World largeWorld() {
    World world(40, 60);
    for (int32_t row = 0; row < 40; ++row)
        for (int32_t col = 0; col < 60; ++col) world.placeTile(col, row, TileType::Track, 90);
    return world;
}

TEST(WorldFileWriterFaults, AWriteThatFailsPartWayKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder / "saves/world.json";
    ASSERT_TRUE(saveWorld(exampleWorld(), path));
    const std::string old = readBytes(path);
    const auto before = folder.listing();
    const World world = largeWorld();
    const int status = exitStatusOf([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return CannotTry;
        return saveWorld(world, path) ? Saved : Failed;
    });
    EXPECT_EQ(status, Failed);
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(folder.listing(), before);
}

TEST(WorldFileWriterFaults, WithoutWritePermissionTheOldFileStays) {
    struct Case {
        const char* name;
        mode_t folderMode, fileMode;
    };
    const Case cases[] = {{"a folder without write permission", 0555, 0644},
                          {"a read-only file in a folder open to all", 0777, 0444}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "saves/world.json";
        ASSERT_TRUE(saveWorld(exampleWorld(), path));
        const std::string old = readBytes(path);
        const auto before = folder.listing();
        // The unprivileged user the child becomes must be able to reach the folder.
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        ASSERT_EQ(::chmod((folder / "saves").c_str(), c.folderMode), 0);
        const World world = largeWorld();
        const int status = exitStatusOf([&] {
            // Root ignores permission bits: try as nobody.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return CannotTry;
            if (::access(path.c_str(), W_OK) == 0) return CannotTry;
            return saveWorld(world, path) ? Saved : Failed;
        });
        ::chmod((folder / "saves").c_str(), 0755);
        if (status == CannotTry) GTEST_SKIP() << "cannot become a user that the permission bits hold back";
        EXPECT_EQ(status, Failed);
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(folder.listing(), before);
    }
}

TEST(WorldFileWriterFaults, ADirectoryWhereTheFileShouldBeFails) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "saves/world.json");
    writeBytes(folder / "saves/world.json/inside", "keep");
    const auto before = folder.listing();
    EXPECT_FALSE(saveWorld(exampleWorld(), folder / "saves/world.json"));
    EXPECT_EQ(readBytes(folder / "saves/world.json/inside"), "keep");
    EXPECT_EQ(folder.listing(), before);
}

TEST(WorldFileWriterFaults, APlainFileWhereTheFolderShouldBeFails) {
    for (const char* path : {"saves/world.json", "saves/deeper/world.json"}) {
        SCOPED_TRACE(path);
        TempFolder folder;
        writeBytes(folder / "saves", "not a folder");
        EXPECT_FALSE(saveWorld(exampleWorld(), folder / path));
        EXPECT_EQ(readBytes(folder / "saves"), "not a folder");
        EXPECT_EQ(folder.listing(), std::vector<std::string>{"saves"});
    }
}

}  // namespace
