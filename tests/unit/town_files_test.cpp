// Where an unsaved town goes at the end of the program, against real folders: the unsaved file, and,
// with nobody to ask, the user's data folder and a private folder in the temporary folder.
#include "app/files/town_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "persistence/world_file.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {
// userDataFolder builds its answer from XDG_DATA_HOME or HOME, and temporaryFolder from TMPDIR.
// Each is checked against values given directly, not read from the environment.
TEST(FallbackFolders, FollowTheXdgRulesAndTheTemporaryFolder) {
    struct Case {
        const char* name;
        const char* xdgDataHome;
        const char* home;
        std::string data;
    };
    // A trailing slash is dropped, so "/data/home/" gives "/data/home/brindlewick" with no doubled
    // slash. An empty or relative XDG_DATA_HOME falls back to HOME plus .local/share. An unset,
    // empty or relative HOME gives an empty string, meaning no data folder.
    const Case cases[] = {
        {"XDG_DATA_HOME set", "/data/home", "/home/ann", "/data/home/brindlewick"},
        {"XDG_DATA_HOME with a trailing slash", "/data/home/", "/home/ann", "/data/home/brindlewick"},
        {"XDG_DATA_HOME unset", nullptr, "/home/ann", "/home/ann/.local/share/brindlewick"},
        {"XDG_DATA_HOME empty", "", "/home/ann", "/home/ann/.local/share/brindlewick"},
        {"XDG_DATA_HOME relative: ignored", "data", "/home/ann", "/home/ann/.local/share/brindlewick"},
        {"XDG_DATA_HOME relative, no HOME", "data", nullptr, ""},
        {"no HOME", nullptr, nullptr, ""},
        {"HOME empty", nullptr, "", ""},
        {"HOME relative", "", "ann", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(userDataFolder(c.xdgDataHome, c.home), c.data);
    }
    // temporaryFolder keeps an absolute TMPDIR as given; unset, empty or relative all give /tmp.
    EXPECT_EQ(temporaryFolder("/var/tmp"), "/var/tmp");
    EXPECT_EQ(temporaryFolder(nullptr), "/tmp");
    EXPECT_EQ(temporaryFolder(""), "/tmp");
    EXPECT_EQ(temporaryFolder("tmp"), "/tmp") << "a relative TMPDIR is ignored";
}

// Each place is blocked, when asked, by a plain file where a folder of its path must be (that stops
// root too).
class KeepingSomewhere : public ::testing::Test {
protected:
    // The world gets a path square and a house so it has content to write; what is kept is
    // compared byte for byte with worldFileText of this world.
    KeepingSomewhere() {
        world.placeTile(2, 3, TileType::Path, 0.0f);
        world.placeBuilding(BuildingType::House, 5, 5);
    }
    // The temporary stream is closed at the end of the statement, so the blocking file exists
    // before the code under test runs.
    static void block(const std::string& path) { std::ofstream(path) << "in the way"; }

    // Declared first because files and fallbacks are built from paths inside it.
    TempFolder folder;
    TownFiles files = defaultTownFilesIn(folder / "saves");
    FallbackFolders fallbacks{folder / "data/brindlewick", folder / "tmp"};
    World world{12, 12};
};

TEST_F(KeepingSomewhere, TriesEachPlaceInTurnAndSaysWhereTheTownWent) {
    enum class Where { Saves, Data, Temporary, Nowhere };
    struct Case {
        const char* name;
        bool savesBlocked, dataBlocked, temporaryBlocked;
        bool noDataFolder;  // no HOME: the data folder is not tried
        Where where;
    };
    const Case cases[] = {
        {"the unsaved file", false, false, false, false, Where::Saves},
        {"the unsaved file, the others blocked", false, true, true, false, Where::Saves},
        {"saves/ blocked: the data folder", true, false, false, false, Where::Data},
        {"saves/ and the data folder blocked: the temporary folder", true, true, false, false, Where::Temporary},
        {"saves/ blocked, no data folder: the temporary folder", true, false, false, true, Where::Temporary},
        {"everything blocked", true, true, true, false, Where::Nowhere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case, so one case's blocking files cannot leak into the next; the
        // fixture's files and fallbacks are pointed into it.
        TempFolder place;
        files = defaultTownFilesIn(place / "saves");
        // An empty data path, what userDataFolder returns without HOME, makes the data folder be
        // skipped.
        fallbacks = {c.noDataFolder ? "" : place / "data/brindlewick", place / "tmp"};
        // The temporary folder must already exist, since a new folder is made inside it; blocking
        // it swaps the folder for a plain file.
        std::filesystem::create_directory(place.path() / "tmp");
        if (c.savesBlocked) block(place / "saves");
        // Blocking the parent is enough: data/brindlewick cannot be made beneath a plain file.
        if (c.dataBlocked) block(place / "data");
        if (c.temporaryBlocked) {
            std::filesystem::remove(place.path() / "tmp");
            block(place / "tmp");
        }

        // The second argument true says the town differs; in the test below, false writes nothing.
        const KeepResult kept = keepUnsavedTownSomewhere(world, true, files, fallbacks);
        EXPECT_EQ(kept.safe, c.where != Where::Nowhere);

        std::string keptPath;
        if (c.where == Where::Saves) keptPath = files.unsaved;
        if (c.where == Where::Data) keptPath = fallbacks.data + "/world-unsaved.json";
        if (c.where == Where::Temporary) {
            // The private folder's name is chosen by the code, so it is found by listing tmp,
            // which must hold exactly one entry.
            std::vector<std::filesystem::path> made;
            for (const auto& entry : std::filesystem::directory_iterator(place.path() / "tmp")) made.push_back(entry);
            ASSERT_EQ(made.size(), 1u);
            EXPECT_EQ(made[0].filename().string().rfind("brindlewick-", 0), 0u) << made[0];
            struct stat info {};
            ASSERT_EQ(::stat(made[0].c_str(), &info), 0);
            // Only the permission bits are compared: the owner may read, write and enter, nobody
            // else anything.
            EXPECT_EQ(info.st_mode & 0777, 0700u) << "a folder only its user may enter";
            keptPath = (made[0] / "world-unsaved.json").string();
        }
        if (!keptPath.empty()) {
            EXPECT_EQ(readBytes(keptPath), worldFileText(world));
            EXPECT_NE(kept.line.find("kept in " + keptPath), std::string::npos) << kept.line;
        } else {
            // With all three blocked, the line names every place tried, in the order tried.
            EXPECT_EQ(kept.line,
                      "Brindlewick: the unsaved town could not be kept: writing " + files.unsaved + ", " +
                          fallbacks.data + "/world-unsaved.json and a new folder in " + fallbacks.temporary +
                          " failed");
        }
        // Nothing else was written: the file kept, and whatever blocked the others.
        std::vector<std::string> expected = {"tmp"};
        // tmp is expected in every case, as the folder made above or the file blocking it;
        // blocking files appear under their own names.
        if (c.savesBlocked) expected.push_back("saves");
        if (c.dataBlocked) expected.push_back("data");
        if (c.where == Where::Saves) expected.insert(expected.end(), {"saves", "saves/world-unsaved.json"});
        if (c.where == Where::Data)
            expected.insert(expected.end(), {"data", "data/brindlewick", "data/brindlewick/world-unsaved.json"});
        std::vector<std::string> listing = place.listing();
        // Entries under tmp/ are dropped: the private folder was checked above and its name is not
        // known in advance.
        std::erase_if(listing, [](const std::string& name) { return name.rfind("tmp/", 0) == 0; });
        // Sorted because listing is compared as returned, so it must come back in sorted order
        // too.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(listing, expected);
    }
}

TEST_F(KeepingSomewhere, ATownThatDoesNotDifferIsWrittenNowhere) {
    // For an unchanged town the result is safe with no line to report, and not even the saves
    // folder is made.
    const KeepResult kept = keepUnsavedTownSomewhere(world, false, files, fallbacks);
    EXPECT_TRUE(kept.safe);
    EXPECT_EQ(kept.line, "");
    EXPECT_TRUE(folder.listing().empty());
}
}  // namespace
