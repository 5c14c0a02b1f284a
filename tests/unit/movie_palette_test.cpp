// The colours of a moving picture's frames and the GIF palette that shows them.
#include "movie/movie_palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {
constexpr Rgb rgb(int r, int g, int b) {
    // Red fills the low byte, green the next and blue the third, so rgb(1, 2, 3) is 0x030201.
    return static_cast<Rgb>(r) | static_cast<Rgb>(g) << 8 | static_cast<Rgb>(b) << 16;
}

std::vector<uint8_t> pixelsOf(const std::vector<Rgb>& colours) {
    std::vector<uint8_t> pixels;
    // Every pixel's alpha is 7, and the counts below ignore it.
    for (const Rgb colour : colours) pixels.insert(pixels.end(), {redOf(colour), greenOf(colour), blueOf(colour), 7});
    return pixels;
}

TEST(MoviePalette, CountsEachColourAlphaAside) {
    const std::vector<uint8_t> pixels = pixelsOf({rgb(9, 0, 0), rgb(1, 2, 3), rgb(9, 0, 0), rgb(9, 0, 0), rgb(1, 2, 3)});
    // Five pixels hold three of one colour and two of the other; a pixel count of zero gives an
    // empty list.
    EXPECT_EQ(countColours(pixels.data(), 5), (std::vector<ColourCount>{{rgb(9, 0, 0), 3}, {rgb(1, 2, 3), 2}}));
    EXPECT_TRUE(countColours(pixels.data(), 0).empty());
}

TEST(MoviePalette, ColoursThatFitAreKeptExactly) {
    std::vector<ColourCount> colours;
    // Red equals i, so all 255 colours differ and exactly fill a palette of 255, with counts of 1
    // to 3.
    for (int i = 0; i < 255; ++i) colours.push_back({rgb(i, 255 - i, i / 2), static_cast<uint64_t>(1 + i % 3)});
    const std::vector<Rgb> palette = choosePalette(colours, 255);
    ASSERT_EQ(palette.size(), 255u);
    // binary_search only works because the palette is sorted, as the next check confirms.
    for (const ColourCount& colour : colours) EXPECT_TRUE(std::binary_search(palette.begin(), palette.end(), colour.colour));
    EXPECT_TRUE(std::is_sorted(palette.begin(), palette.end()));
    EXPECT_TRUE(choosePalette({}, 255).empty());
}

// A picture of more colours than fit: flat areas of a few colours, and the soft edges between them
// (a shade between each pair of flat colours), as antialiased pixel art has.
TEST(MoviePalette, TooManyColoursAreCutDownKeepingTheFlatOnesExact) {
    std::vector<ColourCount> colours;
    std::vector<Rgb> flat;
    // Forty flat colours are each counted 5000 times, far more than any shade's count of 1 to 4.
    for (int i = 0; i < 40; ++i) flat.push_back(rgb(i * 6, 200 - i * 5, (i * 37) % 256));
    for (const Rgb colour : flat) colours.push_back({colour, 5000});
    // 39 edges of 15 shades make 585 shades; with the 40 flats that is 625 entries before
    // duplicates are merged.
    for (std::size_t i = 0; i + 1 < flat.size(); ++i)
        for (int step = 1; step < 16; ++step) {
            // This is an integer mix of a and b: step 1 is 15/16 of a plus 1/16 of b, so for a =
            // 16 and b = 32 it gives (240 + 32) / 16 = 17.
            const auto between = [&](uint8_t a, uint8_t b) { return (a * (16 - step) + b * step) / 16; };
            colours.push_back({rgb(between(redOf(flat[i]), redOf(flat[i + 1])), between(greenOf(flat[i]), greenOf(flat[i + 1])),
                                   between(blueOf(flat[i]), blueOf(flat[i + 1]))),
                               static_cast<uint64_t>(1 + step % 4)});
        }
    // Sorting by colour and removing equal neighbours merges shades that coincide with each other
    // or with a flat colour, keeping one entry for each, so choosePalette gets each colour once.
    std::sort(colours.begin(), colours.end(), [](const ColourCount& a, const ColourCount& b) { return a.colour < b.colour; });
    colours.erase(std::unique(colours.begin(), colours.end(),
                              [](const ColourCount& a, const ColourCount& b) { return a.colour == b.colour; }),
                  colours.end());
    // Over 500 distinct colours remain, well past the palette's 255 entries, so the palette must
    // be cut down.
    ASSERT_GT(colours.size(), 500u);

    const std::vector<Rgb> palette = choosePalette(colours, 255);
    EXPECT_EQ(palette.size(), 255u);
    EXPECT_EQ(std::set<Rgb>(palette.begin(), palette.end()).size(), palette.size());
    for (const Rgb colour : palette)
        EXPECT_TRUE(std::any_of(colours.begin(), colours.end(), [&](const ColourCount& c) { return c.colour == colour; }))
            << "every colour of the palette is one of the picture's";
    for (const Rgb colour : flat) EXPECT_TRUE(std::binary_search(palette.begin(), palette.end(), colour)) << colour;
    // And the shades come close: none is shown further than the next shade along its edge (the 16 shades
    // of an edge between two flat colours step by 255 / 16 at most).
    PaletteIndex index(palette);
    // PaletteIndex maps each colour to its nearest palette entry, and every channel of that entry
    // must be within 16 of the colour.
    for (const ColourCount& colour : colours) {
        const Rgb shown = palette[index.indexOf(colour.colour)];
        for (const auto channel : {redOf, greenOf, blueOf})
            EXPECT_LE(std::abs(channel(shown) - channel(colour.colour)), 16) << colour.colour << " shown as " << shown;
    }
}

TEST(MoviePalette, AColourTakesItsOwnEntryOrTheNearest) {
    // There are four entries; holds is true only for a colour equal to an entry, while indexOf
    // also answers for colours between them.
    PaletteIndex index({rgb(0, 0, 0), rgb(100, 0, 0), rgb(100, 100, 100), rgb(255, 255, 255)});
    struct Case {
        Rgb colour;
        int entry;
        bool held;
    };
    const Case cases[] = {
        {rgb(100, 0, 0), 1, true},        {rgb(255, 255, 255), 3, true},  {rgb(10, 0, 5), 0, false},
        {rgb(90, 10, 0), 1, false},       {rgb(120, 110, 90), 2, false},  {rgb(200, 220, 230), 3, false},
        {rgb(50, 0, 0), 0, false},  // halfway: the first of equals
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        EXPECT_EQ(index.indexOf(c.colour), c.entry);
        EXPECT_EQ(index.indexOf(c.colour), c.entry) << "the same a second time";
        EXPECT_EQ(index.holds(c.colour), c.held);
    }
}
}  // namespace
