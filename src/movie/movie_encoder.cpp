/*
 * Frames pass from the caller to a worker thread through a queue of at most Backlog frames,
 * guarded by one mutex, with one condition variable announcing every change: room in the queue, a
 * new frame, a frame encoded, an end. The worker encodes each frame with GifMovie or WebpMovie and
 * hands its buffer back as a spare. It then keeps the bytes or writes the file. The outcome leaves
 * Working only once: cancel, fail and end each set it only while it is still Working, so whichever
 * comes first wins.
 */
#include "movie/movie_encoder.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "movie/gif_movie.h"
#include "movie/webp_movie.h"
#include "persistence/safe_file.h"

namespace {
// How much nicer than the drawing thread the encoding thread is: a lower priority.
constexpr int LowerPriority = 10;

MovieOutcome outcomeOf(MovieOutcome::State state, std::string problem = {}) {
    MovieOutcome outcome;
    outcome.state = state;
    outcome.problem = std::move(problem);
    return outcome;
}
}  // namespace

MovieEncoder::MovieEncoder(MovieFormat format, int width, int height, const MovieSettings& settings,
                           std::vector<Rgb> laterColours, std::string path, Priority priority)
    : frames_(movieFrameCount(settings)), path_(std::move(path)) {
    // The thread starts in the body, after frames_ and path_ are set, because run reads both.
    thread_ = std::thread(&MovieEncoder::run, this, format, width, height, settings, std::move(laterColours), priority);
}

MovieEncoder::~MovieEncoder() {
    cancel();
    thread_.join();
}

bool MovieEncoder::hasRoom() const {
    const std::lock_guard lock(mutex_);
    // Once the encoding has ended there is always room: add then returns at once and drops the
    // frame instead of blocking for ever.
    return waiting_.size() < Backlog || outcome_.state != MovieOutcome::State::Working;
}

void MovieEncoder::add(std::vector<uint8_t> rgba) {
    std::unique_lock lock(mutex_);
    // This wait ends on room in the queue or on an end. After an end the frame is not queued,
    // since no one would take it.
    changed_.wait(lock, [&] { return waiting_.size() < Backlog || outcome_.state != MovieOutcome::State::Working; });
    if (outcome_.state != MovieOutcome::State::Working) return;
    waiting_.push_back(std::move(rgba));
    changed_.notify_all();
}

int MovieEncoder::framesEncoded() const {
    const std::lock_guard lock(mutex_);
    return encoded_;
}

std::vector<uint8_t> MovieEncoder::spareFrame() {
    const std::lock_guard lock(mutex_);
    if (spare_.empty()) return {};
    std::vector<uint8_t> frame = std::move(spare_.back());
    spare_.pop_back();
    return frame;
}

bool MovieEncoder::finished() const {
    const std::lock_guard lock(mutex_);
    return outcome_.state != MovieOutcome::State::Working;
}

bool MovieEncoder::awaitFinish(std::chrono::milliseconds longest) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, longest, [&] { return outcome_.state != MovieOutcome::State::Working; });
}

void MovieEncoder::cancel() {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    // Dropping the queued frames frees their memory, and cancelled_ wakes the worker out of its
    // wait so that it breaks its loop.
    waiting_.clear();
    // Ended at once, unless the file is being put in place: then it is written, and says so.
    if (!writing_ && outcome_.state == MovieOutcome::State::Working) outcome_.state = MovieOutcome::State::Cancelled;
    changed_.notify_all();
}

void MovieEncoder::fail(std::string problem) {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
    waiting_.clear();
    if (outcome_.state == MovieOutcome::State::Working)
        outcome_ = outcomeOf(MovieOutcome::State::Failed, std::move(problem));
    changed_.notify_all();
}

MovieOutcome MovieEncoder::takeOutcome() {
    const std::lock_guard lock(mutex_);
    // The caller gets a copy, and the stored bytes are cleared, so a later call still sees the
    // state and path but no bytes.
    MovieOutcome outcome = outcome_;
    outcome_.bytes.clear();
    return outcome;
}

void MovieEncoder::end(MovieOutcome outcome) {
    const std::lock_guard lock(mutex_);
    waiting_.clear();
    // An earlier cancel or fail is kept over the worker's own result.
    if (outcome_.state == MovieOutcome::State::Working) outcome_ = std::move(outcome);
    changed_.notify_all();
}

bool MovieEncoder::stopped() const {
    const std::lock_guard lock(mutex_);
    return cancelled_;
}

bool MovieEncoder::startWriting() {
    const std::lock_guard lock(mutex_);
    // This takes the same lock as cancel, so either cancel comes first and this returns false, or
    // this comes first and cancel leaves the state Working for the write to finish.
    writing_ = !cancelled_;
    return writing_;
}

void MovieEncoder::run(MovieFormat format, int width, int height, MovieSettings settings,
                       std::vector<Rgb> laterColours, Priority priority) {
    // Below the thread that draws: the editor's frames, and the renderer's threads drawing them, come
    // first; the encoding takes what time they leave.
    if (priority == Priority::Background) {
        const auto thread = static_cast<id_t>(gettid());
        // Niceness rises by 10, capped at 19: 0 becomes 10, 15 becomes 19. Passing a thread id to
        // PRIO_PROCESS changes only this thread on Linux.
        setpriority(PRIO_PROCESS, thread, std::min(getpriority(PRIO_PROCESS, thread) + LowerPriority, 19));
    }
    std::optional<GifMovie> gif;
    std::optional<WebpMovie> webp;
    if (format == MovieFormat::Gif)
        gif.emplace(width, height, gifDelays(settings), laterColours);
    else
        webp.emplace(width, height, movieTimestamps(settings));
    const std::size_t frameBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    for (int k = 0; k < frames_; ++k) {
        std::vector<uint8_t> frame;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return cancelled_ || !waiting_.empty(); });
            if (cancelled_) break;
            frame = std::move(waiting_.front());
            waiting_.pop_front();
            // This wakes an add that was waiting for room.
            changed_.notify_all();
        }
        // The size is checked first because the movies read width x height x 4 bytes from the
        // pointer. Any failure ends the whole picture.
        if (frame.size() != frameBytes || !(gif ? gif->add(frame.data()) : webp->add(frame.data())))
            return end(outcomeOf(MovieOutcome::State::Failed, "its frames could not be encoded"));
        const std::lock_guard lock(mutex_);
        ++encoded_;
        // As many as the frames that can be under way beside the one encoded: waiting, and being drawn.
        if (spare_.size() < Backlog + 1) spare_.push_back(std::move(frame));
        changed_.notify_all();
    }
    // This catches a cancel that broke the loop and also one that came after the last frame,
    // before finishing.
    if (stopped()) return end(outcomeOf(MovieOutcome::State::Cancelled));
    std::string bytes = gif ? gif->finish() : webp->finish();
    if (bytes.empty()) return end(outcomeOf(MovieOutcome::State::Failed, "it could not be encoded"));
    MovieOutcome done = outcomeOf(MovieOutcome::State::Done);
    if (path_.empty()) {
        done.bytes = std::move(bytes);
        return end(std::move(done));
    }
    // The last moment to call it off: once the file is being put in place, it is written.
    if (!startWriting()) return end(outcomeOf(MovieOutcome::State::Cancelled));
    if (std::string problem; !replaceFile(path_, bytes, &problem))
        return end(outcomeOf(MovieOutcome::State::Failed, problem.empty() ? "it could not be written" : problem));
    done.path = path_;
    end(std::move(done));
}
