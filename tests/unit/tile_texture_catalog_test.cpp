/*
 * Checks the table of picture files the catalog loads and how lookups by kind and variant behave.
 * The lookups run on a catalog filled by hand the way loading fills it. Texture ids there are
 * derived from the key, so the returned id shows which entry a lookup landed on. hasTexture is
 * expected to need the exact key. getTexture is expected to fall back to variant one of the same
 * kind and then to an all-zero texture.
 */
#include "world/tile_texture_catalog.h"

#include <gtest/gtest.h>

#include <string>

#include "world/world.h"

namespace {
constexpr TileType Path = TileType::Path;
constexpr TileType Road = TileType::Road;
constexpr TileType Track = TileType::Track;
constexpr TileType TrackCorner = TileType::TrackCorner;

// Texture2D{} has every field zero, so this check recognises both a stored empty texture and the
// final fallback.
bool isAllZero(const Texture2D& t) {
    return t.id == 0 && t.width == 0 && t.height == 0 && t.mipmaps == 0 && t.format == 0;
}

TEST(TileTextureCatalog, LoadsTheEightPicturesUnderTheirKeys) {
    struct Row {
        int32_t key;
        std::string path;
    };
    const Row expected[] = {
        {16, "sidewalk.png"},
        {33, "road2x2Horizontal.png"},
        {34, "road2x2TurnRightDown.png"},
        {35, "road2x2TDown.png"},
        {36, "road2x2Cross.png"},
        {37, "road2x2EndDown.png"},
        {49, "railHorizontal.png"},
        {66, "railTurnRightDown.png"},
    };
    // The table is compared entry by entry in order, so reordering files fails here even when the
    // contents are the same.
    ASSERT_EQ(tilePictureFiles.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(tilePictureFiles[i].key, expected[i].key);
        EXPECT_EQ(tilePictureFiles[i].path, expected[i].path);
    }
    EXPECT_EQ(tilePictureKey(TileType::Empty, 0), 0);
    // The expected keys fit the kind's value times 16 plus the variant: Road variant 1 is 2 * 16 +
    // 1 = 33, and kind 7 variant 3 is 7 * 16 + 3 = 115.
    EXPECT_EQ(tilePictureKey(static_cast<TileType>(7), 3), 115);
}

// A catalog filled the way load fills it, with made-up texture ids; key 34 stands for a picture
// that could not be read (raylib's empty texture).
TileTextureCatalog fakeCatalog() {
    TileTextureCatalog catalog;
    for (const TilePictureFile& file : tilePictureFiles)
        catalog.textures[file.key] = Texture2D{static_cast<unsigned>(1000 + file.key), 8, 8, 1, 7};
    catalog.textures[34] = Texture2D{};
    return catalog;
}

TEST(TileTextureCatalog, HasTextureWantsTheExactKey) {
    const TileTextureCatalog catalog = fakeCatalog();
    struct Case {
        TileType type;
        int variant;
        bool expected;
    };
    const Case cases[] = {
        {Path, 0, true},        {Path, 1, false},       {Road, 0, false},         {Road, 1, true},
        {Road, 2, true},  // present though empty
        {Road, 5, true},        {Road, 6, false},       {Track, 1, true},         {Track, 0, false},
        {TrackCorner, 2, true}, {TrackCorner, 1, false}, {TileType::Empty, 0, false}, {static_cast<TileType>(7), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " variant " << c.variant);
        // Road variant 2 counts as present even though its stored texture is empty, because
        // presence is about the key, not the contents.
        EXPECT_EQ(catalog.hasTexture(c.type, c.variant), c.expected);
    }
    // A default catalog holds no textures, so even a kind that has a picture file reports none.
    EXPECT_FALSE(TileTextureCatalog{}.hasTexture(Path, 0));
}

TEST(TileTextureCatalog, GetTextureFallsBackToVariantOneThenToAnAllZeroTexture) {
    const TileTextureCatalog catalog = fakeCatalog();
    struct Case {
        TileType type;
        int variant;
        unsigned expectedId;  // 0: the all-zero texture
    };
    const Case cases[] = {
        {Path, 0, 1016},
        {Road, 4, 1036},
        {Road, 0, 1033},         // missing: Straight
        {Road, 9, 1033},
        {Track, 9, 1049},        // missing: the track picture
        {Track, 1, 1049},
        {TrackCorner, 2, 1066},
        {TrackCorner, 0, 0},     // neither 64 nor 65
        {Path, 1, 0},            // 17 is absent too
        {TileType::Empty, 0, 0},
        {static_cast<TileType>(7), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " variant " << c.variant);
        // An expected id of 0 stands for the all-zero texture. Every real fake id is 1016 or more,
        // so the two can never be confused.
        const Texture2D texture = catalog.getTexture(c.type, c.variant);
        if (c.expectedId == 0)
            EXPECT_TRUE(isAllZero(texture));
        else
            EXPECT_EQ(texture.id, c.expectedId);
    }
    // A stored empty texture is returned as it is; the fallback is only for absent keys.
    EXPECT_TRUE(isAllZero(catalog.getTexture(Road, 2)));
    // With nothing stored, both the asked key and its variant-one fallback are absent, which
    // leaves the all-zero texture.
    EXPECT_TRUE(isAllZero(TileTextureCatalog{}.getTexture(Road, 1)));
    // A catalog built by hand, like fakeCatalog's, starts with loaded false.
    EXPECT_FALSE(TileTextureCatalog{}.loaded);
}

}  // namespace
