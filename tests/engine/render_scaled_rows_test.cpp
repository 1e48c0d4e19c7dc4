// The scaled rows' kernels against pixman called directly: every kernel this processor runs
// (the portable one included) draws the rows of a scaled picture exactly as pixman's scaled
// filters do with PAD at the edges, over spans of every length (whole rounds of the vector
// kernels and their tails), written, put over or added, faded or not.
#include <gtest/gtest.h>
#include <pixman.h>

#include <string>
#include <utility>

#include "engine/render/scaled_rows.hpp"
#include "pixman_yardstick.hpp"

using namespace engine;
using namespace engine::scaledrows;
using namespace render_test;

namespace {

// The picture: a region of a larger image, so rows are a stride apart and the region's edges
// are not the image's.
constexpr int kImageWidth = 40, kImageHeight = 30, kLeft = 7, kTop = 5, kTexelsAcross = 24, kTexelsDown = 20;
constexpr int kRows = 5;

struct Case {
    const char* what;
    double across, down;  // texels a pixel
    double x, y;          // the texel place of the first pixel's left top corner
};

const Case kCases[] = {
    {"shrunk to 0.7", 1 / 0.7, 1 / 0.7, 0.3, 1.1},
    {"grown by 1.3", 1 / 1.3, 1 / 1.3, 2.45, 0.8},
    {"magnified 4x from before the left top edges", 0.25, 0.25, -1.7, -1.2},
    {"magnified 2x past the right bottom edges", 0.5, 0.5, kTexelsAcross - 6.3, kTexelsDown - 1.6},
    {"centres on texel centres: weights 0", 0.25, 0.5, 0.375, 0.25},
    {"centres on texel edges: weights 64", 2, 2, 0.5, 0.5},
    {"mirrored across", -0.6, 0.8, kTexelsAcross + 0.4, 0.3},
    {"mirrored down", 0.9, -1.1, 0.1, kTexelsDown - 0.2},
    {"squashed across, stretched down", 3.3, 0.3, -4.1, 2.2},
};

// Written, put over and added, faded or not (a written row is never faded).
const std::pair<pixman_op_t, std::uint8_t> kBlends[] = {
    {PIXMAN_OP_SRC, 255}, {PIXMAN_OP_OVER, 255}, {PIXMAN_OP_ADD, 255}, {PIXMAN_OP_OVER, 140}, {PIXMAN_OP_ADD, 77}};

Blend blendOf(pixman_op_t op) {
    return op == PIXMAN_OP_SRC ? Blend::Copy : op == PIXMAN_OP_OVER ? Blend::Over : Blend::Add;
}

}  // namespace

TEST(ScaledRows, EveryKernelDrawsPixmansPixels) {
    Image image = noise(kImageWidth, kImageHeight, 5);
    std::uint32_t* region = image.argb.data() + kTop * kImageWidth + kLeft;
    const PixmanImage source(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kTexelsAcross, kTexelsDown, region, kImageWidth * 4));
    pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
    const Texels texels{region, kTexelsAcross, kTexelsDown, kImageWidth};
    for (const Case& c : kCases)
        for (const bool smooth : {true, false})
            for (const int width : {1, 3, 8, 9, 16, 21, 37}) {
                pixman_f_transform f{{{c.across, 0, c.x}, {0, c.down, c.y}, {0, 0, 1}}};
                pixman_transform_t t;
                ASSERT_TRUE(pixman_transform_from_pixman_f_transform(&t, &f));
                pixman_image_set_transform(source.get(), &t);
                pixman_image_set_filter(source.get(), smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
                // pixman's texel place of a pixel: its centre mapped, less half a texel
                // (bilinear) or one step (nearest).
                pixman_vector_t first{{pixman_fixed_1 / 2, pixman_fixed_1 / 2, pixman_fixed_1}};
                pixman_transform_point_3d(&t, &first);
                const pixman_fixed_t back = smooth ? pixman_fixed_1 / 2 : pixman_fixed_e;
                for (const auto& [op, opacity] : kBlends) {
                    Image expected = noise(width, kRows, 9);
                    const Image under = expected;
                    std::uint32_t fade = packArgb(opacity, opacity, opacity, opacity);
                    const PixmanImage mask = wrapPixels(&fade, 1, 1);
                    pixman_image_set_repeat(mask.get(), PIXMAN_REPEAT_NORMAL);
                    pixman_image_composite32(op, source.get(), opacity < 255 ? mask.get() : nullptr,
                                             wrapPixels(expected).get(), 0, 0, 0, 0, 0, 0, width, kRows);
                    for (const Kernel kernel : kernelsHere()) {
                        SCOPED_TRACE(std::string(c.what) + (smooth ? ", bilinear, " : ", nearest, ") +
                                     std::to_string(width) + " pixels, blend " + std::to_string(int(op)) +
                                     ", opacity " + std::to_string(opacity) + ", " + nameOf(kernel));
                        Image drawn = under;
                        ScaledRows rows(kernel);
                        rows.setColumns(texels, smooth, first.vector[0] - back, t.matrix[0][0], width);
                        for (int y = 0; y < kRows; ++y)
                            rows.drawRow(first.vector[1] - back + std::int64_t(y) * t.matrix[1][1],
                                         drawn.argb.data() + y * width, blendOf(op), opacity);
                        int wrong = 0, at = -1;
                        for (std::size_t i = 0; i < expected.argb.size(); ++i)
                            if (expected.argb[i] != drawn.argb[i] && wrong++ == 0) at = int(i);
                        ASSERT_EQ(wrong, 0) << "first at column " << at % width << ", row " << at / width;
                    }
                }
            }
}

TEST(ScaledRows, TheFastestKernelHereIsTheVectorUnitsOwn) {
    const Kernel fastest = kernelsHere().back();
#if defined(__x86_64__)
    EXPECT_EQ(fastest, __builtin_cpu_supports("avx2") ? Kernel::Avx2 : Kernel::Sse2) << nameOf(fastest);
#elif defined(__ARM_NEON)
    EXPECT_EQ(fastest, Kernel::Neon) << nameOf(fastest);
#else
    EXPECT_EQ(fastest, Kernel::Portable) << nameOf(fastest);
#endif
}
