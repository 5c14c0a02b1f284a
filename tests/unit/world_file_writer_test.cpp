/*
 * Tests the world-file writer: `worldFileText` must match golden files byte for byte and print
 * rotations as printf's `%g` does, and `saveWorld` must create missing folders, follow links, keep
 * permission bits and, where it can, ownership. Most fault tests run the save in a child process
 * after setting up a real problem, such as a file-size limit, a tiny tmpfs, permission bits,
 * another user's file, a FIFO, a kill mid-write or a failing folder sync. They then check that the
 * save fails, that the old bytes and the folder listing are unchanged, and that the process goes
 * on. Children report through the exit statuses `Saved`, `Failed` and `CannotTry`, and the parent
 * skips or reports a case that cannot be set up. Leftover temporary files named like
 * `world.json.tmp-PID-N` are cleared by a later save only when no live process can still finish
 * them.
 */
#include <fcntl.h>
#include <sched.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__x86_64__)
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "persistence/world_file.h"
#include "support/child_process.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {

// The two worlds of the file format's description, and pieces, odd values and skipped buildings.
World exampleWorld() {
    // Must stay in step with example.json, because any change to these placements breaks the
    // golden comparison below.
    World world(4, 5);
    world.placeTile(0, 0, TileType::Path, 0);
    world.placeTile(4, 0, TileType::Track, 90);
    world.placeBuilding(BuildingType::House, 1, 1);
    return world;
}

// Feeds road_and_track_corner.json, covering the Road and TrackCorner types with rotations other
// than zero.
World roadAndTrackCornerWorld() {
    World world(6, 7);
    world.placeTile(2, 3, TileType::Road, 90);
    world.placeTile(4, 0, TileType::TrackCorner, 270);
    return world;
}

// Feeds odd_values.json with rotations that need rounding (12.3456789 becomes 12.3457), exponent
// form (1e6 becomes 1e+06), negative and tiny values, and a tile type and a building type cast
// from numbers. It also places None buildings both on the cell of a real building and apart from
// any.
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

// Each world is checked twice: as in-memory text, and as the bytes `saveWorld` leaves in a fresh
// scratch folder where saves/ does not exist yet.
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
        // An empty read means the golden file is missing or empty, and comparing against it would
        // prove nothing, so the case stops there.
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
    // Takes the text after `"rotation": ` (12 characters) up to the next closing brace; for
    // example, `"rotation": 90}` gives "90". Any space the writer put before the brace would land
    // in the result and fail the comparison.
    World world(1, 1);
    world.setCellRaw(0, 0, TileType::Path, rotation);
    const std::string text = worldFileText(world);
    const std::size_t start = text.find("\"rotation\": ") + 12;
    return text.substr(start, text.find('}', start) - start);
}

