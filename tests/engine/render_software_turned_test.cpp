// Turned pictures, sampled bilinearly, take the renderer's own sampling path: its pixels must
// be exactly what pixman draws for the same quad through its own bilinear filter (clear beyond
// the picture's edges): pixman, called directly, is the yardstick here.
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/argb.hpp"
#include "engine/render/software_renderer.hpp"
#include "pixman_yardstick.hpp"
#include "render_support.hpp"

using namespace engine;
using namespace render_test;

namespace {

constexpr int kWidth = 160, kHeight = 140;

struct Case {
    const char* what;
    float degrees, scale;
    bool flipX = false;
    Color tint = kWhite;
    bool additive = false;
    int texels = 37;  // the picture's side
    int margin = 0;   // texels of a larger picture all round the one shown (an atlas region)
    bool clipped = false;  // drawn through two clip boxes
};

// The clip boxes of a clipped case, in pixels from the top left (whole pixels, so that the
// renderer's boxes are these).
constexpr int kClips[][4] = {{30, 20, 95, 71}, {101, 64, 150, 130}};

// The quad: the picture's centre at the frame's, turned and scaled about it.
DrawQuad quadOf(const Case& c, const Image& picture) {
    DrawQuad q;
    q.image = &picture;
    q.source = Rect(float(c.margin), float(c.margin), float(c.texels), float(c.texels));
    const float side = float(c.texels) * c.scale;
    q.size = {side, side};
    q.transform = Affine::translation({kWidth / 2.f, kHeight / 2.f}) * Affine::rotation(c.degrees) *
                  Affine::translation({-side / 2, -side / 2});
    q.flipX = c.flipX;
    q.tint = c.tint;
    q.additive = c.additive;
    return q;
}

// pixman's own drawing of the quad over `under`: pixel to texel through the quad's inverse
// (design points are pixels, y up), bilinear, NONE at the edges; a tint as the renderer
// applies it (what it covers taken away by its opacity, its colours added through a
// per-channel mask).
Image drawnByPixman(const Case& c, const DrawQuad& q, const Image& picture, Image under) {
    const Affine toPixel = Affine{1, 0, 0, -1, 0, float(kHeight)} * q.transform;
    const pixman_f_transform local{{{toPixel.a, toPixel.c, toPixel.tx}, {toPixel.b, toPixel.d, toPixel.ty}, {0, 0, 1}}};
    pixman_f_transform toLocal, f;
    EXPECT_TRUE(pixman_f_transform_invert(&toLocal, &local));
    // Texels a point, worked out in single precision as the quad's own numbers are.
    const float k = float(c.texels) / q.size.width;
    const pixman_f_transform toTexel{{{c.flipX ? -k : k, 0, c.flipX ? double(c.texels) : 0},
                                      {0, -k, double(c.texels)},
                                      {0, 0, 1}}};
    pixman_f_transform_multiply(&f, &toTexel, &toLocal);
    pixman_transform_t t;
    EXPECT_TRUE(pixman_transform_from_pixman_f_transform(&t, &f));
    // The region shown alone: its texels, read in place.
    auto* region = const_cast<std::uint32_t*>(picture.argb.data()) + c.margin * picture.width + c.margin;
    const PixmanImage src(pixman_image_create_bits(PIXMAN_a8r8g8b8, c.texels, c.texels, region, picture.width * 4)),
                  dst = wrapPixels(under.argb.data(), kWidth, kHeight);
    pixman_image_set_transform(src.get(), &t);
    pixman_image_set_filter(src.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    const std::uint8_t a = c.tint.a;
    const auto scaled = [a](std::uint8_t v) { return std::uint8_t((v * a + 127) / 255); };
    // The pixels whose centres lie in the quad's box.
    const Rect box = toPixel.apply(Rect(0, 0, q.size.width, q.size.height));
    const auto first = [](float edge, int limit) { return std::clamp(int(std::ceil(edge - 0.5f)), 0, limit); };
    const int x0 = first(box.minX(), kWidth), x1 = first(box.maxX(), kWidth);
    const int y0 = first(box.minY(), kHeight), y1 = first(box.maxY(), kHeight);
    // Each clip box on its own, from its first pixel, as a clipped composite goes.
    const bool tinted = c.tint.r != 255 || c.tint.g != 255 || c.tint.b != 255;
    const QuadBlend blend{c.additive, tinted, a, packArgb(a, scaled(c.tint.r), scaled(c.tint.g), scaled(c.tint.b))};
    const auto over = [&](int bx0, int by0, int bx1, int by1) {
        compositeQuad(src.get(), dst.get(), blend, std::max(x0, bx0), std::max(y0, by0), std::min(x1, bx1),
                      std::min(y1, by1));
    };
    if (!c.clipped) {
        over(0, 0, kWidth, kHeight);
    } else {
        for (const auto& b : kClips) over(b[0], b[1], b[2], b[3]);
    }
    return under;
}

}  // namespace

TEST(SoftwareRendererTurned, TurnedPicturesAreDrawnExactlyAsPixmanDrawsThem) {
    const Case cases[] = {
        {"a little turned", 3, 1},
        {"turned 30 degrees", 30, 1},
        {"turned 45 degrees, shrunk", 45, 0.6f},
        {"a quarter turn, grown", 90, 2.5f},
        {"turned backwards, grown a little", -20, 1.3f},
        {"almost upside down, mirrored", 170, 1.1f},
        {"faded", 60, 1.5f, false, {255, 255, 255, 128}},
        {"added", 25, 0.9f, false, kWhite, true},
        {"tinted and faded, added: a particle", 15, 1.4f, false, {200, 120, 60, 180}, true, 16},
        {"tinted", 120, 2, false, {90, 200, 255, 255}},
        {"larger than the frame", 33, 6},
        {"one texel", 40, 9, false, kWhite, false, 1},
        {"a region of a larger picture", 50, 1.7f, false, kWhite, false, 29, 6},
        {"through two clip boxes, tinted", 35, 2.2f, false, {180, 255, 90, 255}, false, 37, 0, true},
        {"a particle from an atlas, clipped", 20, 1.4f, false, {250, 160, 90, 140}, true, 16, 3, true},
    };
    const Image under = noise(kWidth, kHeight, 1, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image picture = noise(c.texels + 2 * c.margin, c.texels + 2 * c.margin, 2);
        DrawList list;
        DrawQuad back;
        back.image = &under;
        back.source = Rect(0, 0, kWidth, kHeight);
        back.size = {kWidth, kHeight};
        list.add(back);
        if (c.clipped) {
            std::vector<Rect> boxes;  // world points, y up
            for (const auto& b : kClips)
                boxes.push_back(Rect(float(b[0]), float(kHeight - b[3]), float(b[2] - b[0]), float(b[3] - b[1])));
            list.pushClip(boxes);
        }
        const DrawQuad q = quadOf(c, picture);
        list.add(q);
        SoftwareRenderer renderer(kWidth, kHeight, {kWidth, kHeight});
        renderer.render(list);
        const Image expected = drawnByPixman(c, q, picture, under);
        int wrong = 0, first = -1;
        for (std::size_t i = 0; i < expected.argb.size(); ++i)
            if (expected.argb[i] != renderer.image().argb[i] && wrong++ == 0) first = int(i);
        EXPECT_EQ(wrong, 0) << "first at column " << first % kWidth << ", row " << first / kWidth;
    }
}
