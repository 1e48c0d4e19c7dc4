// Pictures only scaled (shrunk, grown, magnified, mirrored) take the renderer's own scaled-row
// path: its pixels must be exactly what pixman draws for the same quad through its own
// filters (PAD at the picture's edges), bilinear and nearest, whole or through clips, faded,
// tinted or added: pixman, called directly, is the yardstick here.
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/argb.hpp"
#include "engine/render/software_renderer.hpp"
#include "pixman_yardstick.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

constexpr int kWidth = 120, kHeight = 100;

struct Case {
    const char* what;
    float width, height;  // the quad's size in points (one a pixel)
    Vec2 at;              // its left bottom corner (y up)
    bool flipX = false, flipY = false;
    Color tint = kWhite;
    bool additive = false;
    std::vector<Rect> clip = {};  // disjoint boxes, in points
    int texels = 30;              // the picture's side
    bool region = false;          // a region in the middle of a larger picture, as an atlas's
};

// Which texels of the picture the quad shows: all of it, or the middle of a picture 10
// texels larger all round.
Rect sourceOf(const Case& c) {
    return c.region ? Rect(10, 10, float(c.texels), float(c.texels)) : Rect(0, 0, float(c.texels), float(c.texels));
}

// pixman's own drawing of the quad over `under`: pixel to texel through the quad's inverse
// (design points are pixels, y up), PAD at the edges of the texels shown, the filter asked
// for; the opacity and tint as the renderer applies them (a tint: what it covers taken away
// by its opacity, its colours added through a per-channel mask); each clip box on its own.
Image drawnByPixman(const Case& c, const DrawQuad& q, Image& picture, Image under, Sampling sampling) {
    const Affine toPixel = Affine{1, 0, 0, -1, 0, float(kHeight)} * q.transform;
    const pixman_f_transform local{{{toPixel.a, toPixel.c, toPixel.tx}, {toPixel.b, toPixel.d, toPixel.ty}, {0, 0, 1}}};
    pixman_f_transform toLocal, f;
    EXPECT_TRUE(pixman_f_transform_invert(&toLocal, &local));
    // Texels a point, worked out in single precision as the quad's own numbers are.
    const float kx = float(c.texels) / q.size.width, ky = float(c.texels) / q.size.height;
    const pixman_f_transform toTexel{{{c.flipX ? -kx : kx, 0, c.flipX ? double(c.texels) : 0},
                                      {0, c.flipY ? ky : -ky, c.flipY ? 0 : double(c.texels)},
                                      {0, 0, 1}}};
    pixman_f_transform_multiply(&f, &toTexel, &toLocal);
    pixman_transform_t t;
    EXPECT_TRUE(pixman_transform_from_pixman_f_transform(&t, &f));
    const Rect s = sourceOf(c);
    std::uint32_t* first = picture.argb.data() + int(s.minY()) * picture.width + int(s.minX());
    const PixmanImage src(pixman_image_create_bits(PIXMAN_a8r8g8b8, c.texels, c.texels, first, picture.width * 4));
    const PixmanImage dst = wrapPixels(under);
    pixman_image_set_transform(src.get(), &t);
    pixman_image_set_repeat(src.get(), PIXMAN_REPEAT_PAD);
    pixman_image_set_filter(src.get(), sampling == Sampling::Bilinear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                            nullptr, 0);
    const std::uint8_t a = c.tint.a;
    const auto scaled = [a](std::uint8_t v) { return std::uint8_t((v * a + 127) / 255); };
    // The pixels whose centres lie in a box (points, y up).
    const auto pixelsOf = [](const Rect& r) {
        const auto first = [](float edge, int limit) { return std::clamp(int(std::ceil(edge - 0.5f)), 0, limit); };
        return std::array<int, 4>{first(r.minX(), kWidth), first(kHeight - r.maxY(), kHeight), first(r.maxX(), kWidth),
                                  first(kHeight - r.minY(), kHeight)};
    };
    const Rect box = q.transform.apply(Rect(0, 0, q.size.width, q.size.height));
    const std::vector<Rect> clip = c.clip.empty() ? std::vector<Rect>{Rect(0, 0, kWidth, kHeight)} : c.clip;
    const bool tinted = c.tint.r != 255 || c.tint.g != 255 || c.tint.b != 255;
    const QuadBlend blend{c.additive, tinted, a, packArgb(a, scaled(c.tint.r), scaled(c.tint.g), scaled(c.tint.b))};
    for (const Rect& r : clip) {
        const auto quad = pixelsOf(box), within = pixelsOf(r);
        compositeQuad(src.get(), dst.get(), blend, std::max(quad[0], within[0]), std::max(quad[1], within[1]),
                      std::min(quad[2], within[2]), std::min(quad[3], within[3]));
    }
    return under;
}

}  // namespace

