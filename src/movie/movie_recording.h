#pragma once

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "raylib.h"
#include "movie/movie_encoder.h"
#include "movie/movie_schedule.h"
#include "scene/scene_cache.h"
#include "simulation/simulation.h"
#include "world/world.h"

class BuildingTextureCatalog;
class TileTextureCatalog;
struct MoverPictures;

// The town at play recorded as a moving picture: frame k is the town after k steps of 1 / fps seconds
// of its play, drawn as the town's picture is (the size of the background, zoom 1, no panels, the path
// network when asked for) with the movers in their places and depth, exactly as the editor draws a
// playing town, through a scene cache of its own. Frames are drawn on the caller's thread, which holds
// the graphics context, in strips that fit a budget of time, and encoded and written on a thread of
// the encoder's (MovieEncoder). All of it draws: it is in movie_recording_drawing.cpp.

// The pictures the frames are drawn from, borrowed: they must outlive the recording and not change.
struct MoviePictures {
    const Texture2D& background;
    const TileTextureCatalog& tiles;
    const BuildingTextureCatalog& buildings;
    const MoverPictures& movers;
};

class MovieRecording {
public:
    // A budget that draws each frame whole, and waits for the encoder when it is behind.
    static constexpr double Unlimited = std::numeric_limits<double>::infinity();
    // The budget for one of the editor's frames: at 1280 x 720 on the project's machine, a playing
    // frame that also advances the recording by this costs at most 1.25 times one that does not
    // (picture benchmark).
    static constexpr double EditorFrameBudget = 0.001;

    // Copies the town and its play as they are now, and starts the encoder; the caller's town and play
    // go on as they will. The first frame shows the play as it is, caught up with the town. With a path,
    // the picture is written there once whole; without, its bytes are kept (takeOutcome). The encoder
    // works in the background of the caller's drawing unless told otherwise. Needs the window's graphics
    // context, as every call after does.
    MovieRecording(const World& town, const Simulation& play, const MoviePictures& pictures, bool showPathNetwork,
                   const MovieSettings& settings, MovieFormat format, std::string path = {},
                   MovieEncoder::Priority priority = MovieEncoder::Priority::Background);
    // Cancels what is under way: nothing is written.
    ~MovieRecording();
    MovieRecording(const MovieRecording&) = delete;
    MovieRecording& operator=(const MovieRecording&) = delete;

    // Draws the frames on from where it stopped, a strip of rows at a time, until the budget of seconds
    // is spent or a frame is handed to the encoder: a caller can look for a reason to stop between
    // frames. Strips are sized by the time earlier ones took, so that one call costs about the budget.
    // With a finite budget it never waits: while the encoder is behind, it draws nothing.
    void advance(double budgetSeconds);

    int frames() const { return frames_; }
    int framesDrawn() const { return framesDrawn_; }
    // How far it is, from 0 to 1: the frames encoded, and 1 once it has ended.
    float progress() const;
    // Whether it has ended: written (or its bytes kept), failed or cancelled.
    bool finished() const { return encoder_.finished(); }
    // Waits at most the time given for the encoder to end once every frame is drawn; whether it has.
    bool awaitFinish(std::chrono::milliseconds longest) { return encoder_.awaitFinish(longest); }
    // Stops drawing and encoding: nothing is written.
    void cancel();
    // How it ended (MovieOutcome::State::Working until then).
    MovieOutcome takeOutcome() { return encoder_.takeOutcome(); }

private:
    SceneSource scene() const;
    void drawStrip(int top, int rows);
    int stripRows(double secondsLeft) const;

    World town_;
    Simulation play_;
    MoviePictures pictures_;
    View view_;  // zoom 1, the grid's corner on the picture's
    bool showPathNetwork_ = false;
    float step_ = 0.0f;
    int frames_ = 0;
    int width_ = 0;
    int height_ = 0;
    SceneCache cache_;
    RenderTexture2D target_{};
    std::vector<uint8_t> frame_;  // the frame under way, RGBA top row first
    std::vector<uint8_t> strip_;  // rows as read back, bottom row first
    std::vector<Mover> stripMovers_;  // the movers that reach into the strip under way
    int rowsDrawn_ = 0;           // of the frame under way
    int framesDrawn_ = 0;
    bool cancelled_ = false;
    double secondsPerRow_ = 0.0;  // as the strips so far took; 0 before the first
    MovieEncoder encoder_;
};

// The moving picture of the town at play from its start (a play of the settings' seed), drawn frame by
// frame as fast as the encoder takes them, for brindlewick --export: its bytes, or nothing when it
// could not be made or when `stop`, asked between frames, says to stop.
std::string recordMovie(const World& town, const MoviePictures& pictures, bool showPathNetwork,
                        const MovieSettings& settings, MovieFormat format, const std::function<bool()>& stop);