// The reference output is `%g` on the value widened to double, which gives six significant digits
// with exponent form for large or tiny magnitudes. The 64-byte buffer is far more than any `%g`
// result of a float needs, infinities included.
std::string printfG(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

TEST(WorldFileWriter, RotationsReadAsPrintfGeneralNotation) {
    // Hand-picked edges: both signed zeros; 999999 against 999999.5, where `%g` switches to
    // exponent form on rounding up; 1e-4 against 1e-5, where small values switch; powers of two
    // beyond int32; FLT_MAX, FLT_MIN and denormals; and both infinities.
    std::vector<float> values = {0.0f, -0.0f, 90, 180, 270, -90, 12.3456789f, 1e6f, -1e6f, 999999, 999999.5f,
                                 100000, 123456.7f, 1234567, 0.0001f, 0.00001f, 9.999999e-5f, 0.5f, 1.5e-5f,
                                 1e-4f, 2147483648.0f, -2147483648.0f, 4294967296.0f, FLT_MAX, -FLT_MAX, FLT_MIN,
                                 std::numeric_limits<float>::denorm_min(), 1e-40f,
                                 std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    // The fixed seed keeps the sample identical on every run. Each pass adds a random bit pattern
    // read as a float, kept only when finite so NaN never enters. It also adds a multiple of 0.25
    // in [-250000, 250000]: `random() % 2000001` is 0 to 2000000, shifting it by 1000000 gives
    // -1000000 to 1000000, and dividing by 4 gives the range.
    std::mt19937 random(7);
    while (values.size() < 200000) {
        const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(value)) values.push_back(value);
        values.push_back(static_cast<float>(static_cast<int32_t>(random() % 2000001) - 1000000) / 4.0f);
    }
    // `ASSERT` stops at the first mismatch, and the printed bit pattern lets the exact float be
    // rebuilt.
    for (const float value : values)
        ASSERT_EQ(writtenRotation(value), printfG(value)) << "bits " << std::bit_cast<uint32_t>(value);
    // Pins the two rotations of oddValuesWorld to literal text, not only to what this system's
    // snprintf prints.
    EXPECT_EQ(writtenRotation(12.3456789f), "12.3457");
    EXPECT_EQ(writtenRotation(1e6f), "1e+06");
}

// The old file is 100000 bytes of 'x', far longer than the new text, so a writer that wrote over
// it without shortening it would leave a tail of x's. The second save checks that the bytes repeat
// exactly and that no extra entry is left in the folder.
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

// Every case starts in an empty scratch folder, so each missing folder along the path must be
// created.
TEST(WorldFileWriter, MakesTheFolderWithItsMissingParents) {
    struct Case {
        const char* path;
        const char* file;  // where the file lands
    };
    const Case cases[] = {
        {"saves/world.json", "saves/world.json"},
        {"a/b/c/world.json", "a/b/c/world.json"},
        // On this system a backslash is a character of a name, never a folder's end.
        {"a\\b\\world.json", "a\\b\\world.json"},
        {"a\\b/c\\world.json", "a\\b/c\\world.json"},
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

// The old file is set to 0640 before the save and must still have those bits afterwards, so a
// writer that replaces the file must carry its mode over; notes.txt must be untouched.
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

// Exit statuses a child reports to the parent; `CannotTry` means the fault could not be set up, so
// the case cannot be judged.
constexpr int Saved = 0, Failed = 1, CannotTry = 77;

// A world whose file is far longer than the old one and than the size limit below.
World largeWorld() {
    // 40 rows of 60 Track tiles each; the tests rely on its text being longer than exampleWorld's
    // file and than the 4096-byte limits below, so a write of it reaches the limit part way.
    World world(40, 60);
    for (int32_t row = 0; row < 40; ++row)
        for (int32_t col = 0; col < 60; ++col) world.placeTile(col, row, TileType::Track, 90);
    return world;
}

// With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of ending the process. The
// save must report failure and leave the old bytes and listing as they were. Soft and hard limits
// are both 4096, so the child cannot lift the limit again.
TEST(WorldFileWriterFaults, AWriteThatFailsPartWayKeepsTheOldFile) {
    TempFolder folder;
    const std::string path = folder / "saves/world.json";
    ASSERT_TRUE(saveWorld(exampleWorld(), path));
    const std::string old = readBytes(path);
    const auto before = folder.listing();
    const World world = largeWorld();
    // The lambda runs in a child process, so the limit and the signal disposition never reach the
    // test process itself.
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

// One case closes the folder and leaves the file writable; the other opens the folder to all and
// makes the file read-only.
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
            // Root ignores permission bits: try as nobody. Any other user is held back by them already.
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return CannotTry;
            // Whatever is closed, the folder or the file, must hold this user back.
            const std::string closed = c.folderMode & 0222 ? path : folder / "saves";
            // If write access is still granted, for instance by a capability, the case would test
            // nothing, so it reports `CannotTry`.
            if (::access(closed.c_str(), W_OK) == 0) return CannotTry;
            return saveWorld(world, path) ? Saved : Failed;
        });
        ::chmod((folder / "saves").c_str(), 0755);
        // `GTEST_SKIP` inside the loop also skips the cases that follow.
        if (status == CannotTry) GTEST_SKIP() << "cannot become a user that the permission bits hold back";
        EXPECT_EQ(status, Failed);
        EXPECT_EQ(readBytes(path), old);
        EXPECT_EQ(folder.listing(), before);
    }
}

// The directory holds a file, so the save must fail without removing, renaming or emptying it.
TEST(WorldFileWriterFaults, ADirectoryWhereTheFileShouldBeFails) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "saves/world.json");
    writeBytes(folder / "saves/world.json/inside", "keep");
    const auto before = folder.listing();
    EXPECT_FALSE(saveWorld(exampleWorld(), folder / "saves/world.json"));
    EXPECT_EQ(readBytes(folder / "saves/world.json/inside"), "keep");
    EXPECT_EQ(folder.listing(), before);
}

// saves is a plain file, both for a file directly inside it and for one a folder deeper; the save
// must fail and create nothing.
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

