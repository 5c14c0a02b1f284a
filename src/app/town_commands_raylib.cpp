#include "app/town_commands.h"

#include <cstdio>
#include <cstdlib>

#include "app/picture_files.h"
#include "app/town_picture_export.h"
#include "buildings/building_texture_catalog.h"
#include "persistence/world_file.h"
#include "view/view.h"
#include "world/tile_texture_catalog.h"
#include "world/world.h"

namespace {
void printError(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

// The pictures' folder the program finds, as the editor does, and the background read from it, whose
// size sets the grid; on failure, the line is printed and the image is without data. raylib's own log
// is silenced first: it would mix with the command's output.
struct Pictures {
    std::string folder;
    Image background{};
};

Pictures findPictures() {
    SetTraceLogLevel(LOG_NONE);
    Pictures pictures{findPictureFolder(runningExecutable())};
    std::string problem;
    pictures.background = readBackgroundPicture(pictures.folder, problem);
    if (!problem.empty()) {
        UnloadImage(pictures.background);
        pictures.background = Image{};
        printError(unusableBackgroundLine(pictures.folder, problem));
    }
    return pictures;
}
}  // namespace

int runCheck(const CommandLine& command) {
    const auto [folder, background] = findPictures();
    if (background.data == nullptr) return 1;
    World world(background.height / TileSize, background.width / TileSize);
    UnloadImage(background);
    const CheckResult result = checkTown(command.town, world);
    for (const std::string& line : result.lines) std::printf("%s\n", line.c_str());
    if (!result.error.empty()) printError(result.error);
    return result.status;
}

int runExport(const CommandLine& command) {
    const auto [folder, background] = findPictures();
    if (background.data == nullptr) return 1;
    World world(background.height / TileSize, background.width / TileSize);
    WorldFileReport report;
    if (!loadWorld(world, command.town, &report)) {
        UnloadImage(background);
        printError(unreadableTownLine(command.town, report.problem, report.problemLine));
        return 1;
    }
    // SDL's offscreen window, drawn by the software renderer through EGL: no display is needed, none
    // is used when there is one, and nothing shows.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SetConfigFlags(FLAG_WINDOW_HIDDEN);
    InitWindow(background.width, background.height, "Brindlewick");
    if (!IsWindowReady()) {
        UnloadImage(background);
        printError("brindlewick: cannot write " + command.picture +
                   ": no graphics context could be made for drawing (is Mesa's EGL installed?)");
        return 1;
    }
    const Texture2D backgroundTexture = LoadTextureFromImage(background);
    UnloadImage(background);
    TileTextureCatalog tiles;
    BuildingTextureCatalog buildings;
    tiles.load(readPictureFile, folder);
    buildings.load(readPictureFile, folder);
    const bool saved = saveTownPicture(command.picture, world, backgroundTexture, tiles, buildings, command.overlay);
    tiles.unload();
    buildings.unload();
    UnloadTexture(backgroundTexture);
    CloseWindow();
    if (!saved) {
        printError("brindlewick: cannot write " + command.picture + ": " + pictureWriteProblem(command.picture));
        return 1;
    }
    return 0;
}
