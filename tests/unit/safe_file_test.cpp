#include "persistence/safe_file.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/temp_folder.h"

namespace {
using namespace std::string_literals;

TEST(ReadRegularFile, ReadsAFileWhole) {
    TempFolder folder;
    const std::string text = "a town\n\0with a zero byte"s;
    writeBytes(folder / "town.json", text);
    FileBytes bytes;
    ASSERT_TRUE(readRegularFile(folder / "town.json", text.size(), bytes));
    EXPECT_EQ(bytes.text(), text);
    writeBytes(folder / "empty.json", "");
    ASSERT_TRUE(readRegularFile(folder / "empty.json", 0, bytes));
    EXPECT_EQ(bytes.size, 0u);
}

TEST(ReadRegularFile, AFileThatHoldsMoreThanItsSizeSaidStopsAtTheBound) {
    // The files of /proc report no size and hold plenty, as a file growing while it is read would.
    FileBytes maps;
    ASSERT_TRUE(readRegularFile("/proc/self/maps", std::size_t{1} << 24, maps));
    ASSERT_GT(maps.size, 200u);
    FileBytes untouched;
    untouched.size = 7;
    EXPECT_FALSE(readRegularFile("/proc/self/maps", maps.size / 2, untouched));
    EXPECT_EQ(untouched.size, 7u) << "a failed read leaves what it was given alone";
}

// A set of files of which some were there before: a map, a picture beside it and one in a folder of
// its own.
struct FileSet {
    std::vector<std::string> paths;
    std::vector<std::string> bytes;

    std::vector<FileToWrite> toWrite() const {
        std::vector<FileToWrite> files;
        for (std::size_t i = 0; i < paths.size(); ++i) files.push_back({paths[i], bytes[i]});
        return files;
    }
};

FileSet newFiles(const TempFolder& folder, std::size_t pictureBytes = 10) {
    return {{folder / "maps/town.tmj", folder / "maps/town-ground.png", folder / "maps/pictures/town-house.png"},
            {"a new map", std::string(pictureBytes, 'g'), "a new house"}};
}

TEST(ReplaceFiles, ReplacesEveryFileAndMakesMissingFolders) {
    TempFolder folder;
    writeBytes(folder / "keep.txt", "keep");
    ASSERT_TRUE(replaceFiles(newFiles(folder).toWrite()));
    EXPECT_EQ(readBytes(folder / "maps/town.tmj"), "a new map");
    // Again, over the files now there, one of them of other permissions, which it keeps.
    ASSERT_EQ(::chmod((folder / "maps/town-ground.png").c_str(), 0604), 0);
    FileSet again = newFiles(folder, 3);
    again.bytes[0] = "another map";
    ASSERT_TRUE(replaceFiles(again.toWrite()));
    for (std::size_t i = 0; i < again.paths.size(); ++i) EXPECT_EQ(readBytes(again.paths[i]), again.bytes[i]);
    struct stat info {};
    ASSERT_EQ(::stat((folder / "maps/town-ground.png").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0604u);
    EXPECT_EQ(folder.listing(), (std::vector<std::string>{"keep.txt", "maps", "maps/pictures", "maps/pictures/town-house.png",
                                                          "maps/town-ground.png", "maps/town.tmj"}));
    EXPECT_TRUE(replaceFiles({})) << "no files: nothing to do";
}

// Whichever of the files cannot be written, none is: those there stay as they were and no new one is
// left, nor any temporary file.
TEST(ReplaceFiles, AFileThatCannotBeWrittenLeavesEveryFileAsItWas) {
    for (std::size_t broken = 0; broken < 3; ++broken) {
        SCOPED_TRACE("file " + std::to_string(broken));
        TempFolder folder;
        const FileSet old{{folder / "maps/town.tmj", folder / "maps/town-ground.png"}, {"old map", "old picture"}};
        ASSERT_TRUE(replaceFiles(old.toWrite()));
        FileSet files = newFiles(folder);
        // A folder where the file should be, or a file where its folder should be.
        if (broken == 2) {
            writeBytes(folder / "maps/pictures", "not a folder");
        } else {
            std::filesystem::create_directories(files.paths[broken] + ".d");
            files.paths[broken] += ".d";
        }
        const std::vector<std::string> before = folder.listing();
        EXPECT_FALSE(replaceFiles(files.toWrite()));
        EXPECT_EQ(readBytes(old.paths[0]), old.bytes[0]);
        EXPECT_EQ(readBytes(old.paths[1]), old.bytes[1]);
        EXPECT_EQ(folder.listing(), before);
    }
}

TEST(ReplaceFiles, AFileSizeLimitPartWayLeavesEveryFileAsItWas) {
    TempFolder folder;
    const FileSet old = newFiles(folder);
    ASSERT_TRUE(replaceFiles(old.toWrite()));
    const std::vector<std::string> before = folder.listing();
    const FileSet larger = newFiles(folder, 100000);
    const int status = exitStatusOf([&] {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{4096, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 77;
        return replaceFiles(larger.toWrite()) ? 0 : 1;
    });
    EXPECT_EQ(status, 1) << "-1: a signal ended the process";
    for (std::size_t i = 0; i < old.paths.size(); ++i) EXPECT_EQ(readBytes(old.paths[i]), old.bytes[i]);
    EXPECT_EQ(folder.listing(), before);
}

}  // namespace