// Each way a save can fail, set up for real in a child process: the save fails, the old file stays,
// and the problem says why in a few words, as the status line and the command line show it.
TEST(WorldFileWriterFaults, AFailedSaveSaysWhy) {
    // `setUp` runs in the child, after the old file was saved in the parent, so it may replace or
    // shadow that file.
    struct Case {
        const char* name;
        const char* file;                                     // saved to, inside the folder
        std::function<bool(const TempFolder&)> setUp;        // in the child; false when it cannot be done
        std::function<std::string(const TempFolder&)> why;
    };
    // Builds a `why` that ignores the folder and returns fixed text.
    const auto plain = [](const char* why) { return [why](const TempFolder&) { return std::string(why); }; };
    // A child that is not root is already held back by permission bits. Root drops to id 65534,
    // group first, because once the user id is no longer root, setgid would be refused.
    const auto asNobody = [](const TempFolder&) { return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0); };
    const Case cases[] = {
        {"a file-size limit", "saves/world.json",
         [](const TempFolder&) {
             ::signal(SIGXFSZ, SIG_DFL);
             // Only the soft limit is lowered, and SIGXFSZ keeps its default action, which ends
             // the process. A `Failed` status with this message therefore requires the save to
             // survive that signal.
             const rlimit limit{4096, RLIM_INFINITY};
             return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
         },
         plain("it would pass the file-size limit")},
        {"a full disk", "full/world.json",
         [](const TempFolder& folder) {
             // A file system of 16 KiB, seen by the child alone, already holding the old file.
             if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
             std::filesystem::create_directories(folder / "full");
             // The first save puts exampleWorld's file on the 16 KiB tmpfs, and the test expects
             // the larger world to overflow it.
             return ::mount("tmpfs", (folder / "full").c_str(), "tmpfs", 0, "size=16k") == 0 &&
                    saveWorld(exampleWorld(), folder / "full/world.json");
         },
         plain("the disk is full")},
        {"a read-only file", "saves/world.json",
         [&](const TempFolder& folder) {
             // After dropping to nobody, `access` must confirm that writing is refused; otherwise
             // the expected message could not arise.
             return ::chmod((folder / "saves/world.json").c_str(), 0444) == 0 && asNobody(folder) &&
                    ::access((folder / "saves/world.json").c_str(), W_OK) != 0;
         },
         plain("no permission to write it")},
        {"a folder without write permission", "saves/world.json",
         [&](const TempFolder& folder) {
             // The file itself open to all: only the folder holds the saver back.
             return ::chmod((folder / "saves/world.json").c_str(), 0666) == 0 &&
                    ::chmod((folder / "saves").c_str(), 0555) == 0 && asNobody(folder) &&
                    ::access((folder / "saves").c_str(), W_OK) != 0;
         },
         [](const TempFolder& folder) { return "no permission to write in its folder " + folder / "saves"; }},
        {"a folder named as the file", "saves/world.json",
         [](const TempFolder& folder) {
             // The old file is replaced by an empty folder of the same name. `create_directory`
             // returns true only when it made the folder.
             std::filesystem::remove(folder / "saves/world.json");
             return std::filesystem::create_directory(folder / "saves/world.json");
         },
         plain("a folder is in its place")},
        {"a FIFO in the file's place", "saves/world.json",
         [](const TempFolder& folder) {
             std::filesystem::remove(folder / "saves/world.json");
             // A FIFO is neither a file nor a folder, and it has its own expected message.
             return ::mkfifo((folder / "saves/world.json").c_str(), 0666) == 0;
         },
         plain("something other than a file is in its place")},
        {"a file in the folder's place", "plain/world.json",
         [](const TempFolder& folder) { return writeBytes(folder / "plain", "not a folder"), true; },
         [](const TempFolder& folder) { return folder / "plain" + " is not a folder"; }},
    };
    // folder is opened to 0755 so nobody can reach it. answer, a second scratch folder, is opened
    // to all so the child, even as nobody, can write its problem text there for the parent.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder, answer;
        ASSERT_TRUE(saveWorld(exampleWorld(), folder / "saves/world.json"));
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod(answer.path().c_str(), 0777), 0);
        const World world = largeWorld();
        const int status = exitStatusOf([&] {
            if (!c.setUp(folder)) return CannotTry;
            const std::string path = folder / c.file;
            // The old bytes are read in the child after `setUp`, because setups replace the file
            // or mount over its folder.
            const std::string old = std::filesystem::is_regular_file(path) ? readBytes(path) : std::string();
            std::string problem;
            const bool saved = saveWorld(world, path, &problem);
            // Status 10 marks a changed old file. The problem text is written only when this check
            // passes.
            if (std::filesystem::is_regular_file(path) && readBytes(path) != old) return 10;
            writeBytes(answer / "problem", problem);
            return saved ? Saved : Failed;
        });
        ::chmod((folder / "saves").c_str(), 0755);
        if (status == CannotTry) {
            // A case that cannot be set up is reported and passed over, so the remaining cases
            // still run.
            std::cout << "[ SKIPPED  ] " << c.name << ": cannot be set up here\n";
            continue;
        }
        EXPECT_EQ(status, Failed) << "10: the old file changed";
        // `why` runs in the parent with the same folder, so a message naming a folder must print
        // it as `folder / "saves"` does.
        EXPECT_EQ(readBytes(answer / "problem"), c.why(folder));
    }
}

// Ids of users and groups that exist nowhere else, for files of "another user".
constexpr uid_t OwnerId = 4242, SaverId = 5151;
constexpr gid_t OwnersGroupId = 4343, SaversGroupId = 5252;

// Becomes another user with the given groups, as a save run by someone else is. Only root may.
bool becomeUser(uid_t uid, gid_t gid, const std::vector<gid_t>& groups) {
    // Supplementary groups, then group, then user: once the user ids leave root, the other two
    // calls would be refused. Setting real, effective and saved ids stops the child from regaining
    // root.
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setresgid(gid, gid, gid) == 0 &&
           ::setresuid(uid, uid, uid) == 0;
}

// SIGXFSZ neither blocked nor waiting: the save left the process's signals as it found them.
bool fileSizeSignalUntouched() {
    // `sigprocmask` with a null new set only reads the mask. True only when SIGXFSZ is neither
    // blocked nor pending, so a save that blocked it and left it blocked or waiting is caught.
    sigset_t blocked, pending;
    ::sigprocmask(SIG_BLOCK, nullptr, &blocked);
    ::sigpending(&pending);
    return ::sigismember(&blocked, SIGXFSZ) == 0 && ::sigismember(&pending, SIGXFSZ) == 0;
}

