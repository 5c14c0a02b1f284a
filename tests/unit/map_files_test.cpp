/*
 * Checks two map-file helpers. pngSize reads a picture's width and height from the start of PNG
 * bytes and gives nothing for a malformed or out-of-range header. mapWriteProblem turns a set of
 * paths that could not be written into a message naming what stands in the way. Headers are built
 * by pngStart and changed one part per refused case, and each write case sets up a temporary
 * folder with one obstacle in it.
 */
#include "maps/map_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {
using namespace std::string_literals;

// The start of a PNG file: its signature and the header chunk with the width and the height.
std::string pngStart(const std::string& width, const std::string& height) {
    // Eight signature bytes come first, then the chunk length 13 and the chunk type, so the type
    // sits at offset 12 and the width at 16.
    std::string bytes = "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"s;
    bytes += width;
    bytes += height;
    bytes += "\x08\x06\0\0\0"s;
    return bytes;
}

TEST(MapFiles, ThePngHeaderGivesThePicturesSize) {
    // The four bytes read big-endian: 0x00000500 is 1280 and 0x000002d0 is 720.
    EXPECT_EQ(pngSize(pngStart("\0\0\x05\0"s, "\0\0\x02\xd0"s)), (PngSize{1280, 720}));
    EXPECT_EQ(pngSize(pngStart("\x7f\xff\xff\xff"s, "\0\0\0\x01"s)), (PngSize{INT32_MAX, 1}));
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string otherChunk = pngStart("\0\0\x05\0"s, "\0\0\x02\xd0"s);
    otherChunk.replace(12, 4, "IDAT");
    std::string otherSignature = pngStart("\0\0\x05\0"s, "\0\0\x02\xd0"s);
    otherSignature.replace(1, 3, "GIF");
    // The cut case keeps 23 bytes: 8 of signature, 4 of length, 4 of type, 4 of width and 3 of the
    // height.
    const Case refused[] = {
        {"cut short in the header", pngStart("\0\0\x05\0"s, "\0\0\x02"s).substr(0, 23)},
        {"another signature", otherSignature},
        {"another first chunk", otherChunk},
        {"no width", pngStart("\0\0\0\0"s, "\0\0\x02\xd0"s)},
        {"a height past what PNG allows", pngStart("\0\0\x05\0"s, "\x80\0\0\0"s)},
        {"nothing", ""},
    };
    for (const Case& c : refused) EXPECT_EQ(pngSize(c.bytes), std::nullopt) << c.what;
}

TEST(MapFiles, TheProblemNamesWhatStandsInTheWay) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "maps/town-ground.png");
    writeBytes(folder / "file", "not a folder");
    struct Case {
        const char* what;
        std::vector<std::string> paths;
        std::string problem;
    };
    const Case cases[] = {
        {"a folder in a file's place", {folder / "maps/town.tmj", folder / "maps/town-ground.png"},
         "something other than a file is in the place of " + folder / "maps/town-ground.png"},
        {"a file for a folder", {folder / "file/town.tmj"}, (folder.path() / "file is not a folder").string()},
        {"nothing in the way", {folder / "maps/town.tmj"}, "writing them failed"},
    };
    for (const Case& c : cases) EXPECT_EQ(mapWriteProblem(c.paths), c.problem) << c.what;

    // A folder that may not be written, for a user its permission bits hold back.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((folder / "maps").c_str(), 0555), 0);
    const int status = exitStatusOf([&] {
        // A root user drops to user and group 65534 so the mode bits apply; 77 marks a run where
        // the check cannot be made, and it becomes a skip.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 77;
        if (::access((folder / "maps").c_str(), W_OK) == 0) return 77;
        return mapWriteProblem({folder / "maps/town.tmj"}) == "its folder " + folder / "maps" + " cannot be written" ? 0 : 1;
    });
    ::chmod((folder / "maps").c_str(), 0755);
    // The folder's mode was restored just before, whichever way the check went.
    if (status == 77) GTEST_SKIP() << "cannot become a user that the permission bits hold back";
    EXPECT_EQ(status, 0);
}
}  // namespace
