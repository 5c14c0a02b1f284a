#include "movie/gif_movie.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {
// The palette keeps one index past its colours for the pixels that stay as they were.
constexpr std::size_t MostColours = 255;

bool samePixel(const uint8_t* a, const uint8_t* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }
}  // namespace

PixelBox changedBox(const uint8_t* before, const uint8_t* after, int width, int height) {
    PixelBox box{width, height, 0, 0};
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* const a = before + static_cast<std::size_t>(y) * rowBytes;
        const uint8_t* const b = after + static_cast<std::size_t>(y) * rowBytes;
        // Most rows of most frames are the same to the byte.
        if (std::memcmp(a, b, rowBytes) == 0) continue;
        int left = 0, right = width;
        while (left < width && samePixel(a + left * 4, b + left * 4)) ++left;
        if (left == width) continue;  // only alpha differs
        while (samePixel(a + (right - 1) * 4, b + (right - 1) * 4)) --right;
        box = {std::min(box.left, left), std::min(box.top, y), std::max(box.right, right), y + 1};
    }
    return box.isEmpty() ? PixelBox{} : box;
}

GifMovie::GifMovie(int width, int height, std::vector<int> delays, const std::vector<Rgb>& laterColours)
    : width_(width), height_(height), delays_(std::move(delays)), laterColours_(laterColours) {}

bool GifMovie::add(const uint8_t* rgba) {
    if (added_ >= static_cast<int>(delays_.size()) || width_ <= 0 || height_ <= 0) return false;
    const bool added =
        added_ == 0 ? addFirst(rgba) : addLater(rgba, changedBox(previous_.data(), rgba, width_, height_));
    previous_.assign(rgba, rgba + static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
    ++added_;
    return added;
}

bool GifMovie::addFirst(const uint8_t* rgba) {
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    std::vector<ColourCount> colours = countColours(rgba, pixels);
    exact_ = colours.size() <= MostColours;
    std::vector<Rgb> palette;
    if (exact_) {
        // Every colour of the first frame, and as many of the later ones as there is room for: a later
        // frame showing others takes a palette of its own.
        for (const ColourCount& colour : colours) palette.push_back(colour.colour);
        for (const Rgb colour : laterColours_)
            if (palette.size() < MostColours && !std::binary_search(palette.begin(), palette.end(), colour))
                palette.insert(std::lower_bound(palette.begin(), palette.end(), colour), colour);
    } else {
        // The later colours weigh as much as the whole frame: each keeps an entry of its own.
        for (const Rgb colour : laterColours_) {
            const auto at = std::lower_bound(colours.begin(), colours.end(), colour,
                                             [](const ColourCount& a, Rgb b) { return a.colour < b; });
            if (at != colours.end() && at->colour == colour)
                at->count += pixels;
            else
                colours.insert(at, ColourCount{colour, pixels});
        }
        palette = choosePalette(std::move(colours), MostColours);
    }
    palette_.emplace(std::move(palette));
    writer_ = std::make_unique<GifWriter>(width_, height_, palette_->palette());
    indices_.resize(pixels);
    for (std::size_t i = 0; i < pixels; ++i) indices_[i] = palette_->indexOf(rgbOf(rgba + i * 4));
    return writer_->addFrame({0, 0, width_, height_}, indices_, delays_[0], -1);
}

bool GifMovie::addLater(const uint8_t* rgba, const PixelBox& box) {
    const int delay = delays_[static_cast<std::size_t>(added_)];
    if (box.isEmpty()) {
        // Nothing changed: one pixel that stays as it was carries the frame's delay.
        indices_.assign(1, static_cast<uint8_t>(palette_->palette().size()));
        return writer_->addFrame({0, 0, 1, 1}, indices_, delay, indices_[0]);
    }
    const std::size_t boxWidth = static_cast<std::size_t>(box.right - box.left);
    const auto forEachPixel = [&](auto visit) {
        for (int y = box.top; y < box.bottom; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
            for (int x = box.left; x < box.right; ++x) {
                const std::size_t at = (row + static_cast<std::size_t>(x)) * 4;
                visit(rgba + at, samePixel(rgba + at, previous_.data() + at));
            }
        }
    };
    // An exact palette stays exact: colours it lacks get a palette of their own for this frame, when the
    // colours that changed fit one.
    std::vector<Rgb> own;
    if (exact_) {
        bool lacking = false;
        forEachPixel([&](const uint8_t* pixel, bool same) {
            lacking = lacking || (!same && !palette_->holds(rgbOf(pixel)));
        });
        if (lacking) {
            std::unordered_map<Rgb, uint8_t> seen;
            forEachPixel([&](const uint8_t* pixel, bool same) {
                if (!same && seen.size() <= MostColours) seen.emplace(rgbOf(pixel), 0);
            });
            if (seen.size() <= MostColours) {
                for (const auto& entry : seen) own.push_back(entry.first);
                std::sort(own.begin(), own.end());
            }
        }
    }
    std::optional<PaletteIndex> ownIndex;
    if (!own.empty()) ownIndex.emplace(own);
    PaletteIndex& index = ownIndex ? *ownIndex : *palette_;
    const auto transparent = static_cast<uint8_t>(index.palette().size());
    indices_.resize(boxWidth * static_cast<std::size_t>(box.bottom - box.top));
    std::size_t next = 0;
    forEachPixel([&](const uint8_t* pixel, bool same) {
        indices_[next++] = same ? transparent : index.indexOf(rgbOf(pixel));
    });
    return writer_->addFrame(box, indices_, delay, transparent, own);
}

std::string GifMovie::finish() {
    if (!writer_ || added_ != static_cast<int>(delays_.size())) return {};
    return writer_->finish();
}