// An exit status distinct from `Saved`, `Failed` and `CannotTry`.
constexpr int SignalsChanged = 3;

// A save, in a child process with a fault set up, that cannot finish: the save fails, the old file and
// the folder stay as they were and the process goes on.
struct UnfinishableSave {
    const char* name;
    mode_t folderMode;
    bool fileOfAnotherUser;             // the old file belongs to OwnerId, and anyone may write it
    std::function<bool()> inTheChild;  // sets the fault up; false when it cannot
};

// The folder mode is applied after the first save, since a mode like 0555 would stop that save
// too. `chown` to `OwnerId` needs root; the one case that asks for it skips unless it is root.
void expectSaveFailsAndKeepsTheOldFile(const UnfinishableSave& c) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    const std::string path = folder / "saves/world.json";
    ASSERT_TRUE(saveWorld(exampleWorld(), path));
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod((folder / "saves").c_str(), c.folderMode), 0);
    if (c.fileOfAnotherUser) {
        ASSERT_EQ(::chown(path.c_str(), OwnerId, OwnersGroupId), 0);
        ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    }
    const std::string old = readBytes(path);
    const auto before = folder.listing();
    const World world = largeWorld();
    const int status = exitStatusOf([&] {
        if (!c.inTheChild()) return CannotTry;
        const bool saved = saveWorld(world, path);
        if (!fileSizeSignalUntouched()) return SignalsChanged;
        return saved ? Saved : Failed;
    });
    // Here a fault that cannot be set up fails the test instead of skipping it.
    ASSERT_NE(status, CannotTry) << "the fault could not be set up";
    EXPECT_EQ(status, Failed) << "-1: a signal ended the process";
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(folder.listing(), before);
}

TEST(WorldFileWriterFaults, ASaveThatCannotFinishFailsKeepsTheOldFileAndTheProcessGoesOn) {
    // Builds a setup for a given soft limit, leaving the hard limit unlimited.
    const auto fileSizeLimit = [](rlim_t bytes) {
        return [bytes] {
            // The default action of SIGXFSZ ends the process, as it would end the editor.
            ::signal(SIGXFSZ, SIG_DFL);
            const rlimit limit{bytes, RLIM_INFINITY};
            return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
        };
    };
    const UnfinishableSave cases[] = {
        {"a file-size limit, SIGXFSZ at its default action", 0755, false, fileSizeLimit(4096)},
        {"a file-size limit of no bytes at all", 0755, false, fileSizeLimit(0)},
    };
    for (const UnfinishableSave& c : cases) expectSaveFailsAndKeepsTheOldFile(c);
}

// In a sticky folder, another user's file cannot be removed or renamed over by the saver, though
// the file itself is writable by all. The save must fail and leave it unchanged. The saver gets no
// supplementary groups.
TEST(WorldFileWriterFaults, AnotherUsersFileInASharedStickyFolderCannotBeReplaced) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user to save over";
    expectSaveFailsAndKeepsTheOldFile({"another user's file in a shared folder with the sticky bit", 01777, true,
                                       [] { return becomeUser(SaverId, SaversGroupId, {}); }});
}

// After a failed save under a limit, lifting the limit in the same process must let the next save
// succeed. The folder must end with the world file alone.
TEST(WorldFileWriterFaults, OnceAFileSizeLimitIsLiftedTheSameProcessSaves) {
    TempFolder folder;
    const std::string path = folder / "saves/world.json";
    ASSERT_TRUE(saveWorld(exampleWorld(), path));
    const std::string old = readBytes(path);
    const World world = largeWorld();
    const int status = exitStatusOf([&] {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{4096, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return CannotTry;
        // Status 10 if the limited save claimed success or changed the old file.
        if (saveWorld(world, path) || readBytes(path) != old) return 10;
        // Only the soft limit rises; the hard limit is already unlimited, so no privilege is
        // needed.
        limit.rlim_cur = RLIM_INFINITY;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return CannotTry;
        return saveWorld(world, path) ? Saved : Failed;
    });
    ASSERT_NE(status, CannotTry);
    EXPECT_EQ(status, Saved);
    EXPECT_TRUE(readBytes(path) == worldFileText(world)) << "the file is not the new town";
    EXPECT_EQ(folder.listing(), (std::vector<std::string>{"saves", "saves/world.json"}));
}

// Each case has a FIFO either at the file's path or elsewhere, with saves/world.json linking to
// it.
TEST(WorldFileWriterFaults, AFifoOrALinkToOneIsLeftAsItIs) {
    for (const bool throughALink : {false, true}) {
        SCOPED_TRACE(throughALink ? "a link to a FIFO" : "a FIFO");
        TempFolder folder;
        std::filesystem::create_directories(folder / "saves");
        std::filesystem::create_directories(folder / "elsewhere");
        const std::string fifo = folder / (throughALink ? "elsewhere/pipe" : "saves/world.json");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
        if (throughALink) std::filesystem::create_symlink("../elsewhere/pipe", folder / "saves/world.json");
        const auto before = folder.listing();
        // In a child: a save that opened the FIFO would wait for a reader forever.
        const int status = exitStatusOf(
            [&] { return saveWorld(exampleWorld(), folder / "saves/world.json") ? Saved : Failed; }, 10);
        EXPECT_EQ(status, Failed) << "-2: the save waited on the FIFO";
        // The FIFO must remain a FIFO, and the link, when there is one, must still be a link.
        EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo)));
        EXPECT_EQ(std::filesystem::is_symlink(std::filesystem::symlink_status(folder / "saves/world.json")),
                  throughALink);
        EXPECT_EQ(folder.listing(), before);
    }
}

