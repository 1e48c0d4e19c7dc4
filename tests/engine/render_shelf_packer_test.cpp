// The packer of the small pictures' texture pages: rectangles never overlap nor leave the
// page, a full page says so, and space given back is used again.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/shelf_packer.hpp"

using engine::ShelfPacker;

namespace {

using Slot = ShelfPacker::Slot;

bool overlap(const Slot& a, const Slot& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Fills a page with a mix of sizes until it is full: every slot holds its rectangle, stays
// on the page and meets no other.
TEST(ShelfPacker, SlotsHoldTheirRectanglesOnThePageWithoutOverlapping) {
    struct Case {
        int page;
        std::vector<std::pair<int, int>> sizes;  // placed in turn, round and round
    };
    const std::vector<Case> cases = {
        {256, {{40, 40}}},
        {256, {{100, 30}, {20, 90}, {64, 64}, {7, 3}}},
        {1024, {{214, 244}, {134, 134}, {34, 154}, {184, 124}, {24, 24}, {164, 204}}},
    };
    for (const Case& c : cases) {
        ShelfPacker packer(c.page, c.page);
        std::vector<Slot> placed;
        long area = 0;
        for (std::size_t i = 0;; ++i) {
            const auto [w, h] = c.sizes[i % c.sizes.size()];
            const auto slot = packer.place(w, h);
            if (!slot) break;
            EXPECT_GE(slot->width, w);
            EXPECT_GE(slot->height, h);
            EXPECT_TRUE(slot->x >= 0 && slot->y >= 0 && slot->x + slot->width <= c.page &&
                        slot->y + slot->height <= c.page)
                << "off the page at " << slot->x << "," << slot->y;
            for (const Slot& other : placed) EXPECT_FALSE(overlap(*slot, other)) << "on page " << c.page;
            placed.push_back(*slot);
            area += long(w) * h;
        }
        EXPECT_GT(area, long(c.page) * c.page / 2) << "a page should be at least half used when full";
    }
}

TEST(ShelfPacker, RectanglesThatCannotFitAreRefused) {
    ShelfPacker packer(100, 100);
    EXPECT_FALSE(packer.place(101, 10));
    EXPECT_FALSE(packer.place(10, 101));
    EXPECT_FALSE(packer.place(0, 10));
    ASSERT_TRUE(packer.place(100, 60));
    EXPECT_FALSE(packer.place(50, 50)) << "only 40 rows are left";
    EXPECT_TRUE(packer.place(50, 40));
}

// A short rectangle joins a shelf with room before a new shelf is started.
TEST(ShelfPacker, ShortRectanglesShareATallShelf) {
    ShelfPacker packer(100, 100);
    ASSERT_TRUE(packer.place(50, 80));
    const auto beside = packer.place(50, 20);
    ASSERT_TRUE(beside);
    EXPECT_EQ(beside->y, 0);
    EXPECT_EQ(beside->x, 50);
    EXPECT_TRUE(packer.place(100, 20)) << "the rows below are still free";
}

// A picture let go and shown again takes its old place; a page whose every slot came back
// starts afresh, whole.
TEST(ShelfPacker, SpaceGivenBackIsUsedAgain) {
    ShelfPacker packer(100, 100);
    const auto a = packer.place(60, 60);
    const auto b = packer.place(40, 40);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(packer.place(60, 60)) << "full for this size";
    packer.release(*a);
    EXPECT_FALSE(packer.empty());
    const auto again = packer.place(60, 60);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *a);

    packer.release(*again);
    packer.release(*b);
    EXPECT_TRUE(packer.empty());
    const auto whole = packer.place(100, 100);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, (Slot{0, 0, 100, 100}));
}

}  // namespace
