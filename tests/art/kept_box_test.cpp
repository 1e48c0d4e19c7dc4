// The box of a picture worth keeping: what is not fully transparent, one transparent texel
// around it where there is room; and the size index of the generated set says exactly that.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "art/gen/kept_box.hpp"
#include "engine/assets/picture_index.hpp"
#include "engine/assets/png_loader.hpp"

namespace {

// A picture drawn as rows of text: '.' is fully transparent, anything else shows.
art::KeptBox boxOf(const std::vector<std::string>& rows) {
    return art::keptBoxOf(int(rows[0].size()), int(rows.size()),
                          [&](int x, int y) { return rows[std::size_t(y)][std::size_t(x)] == '.' ? 0 : 1; });
}

TEST(KeptBox, TheVisiblePartGrownByOneTexelWhereThePictureHasRoom) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        art::KeptBox box;
    } cases[] = {
        {"inside", {"......", "......", "..#...", "...#..", "......", "......"}, {1, 1, 4, 4}},
        {"at the edges", {"#.....", "......", ".....#"}, {0, 0, 6, 3}},
        {"touching the left and top", {"#.....", "......", "......"}, {0, 0, 2, 2}},
        {"faint counts", {"......", "....:.", "......"}, {3, 0, 3, 3}},
        {"nothing visible", {"....", "...."}, {0, 0, 0, 0}},
        {"opaque", {"####", "####"}, {0, 0, 4, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const art::KeptBox b = boxOf(c.rows);
        EXPECT_EQ(b.x, c.box.x);
        EXPECT_EQ(b.y, c.box.y);
        EXPECT_EQ(b.width, c.box.width);
        EXPECT_EQ(b.height, c.box.height);
    }
}

// Read back through the game's own decoder, not the generator's.
TEST(KeptBox, TheGeneratedIndexHoldsEachPicturesBox) {
    const engine::PictureIndex index = engine::readPictureIndex(CLINIC_ASSET_DIR);
    ASSERT_FALSE(index.empty());
    for (const auto& [name, entry] : index) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(entry.kept) << "no box written";
        std::ifstream in(std::string(CLINIC_ASSET_DIR) + "/" + name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto img = engine::decodePng(bytes, name);
        ASSERT_TRUE(img);
        const art::KeptBox b = art::keptBoxOf(img->width, img->height, [&](int x, int y) {
            return img->argb[std::size_t(y) * std::size_t(img->width) + std::size_t(x)] >> 24;
        });
        EXPECT_EQ(*entry.kept, (engine::PixelBox{b.x, b.y, b.width, b.height}));
    }
}

}  // namespace
