// Pictures drawn one texel a pixel across but squashed or stretched down (every background
// on the tall layout) take the renderer's own row path. Its pixels must be exactly what
// pixman draws for the same quad through its own filters: pixman, called directly, is the
// yardstick here.
#include <gtest/gtest.h>
#include <pixman.h>


#include "engine/render/software_renderer.hpp"
#include "pixman_yardstick.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

// Tall enough that a quad spans several bands of rows.
constexpr int kWidth = 40, kHeight = 150;

struct Case {
    const char* what;
    int texelRows;
    float bottom, height;  // the quad, in design points (one a pixel, y up)
    float left = 0;
    bool flipY = false;
    std::uint8_t opacity = 255;
    bool additive = false;
};

// pixman's own drawing of the case over `under`: the quad's pixel-to-texel map, PAD at the
// edges, the filter asked for, the opacity as a solid mask.
Image drawnByPixman(const Case& c, Image picture, Image under, Sampling sampling) {
    const double k = c.texelRows / double(c.height);  // texel rows a pixel row
    // Pixel row py (top-down) shows texel row k * (py - top), top = kHeight - bottom - height.
    const double top = kHeight - c.bottom - c.height;
    const pixman_f_transform f =
        c.flipY
            ? pixman_f_transform{{{1, 0, -c.left}, {0, -k, k * (kHeight - c.bottom)}, {0, 0, 1}}}
            : pixman_f_transform{{{1, 0, -c.left}, {0, k, -k * top}, {0, 0, 1}}};
    pixman_transform_t t;
    EXPECT_TRUE(pixman_transform_from_pixman_f_transform(&t, &f));
    const PixmanImage src = wrapPixels(picture), dst = wrapPixels(under);
    pixman_image_set_transform(src.get(), &t);
    pixman_image_set_repeat(src.get(), PIXMAN_REPEAT_PAD);
    pixman_image_set_filter(
        src.get(), sampling == Sampling::Bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
        nullptr, 0);
    std::uint32_t fade = packArgb(c.opacity, c.opacity, c.opacity, c.opacity);
    const PixmanImage mask(pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, &fade, 4));
    pixman_image_set_repeat(mask.get(), PIXMAN_REPEAT_NORMAL);
    // The pixels whose centres the quad covers.
    const int y0 = std::max(0, int(std::ceil(top - 0.5))),
              y1 = std::min(kHeight, int(std::ceil(top + c.height - 0.5)));
    const int x0 = std::max(0, int(std::ceil(c.left - 0.5))),
              x1 = std::min(kWidth, int(std::ceil(c.left + kWidth - 0.5)));
    pixman_image_composite32(c.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, src.get(),
                             c.opacity < 255 ? mask.get() : nullptr, dst.get(), x0, y0, 0, 0, x0,
                             y0, x1 - x0, y1 - y0);
    return under;
}

}  // namespace

TEST(SoftwareRendererRows, PicturesSquashedDownAreDrawnExactlyAsPixmanDrawsThem) {
    const Case cases[] = {
        {"squashed 0.8, as the tall layout", 125, 20, 100},
        {"squashed by an odd ratio", 97, 13, 80},
        {"stretched", 50, 20, 110},
        {"squashed by half: centres on texel edges", 200, 20, 100},
        {"mirrored top to bottom", 125, 20, 100, 0, true},
        {"faded", 125, 20, 100, 0, false, 128},
        {"added", 125, 20, 100, 0, false, 255, true},
        {"past the top and bottom of the frame", 250, -25, 200},
        {"half a texel between centres across", 125, 20, 100, 0.5f},
        {"a shade off centre across, one way", 125, 20, 100, 0.002f},
        {"a shade off centre across, the other way", 125, 20, 100, -0.002f},
    };
    const Image under = noise(kWidth, kHeight, 1, true);  // drawn first, over the black
    for (const Case& c : cases) {
        const Image picture = noise(kWidth, c.texelRows, 2);
        for (Sampling sampling : {Sampling::Bilinear, Sampling::Nearest}) {
            SCOPED_TRACE(std::string(c.what) +
                         (sampling == Sampling::Bilinear ? ", bilinear" : ", nearest"));
            DrawList list;
            DrawQuad back;
            back.image = &under;
            back.source = Rect(0, 0, kWidth, kHeight);
            back.size = {kWidth, kHeight};
            list.add(back);
            DrawQuad q = back;
            q.image = &picture;
            q.source = Rect(0, 0, kWidth, float(c.texelRows));
            q.size = {kWidth, c.height};
            q.transform = Affine::translation({c.left, c.bottom});
            q.flipY = c.flipY;
            q.tint.a = c.opacity;
            q.additive = c.additive;
            list.add(q);
            SoftwareRenderer renderer(kWidth, kHeight, {kWidth, kHeight});
            renderer.setSampling(sampling);
            renderer.render(list);
            const Image expected = drawnByPixman(c, picture, under, sampling);
            int wrong = 0, first = -1;
            for (std::size_t i = 0; i < expected.argb.size(); ++i)
                if (expected.argb[i] != renderer.image().argb[i] && wrong++ == 0) first = int(i);
            EXPECT_EQ(wrong, 0) << "first at column " << first % kWidth << ", row "
                                << first / kWidth;
        }
    }
}