TEST(SoftwareRendererScaled, ScaledPicturesAreDrawnExactlyAsPixmanDrawsThem) {
    const Case cases[] = {
        {"shrunk to 0.7", 21, 21, {10.3f, 20.6f}},
        {"grown by 1.3", 39, 39, {30.45f, 11.2f}},
        {"magnified 2x", 60, 60, {5.5f, 9.25f}},
        {"magnified 4x", 120, 120, {-13.3f, -7.9f}},  // past every edge of the frame
        {"squashed across, stretched down", 17, 73, {50.2f, 3.1f}},
        {"mirrored across", 45, 33, {20.1f, 30.7f}, true},
        {"mirrored down", 33, 45, {40.6f, 20.2f}, false, true},
        {"faded", 47, 47, {12.2f, 14.4f}, false, false, {255, 255, 255, 128}},
        {"added", 47, 47, {12.2f, 14.4f}, false, false, kWhite, true},
        {"faded and added", 47, 47, {12.2f, 14.4f}, false, false, {255, 255, 255, 90}, true},
        {"tinted", 52, 40, {9.9f, 30.1f}, false, false, {90, 200, 255, 255}},
        {"tinted and faded, added", 52, 40, {9.9f, 30.1f}, false, false, {200, 120, 60, 180}, true},
        {"through two clip boxes", 80, 70, {10.5f, 10.5f}, false, false, kWhite, false, {Rect(0, 0, 37, 100), Rect(60, 20, 30.5f, 41)}},
        {"a region of a larger picture: its edges pad out", 66, 54, {20.7f, 5.3f}, false, false, kWhite, false, {}, 30, true},
        {"one texel", 13, 17, {40.2f, 40.6f}, false, false, kWhite, false, {}, 1},
    };
    const Image under = noise(kWidth, kHeight, 1, true);
    for (const Case& c : cases) {
        Image picture = noise(c.texels + (c.region ? 20 : 0), c.texels + (c.region ? 20 : 0), 2);
        for (const Sampling sampling : {Sampling::Bilinear, Sampling::Nearest}) {
            SCOPED_TRACE(std::string(c.what) + (sampling == Sampling::Bilinear ? ", bilinear" : ", nearest"));
            DrawList list;
            DrawQuad back;
            back.image = &under;
            back.source = Rect(0, 0, kWidth, kHeight);
            back.size = {kWidth, kHeight};
            list.add(back);
            if (!c.clip.empty()) list.pushClip(c.clip);
            DrawQuad q;
            q.image = &picture;
            q.source = sourceOf(c);
            q.size = {c.width, c.height};
            q.transform = Affine::translation(c.at);
            q.flipX = c.flipX;
            q.flipY = c.flipY;
            q.tint = c.tint;
            q.additive = c.additive;
            list.add(q);
            SoftwareRenderer renderer(kWidth, kHeight, {kWidth, kHeight});
            renderer.setSampling(sampling);
            renderer.render(list);
            const Image expected = drawnByPixman(c, q, picture, under, sampling);
            int wrong = 0, first = -1;
            for (std::size_t i = 0; i < expected.argb.size(); ++i)
                if (expected.argb[i] != renderer.image().argb[i] && wrong++ == 0) first = int(i);
            EXPECT_EQ(wrong, 0) << "first at column " << first % kWidth << ", row " << first / kWidth;
        }
    }
}
