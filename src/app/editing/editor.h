#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/editing/editor_mode.h"
#include "app/editing/layout_tools.h"
#include "app/editing/status_message.h"
#include "app/editing/tool.h"
#include "app/files/file_dialog.h"
#include "app/files/town_document.h"
#include "app/editing/frame_input.h"
#include "app/editing/toybox.h"
#include "app/editing/window_scale.h"
#include "simulation/simulation.h"
#include "view/view.h"

// The square under the cursor this frame.
struct HoverSquare {
    int32_t col = 0;
    int32_t row = 0;
    bool inGrid = false;
};

// What one frame decided about the end of the program.
struct ExitDecision {
    bool end = false;  // leave the frame loop and close the window
    int status = 0;    // the program's exit status then
    std::string line;  // for the console; empty when there is nothing to say
};

// Left Control with E asks for the town's picture, and with T for the town as a Tiled map: the shell
// draws or makes it and writes it (pictureWritten and mapWritten say how that went).
struct PictureRequest {
    std::string path;
    bool overlay = false;  // with the path network drawn over the town, as shown
};

// Left Control with G asks for the town at play to be recorded as a moving picture beside its file,
// and Escape while it works for the recording to be cancelled: the shell makes the recording and
// drives it, frame by frame, telling the editor how it goes (RecordingNews).
struct RecordingRequest {
    bool cancel = false;     // else a recording starts
    std::string path;
    bool overlay = false;    // with the path network drawn over the town, as shown
    bool fromPlay = false;   // from the play as it is now; else from the start of play

    bool operator==(const RecordingRequest&) const = default;
};

// A recording under way: where it goes and how far it is, from 0 to 1.
struct RecordingUnderWay {
    std::string path;
    float progress = 0.0f;
};

// What a frame's update leaves to the shell to do outside: things of the window and the console.
struct FrameEffects {
    std::optional<std::string> clipboardText;  // for the system clipboard: a block copied
    bool readClipboard = false;                // read the system clipboard: its answer comes in a later frame
    std::optional<std::string> title;          // the window's title, when it changed
    std::optional<PictureRequest> picture;
    std::optional<PictureRequest> map;
    std::optional<WindowChange> window;        // a new size for the window, or full screen
    std::optional<RecordingRequest> recording;
    ExitDecision exit;                         // with a line for the console, also when it does not end
};

// Everything the editor's frames change, as plain logic: the town as a document, the tool, what the
// mouse and keys are doing, the view, the toy box, the town's play, the status message and where its
// picture lies in the window. The shell (editor_app.h) owns it with the window and the pictures, and
// calls updateEditor once a frame.
struct Editor {
    TownDocument town;
    Tool tool;
    Mode mode;
    SquareBox selection;                   // none when empty; stays after the release until dropped
    std::optional<TownBlock> copiedBlock;  // the last block copied, pasted when the clipboard holds no text
    bool clipboardAsked = false;           // a paste waits for the system clipboard's answer
    View view;
    Toybox toybox;
    ToyboxPictures toyboxPictures;         // their sizes decide where the toy box can be pressed
    Simulation simulation{0};              // stepped while play is on
    StatusMessage status;
    // The serial of the message saying that the town could not be kept at Escape or the close button;
    // 0 when there was none. While it shows, asking again quits.
    uint64_t keepFailedSerial = 0;
    bool showPathNetwork = false;  // F1
    bool showKeySheet = false;     // F2
    bool showPanels = true;        // Tab: the tool panel and the bottom bar
    bool playing = false;          // P: walkers, cars and trains move about
    std::optional<RecordingUnderWay> recording;  // Left Control + G, until it ends
    DialogTool dialogTool;         // how a file is asked for
    FallbackFolders fallbacks;     // where the town goes at an end signal when its own folder fails
    std::string title;             // the window's title as last given
    // The size of everything the editor draws, the background's, in its own pixels; unknown, the window
    // is taken to be the picture (window_scale.h).
    PixelSize picture;

    // Worked out anew in every frame.
    PictureInWindow place;  // the picture's scale and border in the window
    HoverSquare hover;
    ToyboxFrame toyboxShown;
};

// One frame of the editor, its steps in order: the mouse taken into the picture's pixels, the asking
// for files (and dropped files), the view, the status message, the recording's news, the file,
// picture, map and recording keys, undo and redo, the tool keys, the window's keys, Escape, the
// clipboard's answer, the layout keys, the toy box, the square under the cursor, the mouse's edits,
// the town's play, then the ways out and the title.
// What the shell is to do outside comes back.
FrameEffects updateEditor(Editor& editor, const FrameInput& input);

// The picture a frame asked for was written, or not: the status message says so.
void pictureWritten(Editor& editor, const PictureRequest& request, bool saved);
// The map a frame asked for was written with its pictures, or not, and why: the status message says so.
void mapWritten(Editor& editor, const PictureRequest& request, bool saved, const std::string& problem);
