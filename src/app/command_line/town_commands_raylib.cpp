#include "app/command_line/town_commands.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/files/town_files.h"
#include "app/files/town_picture_export.h"
#include "app/shell/end_signals.h"
#include "app/shell/picture_files.h"
#include "scene/scene_batches.h"
#include "world/tile_picture.h"
#include "buildings/building_texture_catalog.h"
#include "maps/map_files.h"
#include "movie/movie_recording.h"
#include "persistence/safe_file.h"
#include "persistence/world_file.h"
#include "simulation/mover_drawing.h"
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

// What the exports of one run share: the pictures, each read once when the first town that shows it is
// drawn (a town without roads reads no road picture), and the offscreen window that draws, opened
// when the first output that is drawn needs it and closed at the end of the run, with the batches that
// draw each layer of a town in one draw call.
class ExportRun {
public:
    explicit ExportRun(Pictures pictures) : pictures_(std::move(pictures)) {}
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;
    ~ExportRun() {
        if (drawing_) {
            unloadMoverPictures(movers_);
            batches_.unload();
            tiles_.unload();
            buildings_.unload();
            UnloadTexture(backgroundTexture_);
            CloseWindow();
        }
        UnloadImage(pictures_.background);
    }

    const std::string& pictureFolder() const { return pictures_.folder; }
    int rows() const { return pictures_.background.height / TileSize; }
    int cols() const { return pictures_.background.width / TileSize; }

    // Opens the window and loads the pictures, once; false, with the line printed, when no graphics
    // context could be made.
    bool startDrawing(const std::string& output) {
        if (drawing_) return true;
        // SDL's offscreen window, drawn by the software renderer through EGL: no display is needed, none
        // is used when there is one, and nothing shows.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SetConfigFlags(FLAG_WINDOW_HIDDEN);
        InitWindow(pictures_.background.width, pictures_.background.height, "Brindlewick");
        if (!IsWindowReady()) {
            printError("brindlewick: cannot write " + output +
                       ": no graphics context could be made for drawing (is Mesa's EGL installed?)");
            return false;
        }
        drawing_ = true;
        backgroundTexture_ = LoadTextureFromImage(pictures_.background);
        return true;
    }

    // The PNG picture of the town; empty when it could not be encoded.
    std::string picture(const World& world, bool overlay) {
        readPicturesShownIn(world);
        return townPictureBytes(world, TownPictures{backgroundTexture_, tiles_, buildings_, &batches_}, overlay);
    }

    // The moving picture of the town at play, its pictures read the first time a town shows them; empty
    // when it could not be made or when stop, asked between frames, said to stop.
    std::string movie(const World& world, ExportFormat format, bool overlay, const MovieSettings& settings,
                      const std::function<bool()>& stop) {
        readPicturesShownIn(world);
        if (movers_.atlas.id == 0) movers_ = loadMoverPictures(readPictureFile, pictures_.folder);
        return recordMovie(world, {backgroundTexture_, tiles_, buildings_, movers_}, overlay, settings,
                           format == ExportFormat::Gif ? MovieFormat::Gif : MovieFormat::Webp, stop);
    }

private:
    // Reads the pictures of the ground pieces and buildings the town shows that no town before it did.
    // Drawing a piece asks only for its own picture, so the pixels are those of a full catalog.
    void readPicturesShownIn(const World& world) {
        std::vector<int32_t> shown;
        for (const Cell& cell : world.grid())
            if (cell.isOrigin && cell.type != TileType::Empty) shown.push_back(tilePictureKey(cell.type, tilePictureFor(cell).variant));
        for (const TilePictureFile& file : tilePictureFiles)
            if (!tiles_.textures.contains(file.key) && std::find(shown.begin(), shown.end(), file.key) != shown.end())
                loadTextureInto(tiles_.textures, file.key, picturePath(pictures_.folder, file.path).c_str(), readPictureFile);
        for (const BuildingPictureFile& file : buildingPictureFiles)
            if (!buildings_.hasTexture(file.type) &&
                std::any_of(world.buildings().begin(), world.buildings().end(),
                            [&file](const Building& building) { return building.type == file.type; }))
                loadTextureInto(buildings_.textures, static_cast<int32_t>(file.type),
                                picturePath(pictures_.folder, file.path).c_str(), readPictureFile);
    }

    Pictures pictures_;
    bool drawing_ = false;
    Texture2D backgroundTexture_{};
    TileTextureCatalog tiles_;
    BuildingTextureCatalog buildings_;
    MoverPictures movers_;
    SceneBatches batches_;
};

// The status of a run that an end signal stopped, with its line; 0 when none arrived.
int interrupted(const std::string& output, int signal = takeEndSignal()) {
    if (signal == 0) return 0;
    printError("brindlewick: interrupted: " + output + " was not written");
    return statusForSignal(signal);
}

// Writes the town as a Tiled map with its files (writeTiledMap); 0 when they were written, else 1.
int exportTownMap(const World& world, const std::string& pictureFolder, const ExportJob& job, bool overlay) {
    std::string problem;
    const MapFormat format = job.format == ExportFormat::Tmx ? MapFormat::Tmx : MapFormat::Tmj;
    if (writeTiledMap(world, readPictureFile, pictureFolder, job.output, format, overlay, &problem)) return 0;
    printError("brindlewick: cannot write " + job.output + ": " + problem);
    return 1;
}

// Writes one job's output; 0 when it was written, else the run's status.
int exportTown(ExportRun& run, const ExportJob& job, bool overlay, const MovieSettings& movie) {
    if (const int status = interrupted(job.output)) return status;
    if (sameFileOnDisk(job.town, job.output)) {
        printError("brindlewick: cannot write " + job.output + ": it is the town file " + job.town + " itself");
        return 1;
    }
    World world(run.rows(), run.cols());
    WorldFileReport report;
    if (!loadWorld(world, job.town, &report, TownReading::Strict)) {
        printError(unreadableTownLine(job.town, report));
        return 1;
    }
    std::string bytes;
    switch (job.format) {
    case ExportFormat::Png:
        if (!run.startDrawing(job.output)) return 1;
        bytes = run.picture(world, overlay);
        break;
    case ExportFormat::Gif:
    case ExportFormat::Webp: {
        if (!run.startDrawing(job.output)) return 1;
        // Looked for between frames: a long picture stops at once.
        int signal = 0;
        bytes = run.movie(world, job.format, overlay, movie, [&signal] { return (signal = takeEndSignal()) != 0; });
        if (signal != 0) return interrupted(job.output, signal);
        break;
    }
    case ExportFormat::Tmj:
    case ExportFormat::Tmx:
        return exportTownMap(world, run.pictureFolder(), job, overlay);
    }
    if (const int status = interrupted(job.output)) return status;
    if (bytes.empty() || !replaceFile(job.output, bytes)) {
        printError("brindlewick: cannot write " + job.output + ": " + fileWriteProblem(job.output));
        return 1;
    }
    return 0;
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
    // SDL would take Ctrl+C and SIGTERM for a quit event that nothing reads, and the export would run
    // on: the signals are held back and looked for between the steps instead.
    holdEndSignals();
    Pictures pictures = findPictures();
    if (pictures.background.data == nullptr) return 1;
    ExportRun run(std::move(pictures));
    for (const ExportJob& job : command.exports)
        if (const int status = exportTown(run, job, command.overlay, command.movie); status != 0) return status;
    return 0;
}
