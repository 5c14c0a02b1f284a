/*
 * Checks how world files are loaded into a World: the lenient key-search reading of text that is
 * not JSON, the refusal of any path that is not a bounded regular file, the size bound
 * maxWorldFileBytes, readWorldFileSize, and the regrouping of saved squares into whole
 * multi-square pieces. Most cases start from a fresh busyWorld() and judge the result with
 * sameWorld against a second World, so a load that wrongly keeps, drops or half-applies entries
 * shows. Text readings are also checked against reference::load, a separate reader that must reach
 * the same outcome and the same World. Cases that may block, change user or read without end run
 * in a child through exitStatusOf, whose exit status carries the verdict.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "persistence/world_file.h"
#include "support/child_process.h"
#include "support/grid_assertions.h"
#include "support/reference_world_reader.h"
#include "support/temp_folder.h"
#include "support/town_comparison.h"
#include "support/towns.h"
#include "world/world.h"

namespace {

// A 4 x 5 World with something in every layer, so that a load that should change nothing shows it.
World busyWorld() {
    // The grid is 4 rows by 5 columns: x runs 0 to 4 and y runs 0 to 3, as the squares at (4, 0)
    // and (4, 3) used below show. A failed load must leave all of this as it is, while a
    // successful one must replace all of it, since the cases expect only the file's own entries
    // afterwards.
    World world(4, 5);
    world.placeTile(0, 2, TileType::Road, 90);
    world.placeTile(4, 3, TileType::Path, 0);
    world.placeBuilding(BuildingType::House, 2, 0);
    return world;
}

// A well-formed file for the 4 x 5 grid with two tiles and one building; the lenient cases drop
// its last two bytes, the closing brace and the line end, so it is no longer JSON.
const char* const exampleText =
    "{\n  \"rows\": 4,\n  \"cols\": 5,\n  \"tiles\": [\n    {\"x\": 0, \"y\": 0, \"type\": 1, \"rotation\": 0},\n"
    "    {\"x\": 4, \"y\": 0, \"type\": 3, \"rotation\": 90}\n  ],\n  \"buildings\": [\n"
    "    {\"x\": 1, \"y\": 1, \"type\": 2}\n  ]\n}\n";

// Text that is no JSON, read leniently (Ctrl+L of a damaged file): entries are found by the fixed
// texts of their keys, as the first world files were read.
TEST(WorldFileKeyReader, FindsEntriesAsTheKeySearchesDo) {
    // tiles holds each occupied square as x, y, kind and rotation, and buildings holds each
    // building as x, y and kind, both compared as whole vectors, so their order counts.
    struct Case {
        const char* name;
        std::string text;
        std::vector<Square> tiles;
        std::vector<Placed> buildings;
    };
    // In "fractions cut", x 2.7, y 1.9 and type 3.5 become 2, 1 and 3, while the rotation keeps
    // 2.5. In "a missing y is searched for", the first entry has no y, so the search runs on into
    // the next entry and takes its 3. The number cases show that reading stops at the first
    // character that cannot continue a number: "1e" gives 1, "5." gives 5 and "0x10" gives 0. The
    // rows and cols in the text never resize the grid, which stays 4 x 5.
    const Case cases[] = {
        {"empty file", "", {}, {}},
        {"neither key", "hello {\"x\": 1, \"y\": 1, \"type\": 1}", {}, {}},
        {"the example file cut short", std::string(exampleText).substr(0, std::string(exampleText).size() - 2),
         {{0, 0, 1, 0}, {4, 0, 3, 90}}, {{1, 1, 2}}},
        {"line ends CR LF",
         R"({"rows": 4,)" "\r\n" R"("tiles": [)" "\r\n" R"({"x": 0,)" "\r\n" R"("y": 1, "type": 1})" "\r\n]\r\n",
         {{0, 1, 1, 0}}, {}},
        {"no rotation", R"("tiles": [{"x": 1, "y": 2, "type": 3}])", {{1, 2, 3, 0}}, {}},
        {"rotation after the entry's first brace",
         R"("tiles": [{"x": 1, "y": 0, "type": 1}, {"x": 2, "y": 0, "type": 1, "rotation": 45}])",
         {{1, 0, 1, 0}, {2, 0, 1, 45}}, {}},
        {"no brace after the last entry", R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation": 90)", {{1, 0, 1, 90}},
         {}},
        {"members in any order after x", R"("tiles": [{"x": 3, "rotation": 180, "type": 3, "y": 1}])",
         {{3, 1, 3, 180}}, {}},
        {"white space before numbers",
         "\"tiles\": [{\"x\":1,\"y\":\n0,\"type\":\t3,\"rotation\":\r\n 90},"
         "{\"x\":\v2, \"y\": \f0, \"type\": 3, \"rotation\":270}]",
         {{1, 0, 3, 90}, {2, 0, 3, 270}}, {}},
        {"space after the brace or y before x: not an entry",
         R"("tiles": [{ "x": 0, "y": 0, "type": 1}, {"y": 0, "x": 1, "type": 1}, {"x": 2, "y": 0, "type": 1}])",
         {{2, 0, 1, 0}}, {}},
        {"fractions cut", R"("tiles": [{"x": 2.7, "y": 1.9, "type": 3.5, "rotation": 2.5}])", {{2, 1, 3, 2.5f}}, {}},
        {"outside the grid skipped, rows and cols ignored",
         R"({"rows": 100, "cols": 100, "tiles": [{"x": -1, "y": 0, "type": 1}, {"x": 5, "y": 0, "type": 1},
            {"x": 0, "y": 4, "type": 1}, {"x": 0, "y": -1, "type": 1}, {"x": -2147483648, "y": 2147483647, "type": 1},
            {"x": 4, "y": 3, "type": 3}],)",
         {{4, 3, 3, 0}}, {}},
        {"the later entry wins, kind 0 empties",
         R"("tiles": [{"x": 0, "y": 0, "type": 1}, {"x": 0, "y": 0, "type": 3, "rotation": 90},
            {"x": 1, "y": 0, "type": 1}, {"x": 1, "y": 0, "type": 0, "rotation": 90}])",
         {{0, 0, 3, 90}}, {}},
        {"unknown kinds are one-square pieces",
         R"("tiles": [{"x": 0, "y": 0, "type": 9}, {"x": 1, "y": 0, "type": -2147483648, "rotation": -1}])",
         {{0, 0, 9, 0}, {1, 0, INT32_MIN, -1}}, {}},
        {"signs and number forms",
         R"("tiles": [{"x": +1, "y": -0, "type": +3, "rotation": +1.5e1}, {"x": 2, "y": 0, "type": 1, "rotation": -.5},
            {"x": 3, "y": 0, "type": 1, "rotation": 5.}, {"x": 4, "y": 0, "type": 1, "rotation": 1e},
            {"x": 0, "y": 1, "type": 1, "rotation": 1E+2}, {"x": 1, "y": 1, "type": 1, "rotation": 0e99999},
            {"x": 2, "y": 1, "type": 1, "rotation": 1e-40}, {"x": 3, "y": 1, "type": 1, "rotation": 3.4028235e38},
            {"x": 4, "y": 1, "type": 1, "rotation": 0x10}, {"x": 0, "y": 2, "type": 1, "rotation": 00090.000}])",
         {{1, 0, 3, 15},
          {2, 0, 1, -0.5f},
          {3, 0, 1, 5},
          {4, 0, 1, 1},
          {0, 1, 1, 100},
          {1, 1, 1, 0},
          {2, 1, 1, 1e-40f},
          {3, 1, 1, 3.4028235e38f},
          {4, 1, 1, 0},
          {0, 2, 1, 90}},
         {}},
        {"a missing y is searched for on to the next entry",
         R"("tiles": [{"x": 1, "type": 1}, {"x": 2, "y": 3, "type": 3}])", {{1, 3, 1, 0}, {2, 3, 3, 0}}, {}},
        {"buildings: overlapping and outside dropped, every kind handed on",
         R"("buildings": [{"x": 0, "y": 0, "type": 1}, {"x": 2, "y": 1, "type": 2}, {"x": 3, "y": 0, "type": 0},
            {"x": 1, "y": 1, "type": 0}, {"x": 4, "y": 3, "type": 9}, {"x": 3, "y": 1, "type": 3},
            {"x": -1, "y": 0, "type": 7}, {"x": 4, "y": 0, "type": 7}])",
         {}, {{0, 0, 1}, {3, 0, 0}, {4, 3, 9}, {4, 0, 7}}},
        {"entries before the building key without a tile key are not tiles",
         R"([{"x": 0, "y": 0, "type": 1}], "buildings": [{"x": 4, "y": 3, "type": 9}])", {}, {{4, 3, 9}}},
        {"a building key before the tile key: its range takes the tile entries",
         R"("buildings": [{"x": 4, "y": 3, "type": 9}], "tiles": [{"x": 0, "y": 0, "type": 1, "rotation": 90}])", {},
         {{4, 3, 9}, {0, 0, 1}}},
        {"tiles end at the building key",
         R"("tiles": [{"x": 0, "y": 0, "type": 1}], "buildings": [{"x": 1, "y": 0, "type": 9, "rotation": 90}])",
         {{0, 0, 1, 0}}, {{1, 0, 9}}},
    };
    // Each case loads into a fresh busyWorld in Lenient mode; the load must succeed, leave exactly
    // the listed entries, and match reference::load on the same text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world = busyWorld();
        WorldFileReport report;
        ASSERT_TRUE(loadWorldFromText(world, c.text, &report, TownReading::Lenient));
        // A nonzero damagedLine shows that the JSON reading failed and the key search built the
        // World; a text taken as JSON would prove nothing about the key search.
        EXPECT_GT(report.damagedLine, 0u) << "read as JSON";
        EXPECT_EQ(squaresOf(world), c.tiles);
        EXPECT_EQ(buildingsOf(world), c.buildings);
        // Entries overwrite and empty one another, so the grid's own consistency check must still
        // hold once they are all applied.
        EXPECT_TRUE(gridIsConsistent(world));
        World reference = busyWorld();
        // reference::load reads the same text into its own busyWorld, and the two Worlds must then
        // be the same.
        ASSERT_TRUE(reference::load(reference, c.text));
        EXPECT_TRUE(sameWorld(world, reference));
    }
}

// Each text goes wrong in one entry. The number may be missing or malformed, carry two signs, or
// be an integer outside int32 such as 2147483648 or -2147483649. The rotation may be too large,
// too small, nan or inf for a float, or the text may end inside an entry. 1e-50 fails, although
// 1e-40 loads in the cases above. The last three texts put good entries before the bad one, so a
// reader that applied entries as it went would leave them in the World.
TEST(WorldFileKeyReader, AFailedReadLeavesTheWorldExactlyAsItWas) {
    const char* const texts[] = {
        R"("tiles": [{"x": a, "y": 0, "type": 1}])",
        R"("tiles": [{"x": , "y": 0, "type": 1}])",
        R"("tiles": [{"x": +-1, "y": 0, "type": 1}])",
        R"("tiles": [{"x": -+1, "y": 0, "type": 1}])",
        R"("tiles": [{"x": + 1, "y": 0, "type": 1}])",
        R"("tiles": [{"x": 2147483648, "y": 0, "type": 1}])",
        R"("tiles": [{"x": -2147483649, "y": 0, "type": 1}])",
        R"("tiles": [{"x": 1, "y": 99999999999999999999, "type": 1}])",
        R"("tiles": [{"x": 1, "y": 0}])",
        R"("tiles": [{"x": 1, "type": 0}])",
        R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation": abc}])",
        R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation": 1e39}])",
        R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation": -1e39}])",
        R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation": 1e-50}])",
        R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation": nan}])",
        R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation": inf}])",
        R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation": .}])",
        R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation": -}])",
        R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation": +.e5}])",
        R"("tiles": [{"x": 1, "y": 0, "type": 1, "rotation":)",
        R"("tiles": [{"x":)",
        // Good entries first: the World must not keep them.
        R"("tiles": [{"x": 0, "y": 0, "type": 1}, {"x": 1, "y": 0, "type": 1}, {"x": 1, "y": 0, "type": q}])",
        R"("tiles": [{"x": 0, "y": 0, "type": 1}], "buildings": [{"x": 0, "y": 0, "type": 1}, {"x": 1, "y": x}])",
        R"("buildings": [{"x": 1, "y": 0, "type": 99999999999}])",
    };
    // A failed lenient read must give the problem's line and must not call the text no town. It
    // must leave the World equal to a new busyWorld, and reference::load must fail on the same
    // text.
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        World world = busyWorld();
        WorldFileReport report;
        EXPECT_FALSE(loadWorldFromText(world, text, &report, TownReading::Lenient));
        EXPECT_FALSE(report.notATown);
        EXPECT_GT(report.problemLine, 0u) << report.problem;
        EXPECT_TRUE(sameWorld(world, busyWorld()));
        World reference = busyWorld();
        EXPECT_FALSE(reference::load(reference, text));
    }
}

// Each path fails for a reason other than its content. report.problem must give that reason word
// for word, while problemLine stays 0 and notATown stays false.
TEST(WorldFileReader, AFileThatCannotBeReadFailsChangesNothingAndSaysWhy) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "saves/world.json");
    ::mkfifo((folder / "pipe.json").c_str(), 0666);
    // One byte over the bound for a 4 x 5 grid, the size of the busyWorld it is loaded into. The
    // bytes are all spaces, and the reason expected for it is its size.
    writeBytes(folder / "large.json", std::string(maxWorldFileBytes(4, 5) + 1, ' '));
    // The file is then set to mode 0, which takes away every permission bit; only a user other
    // than root is refused its read, hence the change of user in the child below.
    writeBytes(folder / "secret.json", exampleText);
    ::chmod((folder / "secret.json").c_str(), 0);
    struct Case {
        std::string path;
        std::string why;
    };
    const Case cases[] = {
        {folder / "missing.json", "it is missing"},
        {folder / "saves/world.json", "it is a folder, not a file"},
        {folder / "pipe.json", "it is a FIFO, not a regular file"},
        {folder / "large.json", "it is larger than " + std::to_string(maxWorldFileBytes(4, 5)) + " bytes"},
        {folder / "secret.json", "no permission to read it"},
        {"", "it is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // As nobody, whom the permission bits hold back (root reads anything).
        const int status = exitStatusOf([&] {
            // The child gives up root for good, which is why this runs in a separate process and
            // not in the test itself. The group is dropped before the user, since a process that
            // has already left root may no longer change its group. Exit 77 means that neither
            // change could be made.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 77;
            World world = busyWorld();
            WorldFileReport report;
            if (loadWorld(world, c.path, &report, TownReading::Strict)) return 1;
            if (!sameWorld(world, busyWorld())) return 2;
            if (report.notATown || report.problemLine != 0) return 3;
            return report.problem == c.why ? 0 : 4;
        });
        // A skip and not a failure, since a process that stays root reads the mode 0 file anyway.
        if (status == 77) GTEST_SKIP() << "cannot become a user that the permission bits hold back";
        EXPECT_EQ(status, 0) << "1: loaded; 2: the World changed; 3: told as no town or with a line; 4: another reason";
    }
}

// Anything at the path that is not a regular file within the bound must fail, and a link loads
// only when it leads to such a file. A case that loads must give the World of exampleText, and a
// case that fails must leave busyWorld untouched.
TEST(WorldFileReader, OnlyARegularFileOfBoundedSizeIsReadAndAnythingElseFailsAtOnce) {
    const std::size_t largest = maxWorldFileBytes(4, 5);
    // The example file with white space after it, as a hand edit may leave.
    const auto padded = [](std::size_t size) {
        // resize pads with spaces after the closing brace and line end, so for any size no smaller
        // than exampleText the text is the same JSON.
        std::string text = exampleText;
        text.resize(size, ' ');
        return text;
    };
    // create_symlink stores the target as written, so a relative target such as
    // "../elsewhere.json" is resolved from the link's own folder, saves, and leads back to the
    // temporary folder.
    const auto link = [](const std::string& to, const std::string& at) { std::filesystem::create_symlink(to, at); };
    struct Case {
        const char* name;
        std::function<void(const TempFolder&, const std::string&)> make;  // puts something at the path
        bool loads;
    };
    const Case cases[] = {
        {"a FIFO no one writes to", [](const TempFolder&, const std::string& path) { ::mkfifo(path.c_str(), 0666); },
         false},
        {"a link to /dev/zero", [&](const TempFolder&, const std::string& path) { link("/dev/zero", path); }, false},
        {"a link to /dev/urandom", [&](const TempFolder&, const std::string& path) { link("/dev/urandom", path); },
         false},
        {"a link to /dev/null, a device even though empty",
         [&](const TempFolder&, const std::string& path) { link("/dev/null", path); }, false},
        {"a link that leads nowhere", [&](const TempFolder&, const std::string& path) { link("../none.json", path); },
         false},
        {"a file of the largest size read",
         [&](const TempFolder&, const std::string& path) { writeBytes(path, padded(largest)); }, true},
        {"a file one byte larger",
         [&](const TempFolder&, const std::string& path) { writeBytes(path, padded(largest + 1)); }, false},
        {"a file of a terabyte, all but its size a hole",
         [](const TempFolder&, const std::string& path) {
             // A small real file first, so that only the following truncate makes it large.
             writeBytes(path, exampleText);
             // 1 << 40 bytes is a terabyte; truncate extends the file without writing data, so its
             // size is far over the bound while hardly any disk is used. An ASSERT here returns
             // only from the lambda.
             ASSERT_EQ(::truncate(path.c_str(), off_t{1} << 40), 0);
         },
         false},
        {"a link to a regular file",
         [&](const TempFolder& folder, const std::string& path) {
             writeBytes(folder / "elsewhere.json", exampleText);
             // From saves, "../elsewhere.json" leads to folder/elsewhere.json.
             link("../elsewhere.json", path);
         },
         true},
        {"a link to a link to a regular file",
         [&](const TempFolder& folder, const std::string& path) {
             writeBytes(folder / "elsewhere.json", exampleText);
             link(folder / "elsewhere.json", folder / "link.json");
             // Two hops: saves/world.json leads to link.json, whose absolute target is
             // elsewhere.json.
             link("../link.json", path);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so a file or link made for one case cannot be found by the
        // next.
        TempFolder folder;
        std::filesystem::create_directories(folder / "saves");
        const std::string path = folder / "saves/world.json";
        c.make(folder, path);
        // In a child, so that a load that waits or reads on without end is ended after ten seconds.
        const int status = exitStatusOf(
            [&] {
                // The ten passed after this lambda is the child's limit in seconds.
                World world = busyWorld(), expected = busyWorld();
                // A wrong result exits 1 before the Worlds are compared.
                if (loadWorld(world, path) != c.loads) return 1;
                // Only a load that should succeed rebuilds expected from exampleText. Otherwise
                // expected stays busyWorld, so a failed load must have changed nothing.
                if (c.loads && !loadWorldFromText(expected, exampleText)) return 3;
                return sameWorld(world, expected) ? 0 : 2;
            },
            10);
        EXPECT_EQ(status, 0) << "1: the wrong result; 2: the wrong World; -2: still loading after ten seconds";
    }
}

TEST(WorldFileReader, TheLargestFileReadLeavesRoomForAnyTownOfTheGrid) {
    // Every square holding a tile and a building, with the longest numbers the writer may write.
    World world(3, 3);
    // setCellRaw fills each of the nine squares itself, with INT32_MIN as the kind, the longest
    // int32 in decimal, and a long negative rotation; every square also gets a building of kind
    // INT32_MIN.
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t col = 0; col < 3; ++col) {
            world.setCellRaw(col, row, static_cast<TileType>(INT32_MIN), -1.17549e-38f);
            world.placeBuilding(static_cast<BuildingType>(INT32_MIN), col, row);
        }
    // Text bytes per square: the text of the full 3 x 3 town less that of an empty 3 x 3 World,
    // divided among the nine squares.
    const std::size_t perSquare = (worldFileText(world).size() - worldFileText(World(3, 3)).size()) / 9;
    // The floor of 64 KiB holds even for the 3 x 3 grid.
    EXPECT_GE(maxWorldFileBytes(3, 3), 64u * 1024);
    // The bound's growth per square, taken as the 300 x 300 bound less the 0 x 0 bound over 90000
    // squares, must be at least four times perSquare.
    EXPECT_GE((maxWorldFileBytes(300, 300) - maxWorldFileBytes(0, 0)) / (300 * 300), 4 * perSquare)
        << "room for four times the longest entries a square can have";
    // For the largest int32 grid the bound must saturate at SIZE_MAX instead of wrapping round to
    // a small number.
    EXPECT_EQ(maxWorldFileBytes(INT32_MAX, INT32_MAX), SIZE_MAX);
}

// readWorldFileSize reads rows and cols from a top-level JSON object. It allows the members in any
// order, a leading byte order mark and other members. A fraction is cut (2.7 gives 2), a negative
// value is kept, and for a doubled key the first wins (rows 1, not 9). It fails without cols, on a
// value outside int32, a string, a plus sign, text that ends early, an array or empty text.
TEST(WorldFileReader, ReadsTheGridSizeOfAJsonObjectAsItReadsTheNumbersOfEntries) {
    struct Case {
        const char* text;
        bool read;
        int32_t rows;
        int32_t cols;
    };
    const Case cases[] = {
        {"{\n  \"rows\": 45,\n  \"cols\": 80,\n  \"tiles\": [\n  ]\n}\n", true, 45, 80},
        {"{\"cols\" :\r\n 8, \"rows\": 3}", true, 3, 8},
        {"\xEF\xBB\xBF{\"rows\": 2, \"cols\": 3}", true, 2, 3},
        {"{\"rows\": 2.7, \"cols\": -1, \"tiles\": \"anything\"}", true, 2, -1},
        {"{\"rows\": 1, \"rows\": 9, \"cols\": 1}", true, 1, 1},
        {"{\"rows\": 45}", false, 0, 0},
        {"{\"rows\": 4294967296, \"cols\": 1}", false, 0, 0},
        {"{\"rows\": \"many\", \"cols\": 1}", false, 0, 0},
        {"{\"rows\": +3, \"cols\": 8}", false, 0, 0},
        {"{\"rows\": 3, \"cols\":", false, 0, 0},
        {"[{\"rows\": 3, \"cols\": 8}]", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both start at 0, and after a failed read their values are not checked.
        int32_t rows = 0, cols = 0;
        EXPECT_EQ(readWorldFileSize(c.text, rows, cols), c.read);
        if (!c.read) continue;
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(cols, c.cols);
    }
}

TEST(WorldFileReader, ReadsAFileAsItReadsItsText) {
    TempFolder folder;
    const std::string path = folder / "world.json";
    writeBytes(path, exampleText);
    World fromFile = busyWorld(), fromText = busyWorld();
    ASSERT_TRUE(loadWorld(fromFile, path));
    ASSERT_TRUE(loadWorldFromText(fromText, exampleText));
    EXPECT_TRUE(sameWorld(fromFile, fromText));
    EXPECT_EQ(squaresOf(fromFile), (std::vector<Square>{{0, 0, 1, 0}, {4, 0, 3, 90}}));

    // An empty file loads without error and leaves no tiles or buildings, although fromFile held
    // the example town just before.
    writeBytes(path, "");
    ASSERT_TRUE(loadWorld(fromFile, path));
    EXPECT_TRUE(squaresOf(fromFile).empty());
    EXPECT_TRUE(fromFile.buildings().empty());
}

// Entries of every square of a block, in the order given.
std::string entries(std::initializer_list<Square> squares) {
    // std::to_string writes a float with six decimals, so 90 becomes "90.000000" and -0.0f becomes
    // "-0.000000"; entries are joined with ", " in the order given.
    std::string text;
    for (const Square& s : squares) {
        if (!text.empty()) text += ", ";
        text += "{\"x\": " + std::to_string(s.x) + ", \"y\": " + std::to_string(s.y) +
                ", \"type\": " + std::to_string(s.type) + ", \"rotation\": " + std::to_string(s.rotation) + "}";
    }
    return text;
}

// The building list stays empty, so only the tile entries are in question.
std::string tilesText(const std::string& entryText) { return "{\"tiles\": [" + entryText + "], \"buildings\": []}"; }

// As the cases show, a road covers a 2 x 2 block and a track corner a 3 x 3 block. The loader must
// rebuild each piece whose squares all share a kind and a rotation, and drop squares that form no
// whole piece. painted builds the expected World with placeTile at each piece's smallest x and y.
TEST(WorldFileReader, PutsMultiSquarePiecesBackWholeOrDropsWhatIsLeftOfThem) {
    struct Piece {
        int32_t x, y;
        TileType kind;
        float rotation;
    };
    struct Case {
        const char* name;
        std::string entries;
        std::vector<Piece> painted;  // the same town painted by hand
    };
    // In "a block that reaches into a piece already found", the road at (1, 0) takes (1, 1). The
    // block starting at (0, 1) would need (1, 1) as well, so it yields nothing, and (0, 1), (0, 2)
    // and (1, 2) are dropped. In "a road cut by the grid's edge", x 6 lies outside the 6-wide
    // grid.
    const Case cases[] = {
        {"a whole road, squares in any order",
         entries({{2, 2, 2, 90}, {1, 2, 2, 90}, {2, 1, 2, 90}, {1, 1, 2, 90}}), {{1, 1, TileType::Road, 90}}},
        {"a road without one square", entries({{1, 1, 2, 0}, {2, 1, 2, 0}, {1, 2, 2, 0}}), {}},
        {"a road with one square turned otherwise",
         entries({{1, 1, 2, 0}, {2, 1, 2, 0}, {1, 2, 2, 0}, {2, 2, 2, 90}}), {}},
        {"a road with one square emptied later",
         entries({{1, 1, 2, 0}, {2, 1, 2, 0}, {1, 2, 2, 0}, {2, 2, 2, 0}, {2, 1, 0, 0}}), {}},
        {"a road with one square painted over by a path",
         entries({{1, 1, 2, 0}, {2, 1, 2, 0}, {1, 2, 2, 0}, {2, 2, 2, 0}, {2, 2, 1, 0}}), {{2, 2, TileType::Path, 0}}},
        {"a road cut by the grid's edge", entries({{5, 0, 2, 0}, {6, 0, 2, 0}, {5, 1, 2, 0}, {6, 1, 2, 0}}), {}},
        {"three columns of road squares: one road, the rest dropped",
         entries({{0, 0, 2, 0}, {1, 0, 2, 0}, {2, 0, 2, 0}, {0, 1, 2, 0}, {1, 1, 2, 0}, {2, 1, 2, 0}}),
         {{0, 0, TileType::Road, 0}}},
        {"two overlapping roads: the first in row order stays",
         entries({{0, 0, 2, 0}, {1, 0, 2, 0}, {0, 1, 2, 0}, {1, 1, 2, 0}, {2, 1, 2, 0}, {1, 2, 2, 0}, {2, 2, 2, 0}}),
         {{0, 0, TileType::Road, 0}}},
        {"a block that reaches into a piece already found starts nothing",
         entries({{1, 0, 2, 0}, {2, 0, 2, 0}, {1, 1, 2, 0}, {2, 1, 2, 0}, {0, 1, 2, 0}, {0, 2, 2, 0}, {1, 2, 2, 0}}),
         {{1, 0, TileType::Road, 0}}},
        {"a track corner between roads of one rotation",
         entries({{0, 0, 2, 0}, {1, 0, 2, 0}, {2, 0, 2, 0}, {3, 0, 2, 0}, {0, 1, 2, 0}, {1, 1, 2, 0}, {2, 1, 2, 0},
                  {3, 1, 2, 0}, {0, 2, 1, 0}, {0, 3, 2, 0}, {1, 3, 2, 0}, {0, 4, 2, 0}, {1, 4, 2, 0}, {2, 2, 4, 180},
                  {3, 2, 4, 180}, {4, 2, 4, 180}, {2, 3, 4, 180}, {3, 3, 4, 180}, {4, 3, 4, 180}, {2, 4, 4, 180},
                  {3, 4, 4, 180}, {4, 4, 4, 180}}),
         {{0, 0, TileType::Road, 0},
          {2, 0, TileType::Road, 0},
          {0, 2, TileType::Path, 0},
          {0, 3, TileType::Road, 0},
          {2, 2, TileType::TrackCorner, 180}}},
        {"a track corner without its last square", entries({{0, 0, 4, 0}, {1, 0, 4, 0}, {2, 0, 4, 0}, {0, 1, 4, 0},
                                                             {1, 1, 4, 0}, {2, 1, 4, 0}, {0, 2, 4, 0}, {1, 2, 4, 0}}),
         {}},
        {"0 and -0 are one rotation", entries({{1, 1, 2, 0}, {2, 1, 2, -0.0f}, {1, 2, 2, 0}, {2, 2, 2, 0}}),
         {{1, 1, TileType::Road, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both Worlds are new 6 x 6 grids, so only the load and the painting can tell them apart.
        World loaded(6, 6);
        ASSERT_TRUE(loadWorldFromText(loaded, tilesText(c.entries)));
        EXPECT_TRUE(gridIsConsistent(loaded));
        World painted(6, 6);
        for (const Piece& p : c.painted) painted.placeTile(p.x, p.y, p.kind, p.rotation);
        EXPECT_TRUE(sameWorld(loaded, painted));
    }
}

TEST(WorldFileReader, ErasingAnySquareOfALoadedPieceErasesTheWholePiece) {
    // A road at (0, 0) over 4 squares and a track corner at (2, 2) over 9 squares; the text is
    // loaded anew before each square is erased.
    World saved(5, 5);
    saved.placeTile(0, 0, TileType::Road, 0);
    saved.placeTile(2, 2, TileType::TrackCorner, 90);
    const std::string text = worldFileText(saved);
    for (const auto& [col, row] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        World world(5, 5);
        ASSERT_TRUE(loadWorldFromText(world, text));
        world.placeTile(col, row, TileType::Empty, 0);
        // Erasing any of the road's four squares must remove the whole road and leave the corner's
        // nine.
        EXPECT_EQ(squaresOf(world).size(), 9u) << col << ", " << row;
    }
    for (int32_t row = 2; row < 5; ++row)
        for (int32_t col = 2; col < 5; ++col) {
            World world(5, 5);
            ASSERT_TRUE(loadWorldFromText(world, text));
            world.placeTile(col, row, TileType::Empty, 0);
            // Erasing any square of the corner must remove the whole corner and leave the road's
            // four.
            EXPECT_EQ(squaresOf(world).size(), 4u) << col << ", " << row;
        }
}

// A town of every kind of piece in every rotation, laid over one another at random, and buildings.
World randomTown(std::mt19937& random, int32_t rows, int32_t cols) {
    // For a 10 x 10 grid this makes 50 pieces and 10 buildings. The kinds include Empty and the
    // unknown kinds 7 and -3, and the rotations include 45.5 and -12.25, so saving and loading
    // must carry values beyond the named kinds and right angles.
    return makeRandomTown(rows, cols,
                          RandomTown{.seed = static_cast<unsigned>(random()),
                                     .pieces = rows * cols / 2,
                                     .buildings = rows * cols / 10,
                                     .kinds = {TileType::Path, TileType::Road, TileType::Track, TileType::TrackCorner,
                                               TileType::Empty, static_cast<TileType>(7), static_cast<TileType>(-3)},
                                     .rotations = {0, 90, 180, 270, 45.5f, -12.25f},
                                     .buildingKinds = {BuildingType::RedHouse, BuildingType::House,
                                                       BuildingType::PizzaShop, static_cast<BuildingType>(6)}});
}

TEST(WorldFileRoundTrip, ASavedTownLoadsBackCellForCellAndBuildingForBuilding) {
    std::mt19937 random(2024);
    TempFolder folder;
    const std::string path = folder / "saves/world.json";
    for (int town = 0; town < 20; ++town) {
        SCOPED_TRACE(town);
        // rows run from 5 to 34 and cols from 5 to 44.
        const int32_t rows = 5 + static_cast<int32_t>(random() % 30), cols = 5 + static_cast<int32_t>(random() % 40);
        const World saved = randomTown(random, rows, cols);
        ASSERT_TRUE(gridIsConsistent(saved));
        ASSERT_TRUE(saveWorld(saved, path));
        // The World already holds a different town, so a load that keeps any old square or
        // building fails sameWorld.
        World loaded = randomTown(random, rows, cols);  // whatever was there before goes
        ASSERT_TRUE(loadWorld(loaded, path));
        EXPECT_TRUE(sameWorld(loaded, saved));
        // The text written from the loaded World must equal the saved file byte for byte.
        EXPECT_EQ(worldFileText(loaded), readBytes(path));
    }
}

// Texts near the world file's shape, with members missing, moved, doubled or spoilt.
std::string randomText(std::mt19937& random) {
    const auto pick = [&](std::initializer_list<const char*> options) {
        // The modulo picks one of the options by the next random number.
        return std::string(options.begin()[random() % options.size()]);
    };
    // One time in eight an unusual number form, one in eight a form like those in the failing
    // cases, and otherwise a small integer from -1 to 8.
    const auto number = [&]() -> std::string {
        switch (random() % 8) {
        case 0: return pick({"2.7", "-0", "+3", " 1", "\n4", "1e3", "2147483647", "-2147483648", ".5", "5."});
        case 1: return pick({"x", "", "+-1", "2147483648", "1e39", "1e-50", "nan", "-", "."});
        default: return std::to_string(static_cast<int>(random() % 10) - 1);
        }
    };
    const auto entry = [&] {
        // One entry in twelve has a space after its brace, which the key search does not take as
        // an entry; the + pick applies only to the other branch. x is -1 to 7, except one time in
        // forty, when it is a number() form.
        std::string text = random() % 12 == 0 ? "{ \"x\": " : "{\"x\":" + pick({"", " ", "\n"});
        text += random() % 40 == 0 ? number() : std::to_string(static_cast<int>(random() % 9) - 1);
        std::vector<std::string> members;
        // y and type are each missing one time in thirty, and rotation is present two times in
        // three.
        if (random() % 30 != 0) members.push_back("\"y\": " + std::to_string(static_cast<int>(random() % 8) - 1));
        if (random() % 30 != 0) members.push_back("\"type\": " + std::to_string(static_cast<int>(random() % 7) - 1));
        if (random() % 3 != 0) members.push_back("\"rotation\": " + pick({"0", "90", "180", "270", "12.5", "-0.25"}));
        // One time in twenty a member is doubled with a number() value; the shuffle then puts all
        // members in any order after x.
        if (random() % 20 == 0) members.push_back("\"" + pick({"y", "type", "rotation"}) + "\": " + number());
        std::shuffle(members.begin(), members.end(), random);
        for (const std::string& member : members) text += ", " + member;
        // One entry in fifteen has no closing brace.
        return text + (random() % 15 == 0 ? "" : "}");
    };
    // One text in ten has no opening brace, no grid size and no tiles key.
    std::string text = random() % 10 == 0 ? "" : "{\"rows\": 4, \"cols\": 5, \"tiles\": [";
    for (int i = static_cast<int>(random() % 25); i > 0; --i) text += entry() + ", ";
    // One text in ten has no building key.
    if (random() % 10 != 0) text += "], \"buildings\": [";
    for (int i = static_cast<int>(random() % 8); i > 0; --i) text += entry() + ", ";
    return text + "]}";
}

TEST(WorldFileKeyReader, AgreesWithAPlainReadingOnRandomTexts) {
    std::mt19937 random(99);
    int loaded = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string text = randomText(random);
        World world = busyWorld(), reference = busyWorld();
        // The default reading mode is used here; for each of the 4000 texts both readers must
        // agree on success and on the World.
        const bool ok = loadWorldFromText(world, text);
        ASSERT_EQ(ok, reference::load(reference, text)) << text;
        ASSERT_TRUE(sameWorld(world, reference)) << text;
        ASSERT_TRUE(gridIsConsistent(world)) << text;
        loaded += ok;
    }
    // Both outcomes must be well represented for the comparison to mean something.
    EXPECT_GT(loaded, 1000);
    EXPECT_LT(loaded, 3900);
}

}  // namespace
