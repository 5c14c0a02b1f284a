#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "movie/movie_palette.h"
#include "movie/movie_schedule.h"

// How a moving picture ended, or that it has not yet.
struct MovieOutcome {
    enum class State { Working, Done, Failed, Cancelled };
    State state = State::Working;
    std::string path;     // Done, when it was to be written: the file written
    std::string bytes;    // Done, when it was not to be written: the picture's bytes
    std::string problem;  // Failed: why, in a few words
};

// A moving picture's frames encoded on a thread of its own (GifMovie or WebpMovie), so that whoever
// draws them goes on drawing, and then written whole (replaceFile) or kept as bytes. Frames are handed
// over in order; a few at most wait to be encoded.
class MovieEncoder {
public:
    // With a path, the picture is written there once it is whole; without, its bytes are kept.
    // laterColours: colours that frames after the first will show (GifMovie). In the background, the
    // thread runs below the caller's priority, taking only the time that drawing leaves.
    enum class Priority { Background, Full };
    MovieEncoder(MovieFormat format, int width, int height, const MovieSettings& settings,
                 std::vector<Rgb> laterColours, std::string path = {}, Priority priority = Priority::Background);
    // Cancels what is under way and waits for the thread.
    ~MovieEncoder();
    MovieEncoder(const MovieEncoder&) = delete;
    MovieEncoder& operator=(const MovieEncoder&) = delete;

    // Frames waiting to be encoded at most; a frame handed over beyond them waits.
    static constexpr std::size_t Backlog = 2;

    int frames() const { return frames_; }
    // Whether a frame handed over now would be taken at once.
    bool hasRoom() const;
    // Hands over the next frame: width x height RGBA pixels, top row first. Waits while the backlog is
    // full; taken and dropped once the encoding has ended.
    void add(std::vector<uint8_t> rgba);
    int framesEncoded() const;
    // A frame's storage that the encoder is done with, for the next frame to be drawn into without
    // being made anew; empty when none is spare.
    std::vector<uint8_t> spareFrame();

    // Whether it has ended: written (or its bytes kept), failed or cancelled.
    bool finished() const;
    // Waits at most the time given for it to end; whether it has.
    bool awaitFinish(std::chrono::milliseconds longest);
    // Stops the encoding, and it has ended at once: nothing is written. Once the file is being put in
    // place it is too late, and the outcome says that it was written. The thread ends after the frame it
    // is encoding.
    void cancel();
    // Stops the encoding as cancel does, the outcome saying why it failed.
    void fail(std::string problem);
    // How it ended; the bytes are moved out.
    MovieOutcome takeOutcome();

private:
    void run(MovieFormat format, int width, int height, MovieSettings settings, std::vector<Rgb> laterColours,
             Priority priority);
    bool stopped() const;
    // Whether the file may still be written; from then on cancelling is too late.
    bool startWriting();
    void end(MovieOutcome outcome);

    int frames_ = 0;
    std::string path_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::vector<uint8_t>> waiting_;
    std::vector<std::vector<uint8_t>> spare_;
    int encoded_ = 0;
    bool cancelled_ = false;
    bool writing_ = false;
    MovieOutcome outcome_;
    std::thread thread_;
};
