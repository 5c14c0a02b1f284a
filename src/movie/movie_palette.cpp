#include "movie/movie_palette.h"

#include <algorithm>
#include <array>
#include <limits>
#include <queue>

namespace {
// A colour that covers this share of the pixels, or more, is a flat area's: it keeps its own entry.
constexpr uint64_t FlatShare = 1000;

int channel(Rgb colour, int which) { return static_cast<int>((colour >> (8 * which)) & 0xFF); }

int64_t squaredDistance(Rgb a, Rgb b) {
    int64_t sum = 0;
    for (int which = 0; which < 3; ++which) {
        const int64_t d = channel(a, which) - channel(b, which);
        sum += d * d;
    }
    return sum;
}

// A run of the colours (in one vector, shared by every box) and how much the pixels of its colours
// stray from their mean: the box with the most is cut next.
struct ColourBox {
    std::size_t begin = 0;
    std::size_t end = 0;
    double spread = 0.0;
    int widest = 0;  // the channel along which the pixels' colours vary most

    bool operator<(const ColourBox& other) const { return spread < other.spread; }
};

ColourBox measure(const std::vector<ColourCount>& colours, std::size_t begin, std::size_t end) {
    ColourBox box{begin, end};
    if (end - begin < 2) return box;
    std::array<double, 3> sum{}, squares{};
    double weight = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        const double count = static_cast<double>(colours[i].count);
        weight += count;
        for (int which = 0; which < 3; ++which) {
            const double value = channel(colours[i].colour, which);
            sum[static_cast<std::size_t>(which)] += count * value;
            squares[static_cast<std::size_t>(which)] += count * value * value;
        }
    }
    double most = -1.0;
    for (int which = 0; which < 3; ++which) {
        const auto w = static_cast<std::size_t>(which);
        const double variation = squares[w] - sum[w] * sum[w] / weight;
        box.spread += variation;
        if (variation > most) {
            most = variation;
            box.widest = which;
        }
    }
    // Colours apart but with rounding leaving no spread still have to be cut.
    box.spread = std::max(box.spread, std::numeric_limits<double>::min());
    return box;
}

// Cuts the box in two along its widest channel, where half its pixels lie on either side, each side
// keeping at least one colour.
std::pair<std::size_t, std::size_t> cut(std::vector<ColourCount>& colours, const ColourBox& box) {
    const auto first = colours.begin() + static_cast<std::ptrdiff_t>(box.begin);
    const auto last = colours.begin() + static_cast<std::ptrdiff_t>(box.end);
    std::sort(first, last, [&](const ColourCount& a, const ColourCount& b) {
        const int ca = channel(a.colour, box.widest), cb = channel(b.colour, box.widest);
        return ca != cb ? ca < cb : a.colour < b.colour;
    });
    uint64_t total = 0;
    for (auto i = first; i != last; ++i) total += i->count;
    uint64_t below = 0;
    std::size_t middle = box.begin + 1;
    for (std::size_t i = box.begin; i + 1 < box.end; ++i) {
        below += colours[i].count;
        middle = i + 1;
        if (2 * below >= total) break;
    }
    return {middle, box.end};
}
// The colours in as many boxes as given, cut again and again at the median of the box whose pixels
// stray most from their mean, each box shown by its commonest colour.
std::vector<Rgb> medianCut(std::vector<ColourCount>& colours, std::size_t boxes) {
    std::vector<Rgb> palette;
    if (colours.empty() || boxes == 0) return palette;
    std::priority_queue<ColourBox> toCut;
    std::vector<ColourBox> done;
    toCut.push(measure(colours, 0, colours.size()));
    while (!toCut.empty() && toCut.size() + done.size() < boxes) {
        const ColourBox box = toCut.top();
        toCut.pop();
        if (box.end - box.begin < 2) {
            done.push_back(box);
            continue;
        }
        const auto [middle, end] = cut(colours, box);
        for (const ColourBox part : {measure(colours, box.begin, middle), measure(colours, middle, end)}) {
            if (part.end - part.begin < 2)
                done.push_back(part);
            else
                toCut.push(part);
        }
    }
    for (; !toCut.empty(); toCut.pop()) done.push_back(toCut.top());
    // The first of equals, by value.
    const auto lessCommon = [](const ColourCount& a, const ColourCount& b) {
        return a.count != b.count ? a.count < b.count : a.colour > b.colour;
    };
    for (const ColourBox& box : done)
        palette.push_back(std::max_element(colours.begin() + static_cast<std::ptrdiff_t>(box.begin),
                                           colours.begin() + static_cast<std::ptrdiff_t>(box.end), lessCommon)
                              ->colour);
    return palette;
}
}  // namespace

std::vector<ColourCount> countColours(const uint8_t* rgba, std::size_t pixels) {
    std::unordered_map<Rgb, uint64_t> counts;
    Rgb last = 0;
    uint64_t* lastCount = nullptr;
    for (std::size_t i = 0; i < pixels; ++i) {
        const Rgb colour = rgbOf(rgba + i * 4);
        // Runs of one colour are the rule in these pictures.
        if (lastCount == nullptr || colour != last) {
            lastCount = &counts[colour];
            last = colour;
        }
        ++*lastCount;
    }
    std::vector<ColourCount> colours;
    colours.reserve(counts.size());
    for (const auto& [colour, count] : counts) colours.push_back({colour, count});
    std::sort(colours.begin(), colours.end(),
              [](const ColourCount& a, const ColourCount& b) { return a.colour < b.colour; });
    return colours;
}

std::vector<Rgb> choosePalette(std::vector<ColourCount> colours, std::size_t most) {
    std::vector<Rgb> palette;
    if (colours.size() <= most) {
        for (const ColourCount& colour : colours) palette.push_back(colour.colour);
        std::sort(palette.begin(), palette.end());
        return palette;
    }
    // Flat areas first: each colour that covers a thousandth of the pixels keeps an entry of its own,
    // up to half the palette, the commonest first.
    uint64_t total = 0;
    for (const ColourCount& colour : colours) total += colour.count;
    std::sort(colours.begin(), colours.end(), [](const ColourCount& a, const ColourCount& b) {
        return a.count != b.count ? a.count > b.count : a.colour < b.colour;
    });
    std::size_t flat = 0;
    while (flat < colours.size() && flat < most / 2 && colours[flat].count * FlatShare >= total)
        palette.push_back(colours[flat++].colour);
    colours.erase(colours.begin(), colours.begin() + static_cast<std::ptrdiff_t>(flat));
    for (const Rgb colour : medianCut(colours, most - flat)) palette.push_back(colour);
    std::sort(palette.begin(), palette.end());
    return palette;
}

PaletteIndex::PaletteIndex(std::vector<Rgb> palette) : palette_(std::move(palette)) {
    for (std::size_t i = 0; i < palette_.size() && i < 256; ++i) exact_.emplace(palette_[i], static_cast<uint8_t>(i));
}

uint8_t PaletteIndex::indexOf(Rgb colour) {
    if (const auto found = exact_.find(colour); found != exact_.end()) return found->second;
    if (const auto found = nearest_.find(colour); found != nearest_.end()) return found->second;
    uint8_t best = 0;
    int64_t bestDistance = std::numeric_limits<int64_t>::max();
    for (std::size_t i = 0; i < palette_.size() && i < 256; ++i)
        if (const int64_t distance = squaredDistance(colour, palette_[i]); distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<uint8_t>(i);
        }
    nearest_.emplace(colour, best);
    return best;
}
