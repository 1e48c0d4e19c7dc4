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

}  // namespace render_test
