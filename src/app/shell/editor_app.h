#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/editing/editor.h"
#include "app/shell/clipboard_reader.h"
#include "app/shell/scaled_window.h"
#include "app/shell/trace.h"
#include "buildings/building_texture_catalog.h"
#include "movie/movie_recording.h"
#include "raylib.h"
#include "scene/scene_cache.h"
#include "simulation/mover_drawing.h"
#include "world/tile_texture_catalog.h"

// Everything the editor holds for the whole run, owned by the entry point: the editor's logic, the
// window's pictures, the scene's cached picture and a recording of the town at play under way. The
// functions below open the window, read input, apply what a frame asks of the window and the console,
// and draw: they are in editor_app_raylib.cpp.
struct EditorApp {
    int screenWidth = 0;
    int screenHeight = 0;
    Texture2D backgroundTexture{};
    TileTextureCatalog tileTextures;
    BuildingTextureCatalog buildingTextures;
    MoverPictures moverPictures;
    SceneCache scene;
    ScaledPicture window;  // the frame's picture, shown at the window's scale
    std::string pictureFolder = DefaultPictureFolder;  // where the pictures are read (picture_files.h)
    Editor editor;
    Trace trace;
    ClipboardReader clipboard;  // connected by runEditor; without it, the clipboard holds no text
    // The recording Left Control + G started, drawn a little in each frame and encoded on a thread of
    // its own, and the file it writes; none when no recording is under way.
    std::unique_ptr<MovieRecording> recording;
    std::string recordingPath;
};

// Reads the background picture, opens the window at its size times the scale and loads every picture;
// with a town file named, reads that town first (a file not there yet is a new, empty town, which the
// first save writes). False, with a line on the error stream and no window opened, when the background
// picture cannot be read or is smaller than one grid square in either direction, or the town cannot be
// read or is no town file.
// Without a town named, the town's files are those of saves/, or of the user's data folder when the
// pictures are not the working folder's (an installed editor started elsewhere). The scale is the one
// given, else BRINDLEWICK_SCALE's (1 to 8; any other value is ignored), else the largest whose window
// fits the monitor (startingScale).
bool startEditor(EditorApp& app, const std::string& town = {}, std::optional<int> scale = std::nullopt);
// Runs the frame loop until the program is to end, closes the window and gives back the program's exit
// status. Each frame's input carries, besides the keys and the mouse, the close button, the end
// signals, the clipboard's answer and what was dropped on the window. While the window is out of sight
// (minimised, hidden) nothing is drawn and the loop rests, waking for window events and end signals.
// Should the display go away meanwhile, the town is kept and the program ends there, with
// DisplayLostStatus.
int runEditor(EditorApp& app);
// One frame's update (updateEditor), then what it asks of the window and the console: the picture
// written, the recording started or cancelled, the clipboard set or a read of it started, the title
// and the window's size set, the lines and traces printed; then the recording drawn on by a frame's
// share (MovieRecording::EditorFrameBudget). What the frame decided about the end of the program.
ExitDecision updateFrame(EditorApp& app, const FrameInput& input);
// How the recording stood at the end of the last frame, for the next frame's input: how far it is,
// or, once it has ended, how; then it is let go.
RecordingNews recordingNews(EditorApp& app);
// One frame's drawing, bottom layer first, onto the frame being drawn: the scene through its cache,
// then what lies over it; the two halves of it below.
void drawFrameLayers(EditorApp& app);
// Brings the scene's cached picture up to date (drawn into a texture of its own).
void updateSceneCache(EditorApp& app);
// The frame's layers from the cached picture, or the scene drawn directly without one, up.
void presentFrameLayers(EditorApp& app);
// What lies over the scene: the preview under the cursor, the selection, the toy box, the heads-up
// display and the file prompt.
void drawOverScene(const EditorApp& app);
// The scene as the frame shows it: the town under the view, with the movers while it plays.
SceneSource sceneOf(const EditorApp& app);
// One frame's drawing onto the frame being drawn, as the window shows it: its layers drawn at the
// picture's size, shown at the scale the frame's update found (ScaledPicture).
void drawScaledFrame(EditorApp& app);
// One frame's drawing, bottom layer first; presents the frame.
void drawFrame(EditorApp& app);
// Makes every texture of the editor, the background's from the picture given, which also sets the
// size of the editor's picture; and releases them all, cancelling a recording drawn from them. Needs
// the window's graphics context.
void loadEditorPictures(EditorApp& app, const Image& background);
void unloadEditorPictures(EditorApp& app);
// Releases every texture while the window still exists, then closes it.
void shutdownEditor(EditorApp& app);
