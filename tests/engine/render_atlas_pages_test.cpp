// The layout of the GPU backends' shared texture pages: the page fits the GPU's limit,
// pictures drawn together share a page, a page says when it may go, and a border copied
// from the edge rings each picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/atlas_pages.hpp"

using engine::AtlasPages;

namespace {

TEST(AtlasPages, ThePageFitsTheLargestTextureTheGpuTakes) {
    const struct {
        int gpuLimit, page;
    } cases[] = {
        {0, 2048},     // the GPU does not say
        {16384, 2048}, {2048, 2048}, {2047, 1024}, {1024, 1024}, {600, 512}, {512, 512},
        {256, 0},      // no page at all: every picture its own texture
    };
    for (const auto& c : cases) EXPECT_EQ(AtlasPages::pageSideFor(c.gpuLimit), c.page) << c.gpuLimit;
}

TEST(AtlasPages, TakesPicturesUpToAQuarterOfThePageBorderIncluded) {
    AtlasPages pages(2048);
    const struct {
        int w, h;
        bool taken;
    } cases[] = {{1, 1, true}, {508, 508, true}, {509, 10, false}, {10, 509, false},
                 {784, 1400, false}, {0, 10, false}};
    for (const auto& c : cases) EXPECT_EQ(pages.takes(c.w, c.h), c.taken) << c.w << "x" << c.h;
    EXPECT_FALSE(pages.add(600, 20));
}

// An old page with a hole in it does not scatter the next scene's pictures: they follow
// the last picture placed while its page has room, and only then fill the old holes.
TEST(AtlasPages, PicturesPlacedTogetherShareAPage) {
    AtlasPages pages(512);
    std::vector<AtlasPages::Spot> first;
    for (int i = 0; i < 16; ++i) first.push_back(*pages.add(124, 124));  // page 0 full
    const auto second = pages.add(124, 124);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 1);
    EXPECT_TRUE(second->newPage);
    EXPECT_FALSE(pages.remove(first[3]));  // a hole on page 0
    for (int i = 0; i < 15; ++i) {
        const auto next = pages.add(124, 124);
        ASSERT_TRUE(next);
        EXPECT_EQ(next->page, 1) << i;
        EXPECT_FALSE(next->newPage);
    }
    const auto hole = pages.add(124, 124);  // page 1 full: the hole
    ASSERT_TRUE(hole);
    EXPECT_EQ(hole->page, 0);
    EXPECT_EQ(hole->x, first[3].x);
    EXPECT_EQ(hole->y, first[3].y);
}

TEST(AtlasPages, APageGoesWithItsLastPictureAndItsNumberIsUsedAgain) {
    AtlasPages pages(512);
    const auto a = *pages.add(100, 100), b = *pages.add(100, 100);
    EXPECT_EQ(a.page, b.page);
    EXPECT_EQ(a.x, AtlasPages::kBorder);
    EXPECT_EQ(a.y, AtlasPages::kBorder);
    EXPECT_GE(b.x, a.x + 100 + 2 * AtlasPages::kBorder);  // borders do not overlap
    EXPECT_FALSE(pages.remove(a));
    EXPECT_TRUE(pages.remove(b));
    const auto c = *pages.add(100, 100);
    EXPECT_TRUE(c.newPage);
    EXPECT_EQ(c.page, a.page);
    pages.abandon(c);  // its texture could not be made
    const auto d = *pages.add(100, 100);
    EXPECT_TRUE(d.newPage);
}

TEST(AtlasPages, TheBorderRepeatsTheEdgeTexels) {
    const std::vector<std::uint32_t> pixels = {1, 2, 3,  //
                                               4, 5, 6};
    const std::vector<std::uint32_t> want = {1, 1, 2, 3, 3,  //
                                             1, 1, 2, 3, 3,  //
                                             4, 4, 5, 6, 6,  //
                                             4, 4, 5, 6, 6};
    EXPECT_EQ(engine::withBorder(pixels.data(), 3, 2, 1), want);
}

}  // namespace

// A quad showing a part of a picture is drawn from that part's texels alone: the whole
// texels its source reaches, within the picture, copied row by row.
TEST(AtlasPages, APartIsTheWholeTexelsItsSourceReaches) {
    const struct {
        const char* what;
        engine::Rect source;
        engine::PixelBox texels;
    } cases[] = {
        {"whole texels", engine::Rect(2, 1, 3, 2), {2, 1, 3, 2}},
        {"fractions reach the texels they touch", engine::Rect(1.5f, 0.25f, 2, 1.5f), {1, 0, 3, 2}},
        {"beyond the picture: cut to it", engine::Rect(-2, 2, 20, 5), {0, 2, 6, 2}},
        {"the whole picture", engine::Rect(0, 0, 6, 4), {0, 0, 6, 4}},
        {"thinner than a texel: one", engine::Rect(3.2f, 1.4f, 0.1f, 0.1f), {3, 1, 1, 1}},
    };
    engine::Image img;
    img.width = 6;
    img.height = 4;
    for (std::uint32_t i = 0; i < 24; ++i) img.argb.push_back(i);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const engine::PixelBox box = engine::texelsReached(c.source, img.width, img.height);
        EXPECT_EQ(box, c.texels);
        const engine::Image part = engine::texelsIn(img, box);
        ASSERT_EQ(part.width, box.width);
        ASSERT_EQ(part.height, box.height);
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x)
                EXPECT_EQ(part.argb[std::size_t(y * part.width + x)], std::uint32_t((y + box.y) * 6 + x + box.x));
    }
}
