#include "app/shell/editor_app.h"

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

#include "app/files/file_prompt.h"
#include "app/files/town_picture_export.h"
#include "maps/map_files.h"
#include "app/hud/hud_drawing.h"
#include "app/hud/toybox_drawing.h"
#include "app/shell/dropped_uris.h"
#include "app/shell/end_signals.h"
#include "app/shell/picture_files.h"
#include "app/shell/window_hooks.h"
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

// Starts a recording of the town at play, or cancels the one under way, as the editor asked.
void startOrCancelRecording(EditorApp& app, const RecordingRequest& request) {
    if (request.cancel) {
        if (!app.recording) return;
        app.recording->cancel();
        // Too late once its file is being put in place: it is written, and the next frame's news says so.
        if (app.recording->takeOutcome().state == MovieOutcome::State::Cancelled) app.recording.reset();
        return;
    }
    const Editor& editor = app.editor;
    // From the start of play, the play is the command line's: the town as saved gives the bytes that
    // brindlewick --export TOWN.json TOWN.gif writes.
    const MovieSettings settings;
    const Simulation play = request.fromPlay ? editor.simulation : Simulation(settings.seed);
    const MoviePictures pictures{app.backgroundTexture, app.tileTextures, app.buildingTextures, app.moverPictures};
    app.recording = std::make_unique<MovieRecording>(editor.town.world(), play, pictures, request.overlay, settings,
                                                     MovieFormat::Gif, request.path);
    app.recordingPath = request.path;
}

// Reads the town named on the command line into the World; a file not there yet leaves the town
// empty, for the first save to make. False, with the line printed, when it cannot be read.
bool readStartingTown(World& world, const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 && errno == ENOENT) return true;
    WorldFileReport report;
    if (loadWorld(world, path, &report, TownReading::Strict)) return true;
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

// This computer's name, which a dropped file's URI may give as its host.
std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return {};
    return name;
}

// The trace line of the clipboard's answer.
std::string clipboardAnswerLine(const ClipboardAnswer& answer) {
    switch (answer.kind) {
    case ClipboardAnswerKind::Text:
        return "trace: clipboard answered: text, " + std::to_string(answer.text.size()) + " bytes";
    case ClipboardAnswerKind::NoText: return "trace: clipboard answered: no text";
    case ClipboardAnswerKind::Failed: return "trace: clipboard answered: failed";
    case ClipboardAnswerKind::TooLarge: return "trace: clipboard answered: too large";
    }
    return {};
}

// The drops since the last frame: their files, and what names none.
void takeDropped(WindowHooks& hooks, const std::string& host, FrameInput& input) {
    for (const std::string& list : takeDrops(hooks)) {
        DroppedUris dropped = readDroppedUris(list, host);
        input.droppedFiles.insert(input.droppedFiles.end(), dropped.files.begin(), dropped.files.end());
        input.refusedDrops.insert(input.refusedDrops.end(), dropped.refused.begin(), dropped.refused.end());
    }
}
}  // namespace

SceneSource sceneOf(const EditorApp& app) {
    const Editor& editor = app.editor;
    return SceneSource{editor.town.world(),
                       editor.view,
                       app.backgroundTexture,
                       app.tileTextures,
                       app.buildingTextures,
                       editor.showPathNetwork,
                       editor.playing ? &editor.simulation.movers() : nullptr,
                       &app.moverPictures};
}

