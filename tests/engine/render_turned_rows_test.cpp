// Turned rows, every kernel this processor runs, against pixman compositing the same picture
// through the same transform (bilinear, clear beyond the edges) by the same blends: angles,
// shrinking and growing, sub-pixel places, pictures of one texel and odd sizes, a picture cut
// from a larger one, areas that cut the quad (a clip box, one column, the target's last
// pixels), opacity, tints, addition.
#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <string>

#include "engine/core/argb.hpp"
#include "engine/render/turned_rows.hpp"
#include "pixman_yardstick.hpp"

using namespace engine;
using namespace render_test;

namespace {

constexpr int kWidth = 97, kHeight = 83;

struct Shape {
    const char* what;
    double degrees, scale;  // pixels a texel
    double dx = 0, dy = 0;  // the picture's centre from the target's, in pixels
    int width = 23, height = 23;
};

struct Look {
    const char* what;
    turned::Blend blend;
};

// Pixel centre to texel: the picture's centre on the target's (moved by dx, dy), turned
// and scaled about it.
pixman_transform_t toTexel(const Shape& s) {
    const double r = s.degrees * M_PI / 180, c = std::cos(r) / s.scale, n = std::sin(r) / s.scale;
    const double cx = kWidth / 2.0 + s.dx, cy = kHeight / 2.0 + s.dy;
    const pixman_f_transform f{{{c, n, s.width / 2.0 - c * cx - n * cy},
                                {-n, c, s.height / 2.0 + n * cx - c * cy},
                                {0, 0, 1}}};
    pixman_transform_t t;
    EXPECT_TRUE(pixman_transform_from_pixman_f_transform(&t, &f));
    return t;
}

// pixman's drawing of the picture (`width` x `height` texels, rows `stride` words apart)
// over `area` of `under`, as the renderer blends.
Image drawnByPixman(const std::uint32_t* texels, int width, int height, int stride, const pixman_transform_t& t,
                    const turned::Blend& b, const turned::Area& area, Image under) {
    const PixmanImage src(pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height,
                                                   const_cast<std::uint32_t*>(texels), stride * 4));
    const PixmanImage dst = wrapPixels(under);
    pixman_image_set_transform(src.get(), &t);
    pixman_image_set_filter(src.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    compositeQuad(src.get(), dst.get(), {b.additive, b.tinted, b.opacity, b.tint}, area.x0, area.y0, area.x1, area.y1);
    return under;
}

std::string firstDifference(const Image& expected, const Image& got) {
    for (std::size_t i = 0; i < expected.argb.size(); ++i)
        if (expected.argb[i] != got.argb[i])
            return "column " + std::to_string(i % kWidth) + ", row " + std::to_string(i / kWidth);
    return "";
}

const Shape kShapes[] = {
    {"a little turned", 3, 1},
    {"turned 30 degrees", 30, 1},
    {"turned 45 degrees, shrunk", 45, 0.6},
    {"turned 75 degrees, shrunk to 0.7, off centre by fractions", 75, 0.7, 0.37, -0.81},
    {"a quarter turn, grown, a tall picture", 90, 2.5, 0, 0, 7, 19},
    {"turned backwards, grown a little, half a pixel off", -20, 1.3, 0.5, 0.5, 31, 12},
    {"almost upside down", 170, 1.1, -3.25, 2.125},
    {"a particle: small, grown by 1.4, turned 20", 20, 1.4, 0, 0, 8, 8},
    {"past the target's edges", 33, 6},
    {"one texel", 40, 9, 0, 0, 1, 1},
    {"two texels across", 10, 11, 0.2, 0, 2, 1},
    {"shrunk to a few pixels", 60, 0.15, 0, 0, 40, 40},
};

const Look kLooks[] = {
    {"normal", {}},
    {"faded", {false, false, 128, 0}},
    {"added", {true, false, 255, 0}},
    {"added, faded", {true, false, 77, 0}},
    {"tinted", {false, true, 255, packArgb(255, 90, 200, 255)}},
    {"tinted, faded", {false, true, 180, packArgb(180, 141, 85, 42)}},
    {"tinted, added", {true, true, 200, packArgb(200, 157, 94, 200)}},
};

const turned::Area kAreas[] = {
    {0, 0, kWidth, kHeight},          // the whole target
    {20, 17, 61, 50},                 // a clip box cutting the quad
    {48, 0, 49, kHeight},             // one column
    {kWidth - 5, kHeight - 9, kWidth, kHeight},  // the target's last pixels
};

}  // namespace

TEST(TurnedRows, EveryKernelDrawsExactlyWhatPixmanDraws) {
    const Image under = noise(kWidth, kHeight, 5);
    for (const turned::Kernel& kernel : turned::kernels())
        for (const Shape& shape : kShapes) {
            const Image picture = noise(shape.width, shape.height, 9);
            const turned::BorderedTexels texels(picture.argb.data(), shape.width, shape.height, shape.width);
            const pixman_transform_t t = toTexel(shape);
            for (const Look& look : kLooks)
                for (const turned::Area& area : kAreas) {
                    SCOPED_TRACE(std::string(kernel.name) + ", " + shape.what + ", " + look.what + ", area from " +
                                 std::to_string(area.x0) + " " + std::to_string(area.y0));
                    Image drawn = under;
                    turned::draw(texels, t, look.blend, area, {drawn.argb.data(), kWidth, kHeight}, kernel);
                    const Image expected = drawnByPixman(picture.argb.data(), shape.width, shape.height, shape.width,
                                                         t, look.blend, area, under);
                    ASSERT_EQ(firstDifference(expected, drawn), "");
                }
        }
}

// A picture cut from a larger one (an atlas region) reads its own texels only: beyond its
// edges it is clear, however busy its neighbours.
TEST(TurnedRows, APictureCutFromALargerOneIsClearBeyondItsOwnEdges) {
    constexpr int atlasWidth = 64, atlasHeight = 48, x0 = 9, y0 = 13, w = 21, h = 17;
    const Image atlas = noise(atlasWidth, atlasHeight, 3, true);  // opaque: a neighbour read shows
    const std::uint32_t* region = atlas.argb.data() + y0 * atlasWidth + x0;
    const turned::BorderedTexels texels(region, w, h, atlasWidth);
    const Image under = noise(kWidth, kHeight, 6);
    for (const turned::Kernel& kernel : turned::kernels())
        for (double degrees : {25.0, 135.0}) {
            SCOPED_TRACE(std::string(kernel.name) + ", turned " + std::to_string(degrees));
            const pixman_transform_t t = toTexel({"", degrees, 2.2, 0.3, 0.1, w, h});
            const turned::Area whole{0, 0, kWidth, kHeight};
            Image drawn = under;
            turned::draw(texels, t, {}, whole, {drawn.argb.data(), kWidth, kHeight}, kernel);
            ASSERT_EQ(firstDifference(drawnByPixman(region, w, h, atlasWidth, t, {}, whole, under), drawn), "");
        }
}

// The renderer takes the fastest kernel: AVX2 wherever the processor has it.
TEST(TurnedRows, TheWidestKernelTheProcessorHasComesFirst) {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx2")) {
        EXPECT_STREQ(turned::kernels()[0].name, "AVX2");
    }
#endif
    EXPECT_STREQ(turned::kernels().back().name, "one pixel at a time");
}
