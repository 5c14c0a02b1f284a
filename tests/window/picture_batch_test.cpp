/*
 * Checks that a PictureBatch loaded with every tile and building picture draws exactly what
 * raylib's DrawTexturePro draws. Both catalogs load from the source tree, and their textures go to
 * the batch. The same 400 seeded random quads are rendered once directly and once between
 * batch.begin() and batch.end(), and the two frames must match pixel for pixel. The batch must
 * then refuse a texture it was not loaded with and notice a shorter picture list.
 */
#include "view/picture_batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "app/shell/picture_files.h"
#include "buildings/building_texture_catalog.h"
#include "window_fixture.h"
#include "world/tile_texture_catalog.h"

namespace {
// One draw, shared by both renderings: picture indexes into pictures, and the rest are the
// DrawTexturePro arguments.
struct Quad {
    std::size_t picture;
    Rectangle destination;
    Vector2 origin;
    float rotation;
};

// Compares red, green and blue only, four bytes per pixel, so both images must be 8-bit RGBA of
// a's size.
int differingPixels(const Image& a, const Image& b) {
    const auto* p = static_cast<const unsigned char*>(a.data);
    const auto* q = static_cast<const unsigned char*>(b.data);
    int differing = 0;
    for (int i = 0; i < a.width * a.height; ++i, p += 4, q += 4) differing += p[0] != q[0] || p[1] != q[1] || p[2] != q[2];
    return differing;
}

// Every picture of both catalogs, drawn through a batch at sizes, places and turns where point
// sampling lands on texel edges, must come out as raylib's own DrawTexturePro draws it.
TEST(PictureBatch, DrawsEveryPictureAsDrawTextureProDoes) {
    const std::filesystem::path previous = std::filesystem::current_path();
    // The catalogs read their files by relative paths, so the working directory stays here until
    // restored at the end.
    std::filesystem::current_path(BRINDLEWICK_SOURCE_DIR);
    TileTextureCatalog tiles;
    BuildingTextureCatalog buildings;
    tiles.load(readPictureFile);
    buildings.load(readPictureFile);
    std::vector<Texture2D> pictures;
    for (const TilePictureFile& file : tilePictureFiles) pictures.push_back(textureOrEmpty(tiles.textures, file.key));
    for (const auto& [key, texture] : buildings.textures) pictures.push_back(texture);

    PictureBatch batch;
    batch.load(pictures);
    ASSERT_TRUE(batch.available());
    EXPECT_TRUE(batch.holdsExactly(pictures));

    std::mt19937 random(5);
    // Zooms of the editor's wheel steps, where many pixel centres fall on texel edges, and others.
    const float zooms[] = {1.0f, 1.1f, 1.5000001f, 1.7f, 2.1f, 2.9999993f, 3.0f, 1.2345f};
    std::vector<Quad> quads;
    for (int i = 0; i < 400; ++i) {
        // For example, zoom index 2 with a multiplier of 2 gives 16 × 1.5000001 × 2 ≈ 48 pixels.
        const float size = 16.0f * zooms[random() % 8] * static_cast<float>(1 + random() % 3);
        const float x = std::uniform_real_distribution<float>(-20.0f, TestWindowWidth)(random);
        const float y = std::uniform_real_distribution<float>(-20.0f, TestWindowHeight)(random);
        const float half = size / 2.0f;
        // The destination's corner is shifted by half and the origin is the centre, so the quad
        // turns about its own centre in quarter turns.
        quads.push_back({random() % pictures.size(), {x + half, y + half, size, size}, {half, half},
                         90.0f * static_cast<float>(random() % 4)});
    }
    const auto sourceOf = [&](const Quad& quad) {
        const Texture2D& picture = pictures[quad.picture];
        return Rectangle{0.0f, 0.0f, static_cast<float>(picture.width), static_cast<float>(picture.height)};
    };
    Image direct = renderFrame([&] {
        for (const Quad& quad : quads)
            DrawTexturePro(pictures[quad.picture], sourceOf(quad), quad.destination, quad.origin, quad.rotation, WHITE);
    });
    bool allDrawn = true;
    Image batched = renderFrame([&] {
        batch.begin();
        for (const Quad& quad : quads)
            allDrawn &= batch.draw(pictures[quad.picture], {sourceOf(quad), quad.destination, quad.origin, quad.rotation});
        batch.end();
    });
    EXPECT_TRUE(allDrawn);
    EXPECT_EQ(differingPixels(direct, batched), 0);
    UnloadImage(direct);
    UnloadImage(batched);

    // A texture it was not made from is refused, and a new set of pictures is noticed.
    EXPECT_FALSE(batch.draw(Texture2D{}, PictureQuad{{0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0}, 0.0f}));
    // The list now differs from the one the batch was loaded with.
    pictures.pop_back();
    EXPECT_FALSE(batch.holdsExactly(pictures));

    batch.unload();
    tiles.unload();
    buildings.unload();
    std::filesystem::current_path(previous);
}
}  // namespace