bool startEditor(EditorApp& app, const std::string& town, std::optional<int> scale) {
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
    Editor& editor = app.editor;
    World world(backgroundImage.height / TileSize, backgroundImage.width / TileSize);
    const std::string home = homeFolder();
    editor.fallbacks.data = userDataFolder(std::getenv("XDG_DATA_HOME"), home.c_str());
    editor.fallbacks.temporary = temporaryFolder(std::getenv("TMPDIR"));
    TownFiles files;
    if (!town.empty()) {
        files = townFilesFor(town);
        if (!readStartingTown(world, town)) {
            UnloadImage(backgroundImage);
            return false;
        }
    } else if (!picturesInWorkingFolder(app.pictureFolder) && !editor.fallbacks.data.empty()) {
        files = defaultTownFilesIn(editor.fallbacks.data);
    }
    editor.town = TownDocument(std::move(world), std::move(files));
    editor.dialogTool =
        chooseDialogTool(std::getenv("BRINDLEWICK_FILE_DIALOG"), std::getenv("PATH"), std::getenv("XDG_CURRENT_DESKTOP"));
    editor.title = windowTitle(editor.town.files(), false);
    const PixelSize picture{backgroundImage.width, backgroundImage.height};
    if (const char* const asked = std::getenv("BRINDLEWICK_SCALE"); !scale && asked != nullptr) scale = scaleFromText(asked);
    std::optional<PixelSize> screen;
    if (!scale)
        if (const std::optional<ScreenArea> area = usableScreenArea()) screen = area->size;
    openScaledWindow(picture, startingScale(picture, scale, screen), editor.title.c_str());
    SetTargetFPS(60);
    // Escape and the close button are the editor's to decide (exit_controls.h), and raylib is never to
    // wait for window events without end, as it does for a minimised window: the frame loop rests
    // itself there, looking for end signals (runEditor).
    SetExitKey(KEY_NULL);
    SetWindowState(FLAG_WINDOW_ALWAYS_RUN);
    loadEditorPictures(app, backgroundImage);
    UnloadImage(backgroundImage);

    editor.toybox = makeToybox(app.screenWidth, app.screenHeight);
    editor.simulation = Simulation(simulationSeed(std::getenv("BRINDLEWICK_SEED")));
    const char* const trace = std::getenv("BRINDLEWICK_TRACE");
    app.trace = Trace(trace != nullptr && std::string_view(trace) == "1");
    if (unsavedTownWaiting(editor.town.files()))
        showStatus(editor.status, "Unsaved town kept: Ctrl+R restores it", UnsavedTownMessageSeconds);
    return true;
}

