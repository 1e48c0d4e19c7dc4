// A window repaints only the boxes where the frame changed: the renderer then clears and
// draws only there, and every other pixel keeps what the frame before left.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/software_renderer.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

DrawQuad solid(Rect r, Color c) {
    DrawQuad q;
    q.source = Rect(0, 0, 1, 1);
    q.size = r.size;
    q.transform = Affine::translation(r.origin);
    q.tint = c;
    return q;
}

}  // namespace

TEST(SoftwareRendererBoxes, OnlyTheBoxesAreClearedTheRestKeepsTheFrameBefore) {
    constexpr int kSide = 64;
    const DrawQuad blue = solid(Rect(0, 0, kSide, kSide), kBlue);
    const DrawQuad veil = solid(Rect(0, 0, kSide, kSide), {200, 30, 30, 128});  // shows what lies under
    DrawList before, after, both;
    before.add(blue);
    after.add(veil);
    both.add(blue);
    both.add(veil);
    SoftwareRenderer cleared(kSide, kSide, {kSide, kSide}), overBefore(kSide, kSide, {kSide, kSide});
    cleared.render(after);     // a box's pixels: the veil over the cleared target
    overBefore.render(both);   // the others: the veil over the frame before
    struct Case {
        const char* what;
        std::vector<PixelBox> boxes;
    };
    const Case cases[] = {
        {"one box", {{4, 30, 30, 20}}},
        {"two boxes apart", {{0, 0, 10, 10}, {40, 40, 24, 24}}},
        {"a box reaching past the frame", {{50, -5, 30, 30}}},
        {"the whole frame", {{0, 0, kSide, kSide}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareRenderer boxed(kSide, kSide, {kSide, kSide});
        boxed.render(before);
        boxed.renderInto(after, c.boxes);
        int wrong = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                bool inside = false;
                for (const PixelBox& b : c.boxes)
                    inside = inside || (x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height);
                const std::size_t i = std::size_t(y) * kSide + std::size_t(x);
                const Image& expected = inside ? cleared.image() : overBefore.image();
                wrong += boxed.image().argb[i] != expected.argb[i];
            }
        EXPECT_EQ(wrong, 0);
    }
}