// Root keeps both owner and group; a member of the file's group keeps the group but the saver
// becomes the owner; a saver with neither keeps its own ids. The mode is kept in all three cases.
// saves is 0777 so every saver can create files in it.
TEST(WorldFileWriterOwnership, TheNewFileKeepsItsOwnerAndGroupWhereverTheSaverMaySetThem) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make files of other users to save over";
    struct Case {
        const char* name;
        uid_t saver;
        gid_t saversGroup;
        std::vector<gid_t> saversGroups;
        mode_t fileMode;
        uid_t ownerAfter;
        gid_t groupAfter;
    };
    const Case cases[] = {
        {"root saves a user's file", 0, 0, {0}, 0640, OwnerId, OwnersGroupId},
        {"a member of the file's group saves it: the group stays", SaverId, SaversGroupId,
         {SaversGroupId, OwnersGroupId}, 0664, SaverId, OwnersGroupId},
        // What remains when neither can be kept: the saver's own, with the old permission bits.
        {"a saver who is neither the owner nor in the group", SaverId, SaversGroupId, {SaversGroupId}, 0666, SaverId,
         SaversGroupId},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "saves/world.json";
        ASSERT_TRUE(saveWorld(exampleWorld(), path));
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
        ASSERT_EQ(::chmod((folder / "saves").c_str(), 0777), 0);
        ASSERT_EQ(::chown(path.c_str(), OwnerId, OwnersGroupId), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        const World world = largeWorld();
        const int status = exitStatusOf([&] {
            if (!becomeUser(c.saver, c.saversGroup, c.saversGroups)) return CannotTry;
            return saveWorld(world, path) ? Saved : Failed;
        });
        ASSERT_EQ(status, Saved);
        EXPECT_TRUE(readBytes(path) == worldFileText(world)) << "the file is not the new town";
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_uid, c.ownerAfter);
        EXPECT_EQ(info.st_gid, c.groupAfter);
        EXPECT_EQ(info.st_mode & 07777, c.fileMode);
        EXPECT_EQ(folder.listing(), (std::vector<std::string>{"saves", "saves/world.json"}));
    }
}

TEST(WorldFileWriter, SavingThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
    struct Link {
        const char* at;
        std::string to;  // "@" stands for the scratch folder
    };
    struct Case {
        const char* name;
        std::vector<Link> links;
        const char* file;  // where the town lands
        bool fileExists;
    };
    const Case cases[] = {
        {"a relative link", {{"saves/world.json", "../elsewhere/town.json"}}, "elsewhere/town.json", true},
        {"an absolute link", {{"saves/world.json", "@/elsewhere/town.json"}}, "elsewhere/town.json", true},
        {"a link to a link",
         {{"saves/world.json", "../elsewhere/link.json"}, {"elsewhere/link.json", "deeper/town.json"}},
         "elsewhere/deeper/town.json", true},
        {"a link to a file not there yet", {{"saves/world.json", "../elsewhere/town.json"}}, "elsewhere/town.json",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::filesystem::create_directories(folder / "saves");
        std::filesystem::create_directories(folder / "elsewhere/deeper");
        const std::string file = folder / c.file;
        if (c.fileExists) {
            writeBytes(file, "the town before");
            ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        }
        std::vector<std::string> targets;
        for (const Link& link : c.links) {
            std::string to = link.to;
            // The absolute target is built from the scratch folder's path.
            if (to.front() == '@') to = folder.path().string() + to.substr(1);
            std::filesystem::create_symlink(to, folder / link.at);
            targets.push_back(to);
        }
        // Only an existing target gives a listing to compare; saving to a missing target adds a
        // file by design.
        const auto before = c.fileExists ? folder.listing() : std::vector<std::string>{};
        const World world = exampleWorld();
        ASSERT_TRUE(saveWorld(world, folder / "saves/world.json"));
        EXPECT_EQ(readBytes(file), worldFileText(world));
        for (std::size_t i = 0; i < c.links.size(); ++i) {
            const std::string at = folder / c.links[i].at;
            ASSERT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(at))) << at;
            // Each link must keep its exact target text, so the save must write through the link
            // and not replace it.
            EXPECT_EQ(std::filesystem::read_symlink(at).string(), targets[i]);
        }
        struct stat info {};
        ASSERT_EQ(::stat(file.c_str(), &info), 0);
        if (c.fileExists) {
            // The target's 0600 must survive the replacement.
            EXPECT_EQ(info.st_mode & 07777, 0600u);
            EXPECT_EQ(folder.listing(), before) << "no temporary file stays beside the file or the link";
        } else {
            EXPECT_TRUE(std::filesystem::is_regular_file(file));
        }
    }
}

