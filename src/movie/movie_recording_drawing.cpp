#include "movie/movie_recording.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "rlgl.h"
#include "scene/scene_depth.h"
#include "scene/scene_drawing.h"
#include "simulation/mover_drawing.h"
#include "simulation/mover_picture.h"
#include "view/view.h"

namespace {
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The colours of the movers' pictures, which later frames show and the first may not (nobody is out
// walking yet): the GIF's palette keeps them.
std::vector<Rgb> moverColours(const MoverPictures& movers) {
    if (movers.atlas.id == 0) return {};
    Image atlas = LoadImageFromTexture(movers.atlas);
    ImageFormat(&atlas, PIXELFORMAT_UNCOMPRESSED_R8G8B8A8);
    std::set<Rgb> colours;
    const auto* const pixels = static_cast<const uint8_t*>(atlas.data);
    for (std::size_t i = 0; pixels != nullptr && i < static_cast<std::size_t>(atlas.width) * atlas.height; ++i)
        if (pixels[i * 4 + 3] == 255) colours.insert(rgbOf(pixels + i * 4));
    UnloadImage(atlas);
    return {colours.begin(), colours.end()};
}

// A first strip's share of the frame, before any strip was timed.
constexpr int FirstStripShare = 16;
// Strips are never thinner than this, however little the budget: each costs something whatever its size.
constexpr int ThinnestStrip = 4;
}  // namespace

MovieRecording::MovieRecording(const World& town, const Simulation& play, const MoviePictures& pictures,
                               bool showPathNetwork, const MovieSettings& settings, MovieFormat format,
                               std::string path, MovieEncoder::Priority priority)
    : town_(town),
      play_(play),
      pictures_(pictures),
      showPathNetwork_(showPathNetwork),
      step_(movieStepSeconds(settings)),
      frames_(movieFrameCount(settings)),
      width_(pictures.background.width),
      height_(pictures.background.height),
      encoder_(format, pictures.background.width, pictures.background.height, settings, moverColours(pictures.movers),
               std::move(path), priority) {
    cache_.load(width_, height_);
    // Sampled and rounded as the window is, as the town's picture is drawn (drawTownPicture), and with
    // depths, as the cache's picture, for the movers to go behind what stands in front of them.
    target_ = loadRenderTextureWithDepth(width_, height_);
    if (target_.id == 0) target_ = LoadRenderTexture(width_, height_);
    if (target_.id != 0) flipLikeTheWindow(target_);
    if (target_.id == 0 || !IsTextureValid(pictures.background)) encoder_.fail("no picture could be drawn");
}

MovieRecording::~MovieRecording() {
    encoder_.cancel();
    cache_.unload();
    if (target_.id != 0) UnloadRenderTexture(target_);
}

float MovieRecording::progress() const {
    if (encoder_.finished()) return 1.0f;
    return static_cast<float>(encoder_.framesEncoded()) / static_cast<float>(frames_);
}

void MovieRecording::cancel() {
    cancelled_ = true;
    encoder_.cancel();
}

void MovieRecording::advance(double budgetSeconds) {
    const Clock::time_point start = Clock::now();
    const bool unlimited = budgetSeconds == Unlimited;
    while (!cancelled_ && framesDrawn_ < frames_ && !encoder_.finished()) {
        if (rowsDrawn_ == 0) {
            if (!unlimited && !encoder_.hasRoom()) return;
            // Frame 0 is the play as it is; each later one a step further.
            play_.step(town_, framesDrawn_ == 0 ? 0.0f : step_);
            if (frame_.empty()) frame_ = encoder_.spareFrame();
            frame_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
            // The picture of the town, drawn whole for the first frame, stays as it is after it: the
            // town copied never changes, and the strips draw the movers themselves (presentWithin), so
            // the cache is not asked again. Not a strip's time: it would make the next strips thin.
            if (cache_.available() && framesDrawn_ == 0) cache_.update(scene());
        }
        const int rows = unlimited ? height_ - rowsDrawn_ : stripRows(budgetSeconds - secondsSince(start));
        const Clock::time_point stripStart = Clock::now();
        drawStrip(rowsDrawn_, rows);
        const double perRow = secondsSince(stripStart) / rows;
        // Smoothed: one strip slowed by other work on the machine does not halve the next.
        secondsPerRow_ = secondsPerRow_ == 0.0 ? perRow : 0.7 * secondsPerRow_ + 0.3 * perRow;
        rowsDrawn_ += rows;
        if (rowsDrawn_ == height_) {
            rowsDrawn_ = 0;
            ++framesDrawn_;
            encoder_.add(std::move(frame_));
            frame_ = {};
            return;
        }
        if (secondsSince(start) >= budgetSeconds) return;
    }
}

int MovieRecording::stripRows(double secondsLeft) const {
    const int left = height_ - rowsDrawn_;
    const int rows = secondsPerRow_ > 0.0 ? static_cast<int>(secondsLeft / secondsPerRow_) : height_ / FirstStripShare;
    return std::clamp(rows, std::min(ThinnestStrip, left), left);
}

SceneSource MovieRecording::scene() const {
    return {town_, view_, pictures_.background, pictures_.tiles, pictures_.buildings, showPathNetwork_,
            &play_.movers(), &pictures_.movers};
}

void MovieRecording::drawStrip(int top, int rows) {
    // The strip alone: clipping decides only which pixels are coloured, never their colour. Only the
    // movers that reach into it, in their order, so that a thin strip costs little: the others colour
    // none of its pixels.
    const PixelBox strip{0, top, width_, top + rows};
    stripMovers_.clear();
    for (const Mover& mover : play_.movers())
        if (moverPixels(mover, view_).overlaps(strip)) stripMovers_.push_back(mover);
    SceneSource withinStrip = scene();
    withinStrip.movers = &stripMovers_;
    if (cache_.available()) {
        cache_.presentWithin(withinStrip, strip, target_);
    } else {
        BeginTextureMode(target_);
        BeginScissorMode(strip.left, strip.top, strip.right - strip.left, strip.bottom - strip.top);
        drawScene(withinStrip);
        EndScissorMode();
        EndTextureMode();
    }
    // Read back as the window's buffer is, bottom row first.
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    strip_.resize(rowBytes * static_cast<std::size_t>(rows));
    rlEnableFramebuffer(target_.id);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, height_ - top - rows, width_, rows, GL_RGBA, GL_UNSIGNED_BYTE, strip_.data());
    rlDisableFramebuffer();
    for (int i = 0; i < rows; ++i)
        std::memcpy(frame_.data() + static_cast<std::size_t>(top + i) * rowBytes,
                    strip_.data() + static_cast<std::size_t>(rows - 1 - i) * rowBytes, rowBytes);
}

std::string recordMovie(const World& town, const MoviePictures& pictures, bool showPathNetwork,
                        const MovieSettings& settings, MovieFormat format, const std::function<bool()>& stop) {
    // Nothing else is drawn: the encoding goes as fast as the drawing.
    MovieRecording recording(town, Simulation(settings.seed), pictures, showPathNetwork, settings, format, {},
                             MovieEncoder::Priority::Full);
    while (!recording.finished()) {
        if (stop()) {
            recording.cancel();
            return {};
        }
        if (recording.framesDrawn() < recording.frames())
            recording.advance(MovieRecording::Unlimited);
        else
            recording.awaitFinish(std::chrono::milliseconds(50));
    }
    MovieOutcome outcome = recording.takeOutcome();
    return outcome.state == MovieOutcome::State::Done ? std::move(outcome.bytes) : std::string();
}
