#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <iostream>
#include <locale>
#include <string>

#include "persistence/world_file.h"
#include "support/grid_assertions.h"
#include "support/temp_folder.h"
#include "world/world.h"

namespace {

// Numbers as many European users write them: 1.234.567,5.
class CommaNumbers : public std::numpunct<char> {
protected:
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// Sets the C library's numbers to a locale with a decimal comma: an installed one if there is one,
// else one compiled into the temporary folder; the C++ global locale gets a decimal comma too.
// Everything goes back to "C" at the end.
class CommaLocale {
public:
    explicit CommaLocale(const TempFolder& folder) {
        std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8", "fr_FR"})
            if (std::setlocale(LC_ALL, name) != nullptr) return;
        // No such locale installed: build a minimal one (numbers only) where only this process looks.
        writeBytes(folder / "comma.def",
                   "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n");
        const std::string command = "localedef -c -i '" + (folder / "comma.def") + "' '" + (folder / "xx_XX") +
                                    "' >/dev/null 2>&1";
        // Whether the locale could be made shows in cLibraryUsesComma.
        const int made = std::system(command.c_str());
        (void)made;
        ::setenv("LOCPATH", folder.path().c_str(), 1);
        std::setlocale(LC_ALL, "C.UTF-8");
        std::setlocale(LC_NUMERIC, "xx_XX");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    ~CommaLocale() {
        std::setlocale(LC_ALL, "C");
        ::unsetenv("LOCPATH");
        std::locale::global(std::locale::classic());
    }
    static bool cLibraryUsesComma() { return std::localeconv()->decimal_point[0] == ','; }
};

World townWithFractions() {
    World world(20, 30);
    world.placeTile(1, 1, TileType::Road, 90);
    world.placeTile(5, 5, TileType::TrackCorner, 12.5f);
    world.placeTile(0, 19, TileType::Path, 1234567.0f);
    world.placeTile(29, 0, TileType::Track, -0.125f);
    world.placeBuilding(BuildingType::House, 20, 10);
    return world;
}

TEST(WorldFileLocale, NumbersAreWrittenAndReadTheSameInEveryLocale) {
    TempFolder folder;
    const World town = townWithFractions();
    ASSERT_TRUE(saveWorld(town, folder / "c/world.json"));
    World inC(20, 30);
    ASSERT_TRUE(loadWorld(inC, folder / "c/world.json"));
    const std::string handWritten = R"("tiles": [{"x": 3, "y": 4, "type": 1, "rotation": 12.75}])";
    World handInC(20, 30);
    ASSERT_TRUE(loadWorldFromText(handInC, handWritten));

    CommaLocale comma(folder);
    // The locale must really be in force, or the test proves nothing.
    ASSERT_EQ(std::use_facet<std::numpunct<char>>(std::locale()).decimal_point(), ',');
    if (!CommaLocale::cLibraryUsesComma()) std::cout << "note: no decimal-comma C locale could be set\n";

    ASSERT_TRUE(saveWorld(town, folder / "comma/world.json"));
    EXPECT_EQ(readBytes(folder / "comma/world.json"), readBytes(folder / "c/world.json"));
    World inComma(20, 30);
    ASSERT_TRUE(loadWorld(inComma, folder / "c/world.json"));
    EXPECT_EQ(inComma.grid(), inC.grid());
    EXPECT_EQ(inComma.buildings(), inC.buildings());
    World handInComma(20, 30);
    ASSERT_TRUE(loadWorldFromText(handInComma, handWritten));
    EXPECT_EQ(handInComma.cellAt(3, 4).rotation, 12.75f);
    EXPECT_EQ(handInComma.grid(), handInC.grid());
}

}  // namespace