// The folders and files a traced save's child had open, by their paths.
std::vector<std::string> openPathsOf(pid_t process) {
    std::vector<std::string> paths;
    std::error_code error;
    // /proc/PID/fd lists the open descriptors as links to their paths. Errors, such as the process
    // being gone, give a shorter list instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/fd", error)) {
        const auto target = std::filesystem::read_symlink(entry.path(), error);
        if (!error) paths.push_back(target.string());
    }
    return paths;
}

TEST(WorldFileWriterFaults, ASaveKilledMidWriteLeavesTheOldFileAndTheNextSaveLeavesNothingBehind) {
    TempFolder folder;
    // Canonical so it matches the resolved paths that /proc reports.
    const std::string saves = std::filesystem::canonical(folder.path()).string() + "/saves";
    const std::string path = folder / "saves/world.json";
    ASSERT_TRUE(saveWorld(exampleWorld(), path));
    const std::string old = readBytes(path);
    // 90000 tiles with a fractional rotation make a long write, widening the window in which the
    // temporary file is open.
    World huge(300, 300);
    for (int32_t row = 0; row < 300; ++row)
        for (int32_t col = 0; col < 300; ++col) huge.setCellRaw(col, row, TileType::Track, 123.456f);

    // The child is held still while its open files are looked at, and killed only while it has a
    // new file open in the folder that is not yet the world file.
    bool killed = false;
    // Up to 50 children, each saving while the parent keeps stopping it. A stop with any open path
    // in saves other than world.json is taken as the temporary file being written, and the child
    // is killed with SIGKILL, which it cannot catch or handle.
    for (int attempt = 0; attempt < 50 && !killed; ++attempt) {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(saveWorld(huge, path) ? Saved : Failed);
        ASSERT_GT(child, 0);
        int status = 0;
        for (;;) {
            ::kill(child, SIGSTOP);
            // `WUNTRACED` reports the stop; any other result means the child already exited.
            if (::waitpid(child, &status, WUNTRACED) != child || !WIFSTOPPED(status)) break;  // it finished
            for (const std::string& open : openPathsOf(child))
                if (open.starts_with(saves + "/") && open != saves + "/world.json") killed = true;
            if (killed) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
            ::kill(child, SIGCONT);
            ::usleep(100);
        }
        // It got through: put the old file back and try again.
        if (!killed) {
            // The child finished and replaced the file with the huge world; saving exampleWorld
            // again restores the same old bytes.
            ASSERT_TRUE(saveWorld(exampleWorld(), path));
        }
    }
    ASSERT_TRUE(killed) << "the save always finished before it could be caught";
    // A save killed mid-write must leave the old bytes.
    EXPECT_EQ(readBytes(path), old);

    // The killed child's id has ended, so this save must clear its temporary file: only world.json
    // remains.
    const World next = largeWorld();
    ASSERT_TRUE(saveWorld(next, path));
    EXPECT_TRUE(readBytes(path) == worldFileText(next)) << "the file is not the new town";
    EXPECT_EQ(folder.listing(), (std::vector<std::string>{"saves", "saves/world.json"}));
}

