#include "app/editor_app.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/end_signals.h"
#include "app/file_prompt.h"
#include "app/town_commands.h"
#include "app/hud_drawing.h"
#include "app/picture_files.h"
#include "app/toybox_drawing.h"
#include "app/town_picture_export.h"
#include "app/view_controls.h"
#include "persistence/world_file.h"
#include "scene/scene_drawing.h"

namespace {
// How long the frame loop rests at most while its window is out of sight, before it looks at the
// window's events again; an end signal ends the rest at once.
constexpr int HiddenRestMilliseconds = 50;

void printLines(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    // A test reads these as they come, through a pipe or a file.
    if (!lines.empty()) std::fflush(stdout);
}

void printLine(const std::string& line) {
    if (!line.empty()) printLines({line});
}

// Reads the town named on the command line into the World; a file not there yet leaves the town
// empty, for the first save to make. False, with the line printed, when it cannot be read.
bool readStartingTown(World& world, const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return true;
    WorldFileReport report;
    if (loadWorld(world, path, &report)) return true;
    std::fprintf(stderr, "%s\n", unreadableTownLine(path, report).c_str());
    return false;
}

std::string homeFolder() {
    if (const char* const home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
    // The user's entry, for a session that did not set HOME.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return found->pw_dir;
    return {};
}
}  // namespace

SceneSource sceneOf(const EditorApp& app) {
    return SceneSource{app.world,
                       app.view,
                       app.backgroundTexture,
                       app.tileTextures,
                       app.buildingTextures,
                       app.editor.showDebug,
                       app.editor.playing ? &app.simulation.movers() : nullptr,
                       &app.moverPictures};
}

bool startEditor(EditorApp& app, const std::string& town) {
    // The background picture sets the window's size, so it is read before the window opens; textures
    // come after, since raylib makes them in the window's graphics context.
    app.pictureFolder = findPictureFolder(runningExecutable());
    std::string problem;
    Image backgroundImage = readBackgroundPicture(app.pictureFolder, problem);
    // Without a grid, a save would write an empty town over the real one.
    if (!problem.empty()) {
        UnloadImage(backgroundImage);
        std::fprintf(stderr, "%s\n", unusableBackgroundLine(app.pictureFolder, problem).c_str());
        return false;
    }
    app.world = World(backgroundImage.height / TileSize, backgroundImage.width / TileSize);
    const std::string home = homeFolder();
    app.fallbacks.data = userDataFolder(std::getenv("XDG_DATA_HOME"), home.c_str());
    app.fallbacks.temporary = temporaryFolder(std::getenv("TMPDIR"));
    if (!town.empty()) {
        app.files = townFilesFor(town);
        if (!readStartingTown(app.world, town)) {
            UnloadImage(backgroundImage);
            return false;
        }
    } else if (!picturesInWorkingFolder(app.pictureFolder) && !app.fallbacks.data.empty()) {
        app.files = defaultTownFilesIn(app.fallbacks.data);
    }
    app.asking.tool =
        chooseDialogTool(std::getenv("BRINDLEWICK_FILE_DIALOG"), std::getenv("PATH"), std::getenv("XDG_CURRENT_DESKTOP"));
    app.shownTitle = windowTitle(app.files, false);
    InitWindow(backgroundImage.width, backgroundImage.height, app.shownTitle.c_str());
    SetTargetFPS(60);
    // Escape and the close button are the editor's to decide (exit_controls.h), and raylib is never to
    // wait for window events without end, as it does for a minimised window: the frame loop rests
    // itself there, looking for end signals (runEditor).
    SetExitKey(KEY_NULL);
    SetWindowState(FLAG_WINDOW_ALWAYS_RUN);
    loadEditorPictures(app, backgroundImage);
    UnloadImage(backgroundImage);

    app.toybox = makeToybox(app.screenWidth, app.screenHeight);
    app.view = View{};
    app.editor = EditorState{};
    app.unsaved.markSaved(app.world);
    app.simulation = Simulation(simulationSeed(std::getenv("BRINDLEWICK_SEED")));
    const char* const trace = std::getenv("BRINDLEWICK_TRACE");
    app.trace = Trace(trace != nullptr && std::string_view(trace) == "1");
    if (unsavedTownWaiting(app.files))
        showStatus(app.editor, "Unsaved town kept: Ctrl+R restores it", UnsavedTownMessageSeconds);
    return true;
}

int runEditor(EditorApp& app) {
    WindowHooks hooks;
    // Nobody is left to ask once the display is gone.
    hooks.displayLost = [&app] {
        printLine(keepUnsavedTownSomewhere(app.world, app.unsaved.differ(app.world), app.files, app.fallbacks).line);
    };
    installWindowHooks(hooks);
    bool signalled = false;
    for (;;) {
        FrameInput input = readFrameInput();
        input.closeClicked = takeCloseClick(hooks);
        input.endSignal = signalled || endRequested();
        const ExitDecision exit = updateFrame(app, input);
        if (exit.end) {
            app.asking.dialog.stop();
            removeWindowHooks(hooks);
            printLine(exit.line);
            shutdownEditor(app);
            return exit.status;
        }
        // raylib would wait for window events without end while its window is minimised, and the end
        // signals, looked for once a frame, with it. A thread waiting for the signals could wake it with
        // an SDL event, but SDL sends that wake-up over an X connection of its own, from that thread,
        // and a display lost at that moment would end the program in Xlib's exit(1), the town unkept.
        // So raylib never waits (startEditor), and out of sight the loop draws nothing and rests here,
        // waking at once for an end signal; the town is then kept on this thread, in order.
        const bool shown = !IsWindowMinimized() && !IsWindowHidden();
        printLines(app.trace.windowShown(shown));
        if (shown) {
            drawFrame(app);
        } else {
            signalled = awaitEndSignal(HiddenRestMilliseconds);
            PollInputEvents();
        }
    }
}

ExitDecision updateFrame(EditorApp& app, const FrameInput& frameInput) {
    // Asking for a town file comes first: while it asks, the other steps see no keys or buttons.
    const FrameInput input = handleTownFileRequests(app.asking, app.editor, app.world, app.history, app.unsaved,
                                                    app.files, frameInput);
    updateView(app.view, input);
    countDownStatus(app.editor, input.dt);
    handleSaveAndLoad(app.editor, app.world, app.history, app.unsaved, input, app.files);
    handleTownPictureKey(app.editor, app.world, app.backgroundTexture, app.tileTextures, app.buildingTextures, input,
                         app.files.picture);
    handleUndoAndRedo(app.editor, app.world, app.history, input);
    swapFilesBroughtBack(app.history, app.files, app.unsaved);
    handleToolKeys(app.editor, input);
    const bool escapeTaken = handleEscape(app.editor, input);
    handleLayoutKeys(app.editor, app.world, app.history, input);
    app.toyboxShown = updateToybox(app.toybox, input, app.toyboxFrames, app.trayTexture);
    const GridPoint square = screenToGrid(input.mousePosition, app.view);
    app.hover = HoverSquare{square.col, square.row, app.world.inGrid(square.col, square.row)};
    handleMouseEdits(app.editor, app.world, app.history, input, app.hover, app.toyboxShown.overToybox, app.toybox);
    if (app.editor.playing) app.simulation.step(app.world, input.dt);
    if (!app.editor.clipboardOut.empty()) {
        SetClipboardText(app.editor.clipboardOut.c_str());
        app.editor.clipboardOut.clear();
    }

    const bool unsaved = app.unsaved.differ(app.world);
    // An Escape that dropped the selection or the block in hand is spent: the ways out do not see it.
    FrameInput exitInput = input;
    exitInput.escapePressed = input.escapePressed && !escapeTaken;
    ExitDecision exit = handleExitRequests(app.editor, app.world, unsaved, app.files, app.fallbacks, exitInput);
    if (exit.end) return exit;
    printLine(exit.line);
    if (const std::string title = windowTitle(app.files, unsaved); title != app.shownTitle) {
        SetWindowTitle(title.c_str());
        app.shownTitle = title;
    }
    printLines(app.trace.changes(app.editor.statusText, app.editor.statusSerial, app.shownTitle));
    printLines(app.trace.prompt(app.asking.prompt ? promptLine(*app.asking.prompt) : std::string()));
    return exit;
}

void drawFrameLayers(EditorApp& app) {
    const SceneSource scene = sceneOf(app);
    if (app.scene.available()) {
        app.scene.update(scene);
        app.scene.present(scene);
    } else {
        drawScene(scene);
    }
    drawOverScene(app);
}

void drawOverScene(const EditorApp& app) {
    drawCursorPreview(app.editor, app.world, app.view, app.hover, app.tileTextures, app.buildingTextures);
    drawSelection(app.editor, app.view);
    drawToybox(app.toyboxShown);
    drawHud(app.editor, app.hover, app.editor.playing ? app.simulation.housesCutOff() : 0, app.screenWidth,
            app.screenHeight);
    if (app.asking.prompt) drawFilePrompt(*app.asking.prompt, app.screenWidth, app.screenHeight);
}

void drawFrame(EditorApp& app) {
    BeginDrawing();
    drawFrameLayers(app);
    EndDrawing();
    printLines(app.trace.framePresented());
}

void loadEditorPictures(EditorApp& app, const Image& background) {
    app.screenWidth = background.width;
    app.screenHeight = background.height;
    app.backgroundTexture = LoadTextureFromImage(background);
    app.tileTextures.load(readPictureFile, app.pictureFolder);
    app.buildingTextures.load(readPictureFile, app.pictureFolder);
    app.toyboxFrames = loadToyboxFrames(app.pictureFolder);
    app.trayTexture = loadTrayTexture(app.pictureFolder);
    app.moverPictures = loadMoverPictures(readPictureFile, app.pictureFolder);
    app.scene.load(app.screenWidth, app.screenHeight);
}

void unloadEditorPictures(EditorApp& app) {
    unloadToyboxFrames(app.toyboxFrames);
    UnloadTexture(app.trayTexture);
    UnloadTexture(app.backgroundTexture);
    app.tileTextures.unload();
    app.buildingTextures.unload();
    unloadMoverPictures(app.moverPictures);
    app.scene.unload();
}

void shutdownEditor(EditorApp& app) {
    unloadEditorPictures(app);
    CloseWindow();
}
