// Helpers of the tests that hold the renderer to pixman called directly: random premultiplied
// pictures, and our pixels seen as pixman images (owned, unreferenced on the way out).
#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <random>

#include "engine/core/argb.hpp"
#include "engine/core/picture.hpp"
#include "render_support.hpp"

namespace render_test {

// Random premultiplied texels, some clear and some opaque (all opaque if asked).
inline engine::Image noise(int w, int h, unsigned seed, bool opaque = false) {
    std::mt19937 rng(seed);
    engine::Image img = solidImage(w, h, kBlack);
    for (std::uint32_t& t : img.argb) {
        const unsigned roll = opaque ? 1 : rng() % 8;
        const std::uint32_t a = roll == 0 ? 0 : roll == 1 ? 255 : rng() % 256;
        const auto c = [&] { return a ? std::uint32_t(rng() % (a + 1)) : 0u; };
        t = engine::packArgb(std::uint8_t(a), std::uint8_t(c()), std::uint8_t(c()), std::uint8_t(c()));
    }
    return img;
}

struct PixmanUnref {
    void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using PixmanImage = std::unique_ptr<pixman_image_t, PixmanUnref>;

inline PixmanImage wrapPixels(std::uint32_t* bits, int w, int h) {
    return PixmanImage(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, bits, w * 4));
}
inline PixmanImage wrapPixels(engine::Image& img) { return wrapPixels(img.argb.data(), img.width, img.height); }

// How the renderer blends a quad, as pixman draws it: OVER or ADD through the opacity; a tint
// takes away what it covers by the faded alpha (OUT_REVERSE) and adds its colours through a
// per-channel mask (`tint`: a8r8g8b8, already faded).
struct QuadBlend {
    bool additive = false, tinted = false;
    std::uint8_t opacity = 255;
    std::uint32_t tint = 0;
};

// The pixels [x0, x1) x [y0, y1) of `dst` drawn from `src` (its transform and filter set).
inline void compositeQuad(pixman_image_t* src, pixman_image_t* dst, const QuadBlend& b, int x0, int y0, int x1,
                          int y1) {
    if (x0 >= x1 || y0 >= y1) return;
    std::uint32_t fade = engine::packArgb(b.opacity, b.opacity, b.opacity, b.opacity), tint = b.tint;
    const PixmanImage fadeMask = wrapPixels(&fade, 1, 1), tintMask = wrapPixels(&tint, 1, 1);
    pixman_image_set_repeat(fadeMask.get(), PIXMAN_REPEAT_NORMAL);
    pixman_image_set_repeat(tintMask.get(), PIXMAN_REPEAT_NORMAL);
    pixman_image_set_component_alpha(tintMask.get(), 1);
    pixman_image_t* faded = b.opacity < 255 ? fadeMask.get() : nullptr;
    const auto composite = [&](pixman_op_t op, pixman_image_t* mask) {
        pixman_image_composite32(op, src, mask, dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    };
    if (!b.tinted) {
        composite(b.additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER, faded);
    } else {
        if (!b.additive) composite(PIXMAN_OP_OUT_REVERSE, faded);
        composite(PIXMAN_OP_ADD, tintMask.get());
    }
}

}  // namespace render_test