int runEditor(EditorApp& app) {
    WindowHooks hooks;
    // Nobody is left to ask once the display is gone.
    hooks.displayLost = [&app] { printLine(app.editor.town.keepUnsavedSomewhere(app.editor.fallbacks).line); };
    installWindowHooks(hooks);
    // The clipboard is read over a connection of its own, whose loss keeps the town as the window's does.
    app.clipboard.connect(windowDisplayName(hooks));
    watchDisplay(hooks, app.clipboard.display());
    const std::string host = hostName();
    bool signalled = false;
    for (;;) {
        FrameInput input = readFrameInput();
        readWindowInput(input);
        input.closeClicked = takeCloseClick(hooks);
        input.endSignal = signalled || endRequested();
        input.clipboard = app.clipboard.poll(ClipboardReader::Clock::now());
        if (input.clipboard && app.trace.on()) printLine(clipboardAnswerLine(*input.clipboard));
        takeDropped(hooks, host, input);
        input.recording = recordingNews(app);
        const ExitDecision exit = updateFrame(app, input);
        if (exit.end) {
            // A dialog program still asking ends with the editor.
            app.editor.mode = modes::Idle{};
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

ExitDecision updateFrame(EditorApp& app, const FrameInput& input) {
    Editor& editor = app.editor;
    FrameEffects effects = updateEditor(editor, input);
    if (effects.picture) {
        const PictureRequest& request = *effects.picture;
        pictureWritten(editor, request,
                       saveTownPicture(request.path, editor.town.world(),
                                       TownPictures{app.backgroundTexture, app.tileTextures, app.buildingTextures},
                                       request.overlay));
    }
    if (effects.recording) startOrCancelRecording(app, *effects.recording);
    if (effects.map) {
        const PictureRequest& request = *effects.map;
        std::string problem;
        const bool saved = writeTiledMap(editor.town.world(), readPictureFile, app.pictureFolder, request.path,
                                         MapFormat::Tmj, request.overlay, &problem);
        mapWritten(editor, request, saved, problem);
    }
    // The editor then holds the clipboard, and SDL hands the text to whoever asks, this editor's own
    // reader included, as it reads the window's events.
    if (effects.clipboardText) SetClipboardText(effects.clipboardText->c_str());
    if (effects.readClipboard) {
        app.clipboard.start(ClipboardReader::Clock::now());
        if (app.trace.on()) printLine("trace: clipboard read started");
    }
    if (effects.window) changeWindow(*effects.window);
    if (effects.exit.end) return effects.exit;
    printLine(effects.exit.line);
    if (effects.title) SetWindowTitle(effects.title->c_str());
    printLines(app.trace.changes(editor.status, editor.title));
    const auto* asking = std::get_if<modes::Asking>(&editor.mode);
    printLines(app.trace.prompt(asking != nullptr && asking->prompt ? promptLine(*asking->prompt) : std::string()));
    printLines(app.trace.recording(editor.recording.has_value(), editor.recording ? editor.recording->progress : 0.0f));
    if (app.recording) app.recording->advance(MovieRecording::EditorFrameBudget);
    return effects.exit;
}

RecordingNews recordingNews(EditorApp& app) {
    RecordingNews news;
    if (!app.recording) return news;
    news.progress = app.recording->progress();
    if (!app.recording->finished()) return news;
    const MovieOutcome outcome = app.recording->takeOutcome();
    news.ended = true;
    news.written = outcome.state == MovieOutcome::State::Done;
    news.path = app.recordingPath;
    news.problem = outcome.state == MovieOutcome::State::Cancelled ? "it was cancelled" : outcome.problem;
    app.recording.reset();
    return news;
}

void updateSceneCache(EditorApp& app) {
    if (app.scene.available()) app.scene.update(sceneOf(app));
}

void presentFrameLayers(EditorApp& app) {
    const SceneSource scene = sceneOf(app);
    if (app.scene.available())
        app.scene.present(scene);
    else
        drawScene(scene);
    drawOverScene(app);
}

void drawFrameLayers(EditorApp& app) {
    updateSceneCache(app);
    presentFrameLayers(app);
}

void drawOverScene(const EditorApp& app) {
    const Editor& editor = app.editor;
    drawCursorPreview(editor, PiecePictures{app.tileTextures, app.buildingTextures});
    drawSelection(editor);
    drawToybox(editor.toyboxShown);
    drawHud(editor, app.screenWidth, app.screenHeight);
    if (const auto* asking = std::get_if<modes::Asking>(&editor.mode); asking != nullptr && asking->prompt)
        drawFilePrompt(*asking->prompt, app.screenWidth, app.screenHeight);
}

void drawScaledFrame(EditorApp& app) {
    // The scene's picture first: it is drawn into a texture of its own, and raylib's texture modes do
    // not nest.
    updateSceneCache(app);
    app.window.begin(app.editor.place);
    presentFrameLayers(app);
    app.window.end();
}

void drawFrame(EditorApp& app) {
    BeginDrawing();
    drawScaledFrame(app);
    EndDrawing();
    printLines(app.trace.framePresented());
}

void loadEditorPictures(EditorApp& app, const Image& background) {
    app.screenWidth = background.width;
    app.screenHeight = background.height;
    app.editor.picture = PixelSize{background.width, background.height};
    app.backgroundTexture = LoadTextureFromImage(background);
    app.tileTextures.load(readPictureFile, app.pictureFolder);
    app.buildingTextures.load(readPictureFile, app.pictureFolder);
    app.editor.toyboxPictures = ToyboxPictures{loadToyboxFrames(app.pictureFolder), loadTrayTexture(app.pictureFolder)};
    app.moverPictures = loadMoverPictures(readPictureFile, app.pictureFolder);
    app.scene.load(app.screenWidth, app.screenHeight);
    app.window.load(app.editor.picture);
}

void unloadEditorPictures(EditorApp& app) {
    // Drawn from the pictures: cancelled, nothing written.
    app.recording.reset();
    unloadToyboxFrames(app.editor.toyboxPictures.frames);
    UnloadTexture(app.editor.toyboxPictures.tray);
    UnloadTexture(app.backgroundTexture);
    app.tileTextures.unload();
    app.buildingTextures.unload();
    unloadMoverPictures(app.moverPictures);
    app.scene.unload();
    app.window.unload();
}

void shutdownEditor(EditorApp& app) {
    unloadEditorPictures(app);
    CloseWindow();
}