// A process that stays alive until the object ends, optionally holding a lock on a file.
class LiveProcess {
public:
    // Two pipes: ready tells the parent the child is set up and holds its lock, and hold keeps the
    // child blocked until the destructor closes the write end. If the file cannot be opened or
    // locked, the child exits with 1 without writing, and the parent's read then returns at end of
    // file.
    explicit LiveProcess(const std::string& lockedFile = {}) {
        int ready[2], hold[2];
        if (::pipe(ready) != 0 || ::pipe(hold) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(hold[1]);
            if (!lockedFile.empty()) {
                const int fd = ::open(lockedFile.c_str(), O_RDONLY);
                // The exclusive lock stays with this child's open file until the child exits.
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            }
            char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(hold[0], &byte, 1);  // until the parent closes its end
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(hold[0]);
        // Returns once the child has its lock or has ended, because the parent closed its own
        // write end of ready.
        char byte = 0;
        (void)!::read(ready[0], &byte, 1);
        ::close(ready[0]);
        holdFd_ = hold[1];
    }
    LiveProcess(const LiveProcess&) = delete;
    LiveProcess& operator=(const LiveProcess&) = delete;
    // Closing hold gives the child end of file, so it exits, and `waitpid` reaps it.
    ~LiveProcess() {
        if (holdFd_ >= 0) ::close(holdFd_);
        if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int holdFd_ = -1;
};

// The id of a process that has ended.
pid_t endedProcessId() {
    // The child is reaped before its id is returned, so no live process holds the id at that
    // moment.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Temporary names look like world.json.tmp-PID-N. A file is removed only when its process ended,
// or when the file is older than the process now holding that id. A live owner, a live lock,
// another file's prefix, the wrong shape or a folder all keep it.
TEST(WorldFileWriter, TheNextSaveRemovesTheTemporaryFilesOfSavesThatCanNoLongerFinish) {
    TempFolder folder;
    const std::string path = folder / "saves/world.json";
    ASSERT_TRUE(saveWorld(exampleWorld(), path));
    const std::string ended = std::to_string(endedProcessId());
    const LiveProcess live;
    const std::string alive = std::to_string(live.pid());
    // The locked file is written and held before the loop, which then finds it and leaves it, so
    // the lock is on this very file.
    writeBytes(folder / ("saves/world.json.tmp-" + ended + "-1"), "part of a town");
    // Only this live holder's lock keeps the file; its name's process has ended.
    const LiveProcess holder(folder / ("saves/world.json.tmp-" + ended + "-1"));

    enum class Made { File, OldFile, Folder };
    struct Case {
        const char* why;
        std::string name;
        Made made;
        bool stays;
    };
    const Case cases[] = {
        {"its process ended", "world.json.tmp-" + ended + "-0", Made::File, false},
        {"its process still runs (and may be about to lock it)", "world.json.tmp-" + alive + "-0", Made::File, true},
        {"its process id now belongs to a process started after it was written", "world.json.tmp-" + alive + "-2",
         Made::OldFile, false},
        {"a live process holds its lock (its id may mean nothing here)", "world.json.tmp-" + ended + "-1", Made::File,
         true},
        {"another file's", "other.json.tmp-" + ended + "-0", Made::File, true},
        {"no temporary file's name", "world.json.tmp-" + ended, Made::File, true},
        {"no temporary file's name either", "world.json.tmp-" + ended + "-0.bak", Made::File, true},
        {"a folder", "world.json.tmp-" + ended + "-3", Made::Folder, true},
    };
    std::vector<std::string> expected = {"saves", "saves/world.json"};
    for (const Case& c : cases) {
        const std::string at = folder / ("saves/" + c.name);
        if (c.made == Made::Folder) std::filesystem::create_directory(at);
        if (c.made != Made::Folder && !std::filesystem::exists(at)) writeBytes(at, "part of a town");
        if (c.made == Made::OldFile) {
            // An hour ago is before the live process started, so the id must have been reused.
            const timespec anHourAgo{::time(nullptr) - 3600, 0};
            const timespec times[2] = {anHourAgo, anHourAgo};
            ASSERT_EQ(::utimensat(AT_FDCWD, at.c_str(), times, 0), 0);
        }
        if (c.stays) expected.push_back("saves/" + c.name);
    }
    // Sorted for comparison with the listing.
    std::sort(expected.begin(), expected.end());

    ASSERT_TRUE(saveWorld(largeWorld(), path));
    EXPECT_TRUE(readBytes(path) == worldFileText(largeWorld())) << "the file is not the new town";
    const auto after = folder.listing();
    for (const Case& c : cases)
        EXPECT_EQ(std::count(after.begin(), after.end(), "saves/" + c.name), c.stays ? 1 : 0)
            << c.name << ": " << c.why;
    EXPECT_EQ(after, expected);
}

#if defined(__x86_64__)
// A save's child with its system calls watched. Each folder made, each rename and each sync of a
// folder under watchedFolder is recorded in order ("mkdir P", "rename to P", "fsync P"); the sync
// of failSyncOf fails with EIO instead of running.
struct TracedSave {
    int status = -1;
    std::vector<std::string> events;
};

// Reads a NUL-terminated string from the stopped child, one word at a time. errno is cleared first
// because -1 is also a valid word. Reading stops at a NUL byte or at unreadable memory, returning
// what was read.
std::string stringAt(pid_t process, unsigned long long address) {
    std::string text;
    for (;;) {
        errno = 0;
        const long word = ::ptrace(PTRACE_PEEKDATA, process, address + text.size(), nullptr);
        if (errno != 0) return text;
        const char* bytes = reinterpret_cast<const char*>(&word);
        for (std::size_t i = 0; i < sizeof word; ++i) {
            if (bytes[i] == '\0') return text;
            text += bytes[i];
        }
    }
}

// Resolves a descriptor of the child through /proc; empty on error.
std::string pathOfDescriptor(pid_t process, long long fd) {
    std::error_code error;
    const auto path =
        std::filesystem::read_symlink("/proc/" + std::to_string(process) + "/fd/" + std::to_string(fd), error);
    return error ? std::string() : path.string();
}

TracedSave traceSave(const std::function<bool()>& save, const std::string& watchedFolder,
                     const std::string& failSyncOf) {
    // The child asks to be traced and stops itself, so options are set before the save runs.
    // `TRACESYSGOOD` marks system-call stops as SIGTRAP|0x80, and `EXITKILL` ends the child if the
    // tracer dies. Each call stops twice, at entry and at exit.
    TracedSave traced;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(CannotTry);
        ::raise(SIGSTOP);
        ::_exit(save() ? Saved : Failed);
    }
    int status = 0;
    // The first stop must be the child's own SIGSTOP; anything else ends the trace with status
    // left at -1.
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return traced;
    if (WSTOPSIG(status) != SIGSTOP) {  // tracing refused: the child ended by itself
        ::waitpid(child, &status, 0);
        traced.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return traced;
    }
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    const auto watched = [&](const std::string& path) { return path.starts_with(watchedFolder); };
    bool inCall = false, failing = false;
    int signal = 0;
    for (;;) {
        ::ptrace(PTRACE_SYSCALL, child, nullptr, signal);
        signal = 0;
        if (::waitpid(child, &status, 0) != child) return traced;
        if (WIFEXITED(status)) {
            traced.status = WEXITSTATUS(status);
            return traced;
        }
        if (WIFSIGNALED(status)) return traced;
        // Any other stop is a signal for the child; it is passed on at the next resume.
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(status);
            continue;
        }
        user_regs_struct regs {};
        ::ptrace(PTRACE_GETREGS, child, nullptr, &regs);
        // At the exit stop of a skipped sync, the result is set to -EIO, so the save sees the sync
        // fail.
        if (inCall) {
            if (failing) {
                regs.rax = static_cast<unsigned long long>(-EIO);
                ::ptrace(PTRACE_SETREGS, child, nullptr, &regs);
                failing = false;
            }
        } else {
            std::string event;
            // On x86-64 the arguments are rdi, rsi, rdx, r10: mkdirat's path is the second, and
            // renameat's new folder descriptor and name are the third and fourth.
            switch (regs.orig_rax) {
            case SYS_mkdir: event = "mkdir " + stringAt(child, regs.rdi); break;
            case SYS_mkdirat: event = "mkdir " + stringAt(child, regs.rsi); break;
            case SYS_rename: event = "rename to " + stringAt(child, regs.rsi); break;
            case SYS_renameat:
            case SYS_renameat2:
                event = "rename to " + pathOfDescriptor(child, static_cast<long long>(regs.rdx)) + "/" +
                        stringAt(child, regs.r10);
                break;
            case SYS_fsync:
            case SYS_fdatasync: {
                const std::string path = pathOfDescriptor(child, static_cast<long long>(regs.rdi));
                // Only folder syncs are recorded; syncs of files are not.
                if (!std::filesystem::is_directory(path)) break;
                event = "fsync " + path;
                if (path == failSyncOf) {
                    regs.orig_rax = static_cast<unsigned long long>(-1);  // the call is skipped
                    ::ptrace(PTRACE_SETREGS, child, nullptr, &regs);
                    failing = true;
                }
                break;
            }
            default: break;
            }
            const std::size_t space = event.find(' ');
            // The path starts at the first '/' after the space; only paths under the watched
            // folder are kept.
            if (!event.empty() && watched(event.substr(event.find('/', space))))
                traced.events.push_back(event);
        }
        // Entry and exit stops alternate, so the flag flips at each one.
        inCall = !inCall;
    }
}

// A new saves folder must be synced into its parent before the rename, and saves must be synced
// after it. A failure of either sync fails the save, whether or not the file is already in place.
TEST(WorldFileWriterDurability, ASaveIsDoneOnlyOnceItsFolderHoldsTheNewName) {
    struct Case {
        const char* name;
        bool savesFolderThere;
        const char* failSyncOf;  // "" none, "." the scratch folder, "saves"
        int status;
        std::vector<std::string> events;  // "@" stands for the scratch folder
        bool fileThere;
    };
    const Case cases[] = {
        {"a save into a new saves folder", false, "", Saved,
         {"mkdir @/saves", "fsync @", "rename to @/saves/world.json", "fsync @/saves"}, true},
        {"a save into the saves folder there", true, "", Saved, {"rename to @/saves/world.json", "fsync @/saves"},
         true},
        {"the folder cannot be synced after the rename", true, "saves", Failed,
         {"rename to @/saves/world.json", "fsync @/saves"}, true},
        {"the new saves folder cannot be synced into its parent", false, ".", Failed, {"mkdir @/saves", "fsync @"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string root = std::filesystem::canonical(folder.path()).string();
        if (c.savesFolderThere) std::filesystem::create_directories(folder / "saves");
        // Maps "" to no failing sync, "." to the scratch folder and "saves" to its subfolder.
        const std::string failSyncOf = std::string(c.failSyncOf) == "." ? root
                                       : *c.failSyncOf == '\0'          ? std::string()
                                                                        : root + "/" + c.failSyncOf;
        const World world = exampleWorld();
        // The canonical root matches the paths read from /proc and from the child's arguments.
        const TracedSave traced =
            traceSave([&] { return saveWorld(world, root + "/saves/world.json"); }, root, failSyncOf);
        if (traced.status == CannotTry) GTEST_SKIP() << "system calls cannot be traced here";
        std::vector<std::string> expected;
        // '@' becomes the canonical scratch folder.
        for (std::string event : c.events) expected.push_back(event.replace(event.find('@'), 1, root));
        EXPECT_EQ(traced.status, c.status);
        EXPECT_EQ(traced.events, expected);
        EXPECT_EQ(std::filesystem::exists(folder / "saves/world.json"), c.fileThere);
    }
}
#endif

}  // namespace
