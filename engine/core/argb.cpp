/*
 * Converts pixel words between straight and premultiplied alpha, one word at a time or a whole
 * picture; straightPixels() leaves the image as it is and returns a converted copy.
 */
#include "engine/core/argb.hpp"

#include <algorithm>

#include "engine/core/picture.hpp"

namespace engine {
namespace {

// x / 255 rounded, for x in 0..255*255.
std::uint32_t div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Undoes the scaling by alpha, rounded by adding a / 2: c = 64 with a = 128 gives (16320 + 64) /
// 128 = 128. The cap matters when c exceeds a; a must not be 0.
std::uint8_t scaleUp(std::uint8_t c, std::uint8_t a) {
    return std::uint8_t(std::min(255u, (std::uint32_t(c) * 255 + a / 2) / a));
}

}  // namespace

std::uint32_t premultiply(std::uint32_t w) {
    const std::uint8_t a = alphaOf(w);
    if (a == 255) return w;
    return packArgb(a, std::uint8_t(div255(redOf(w) * a)), std::uint8_t(div255(greenOf(w) * a)),
                    std::uint8_t(div255(blueOf(w) * a)));
}

std::uint32_t unpremultiply(std::uint32_t w) {
    const std::uint8_t a = alphaOf(w);
    if (a == 255) return w;
    // Must come before scaleUp(), which divides by a.
    if (a == 0) return 0;
    return packArgb(a, scaleUp(redOf(w), a), scaleUp(greenOf(w), a), scaleUp(blueOf(w), a));
}

void premultiplyAll(std::vector<std::uint32_t>& words) {
    for (std::uint32_t& w : words) w = premultiply(w);
}

std::vector<std::uint32_t> straightPixels(const Image& img) {
    std::vector<std::uint32_t> out(img.argb.size());
    std::transform(img.argb.begin(), img.argb.end(), out.begin(), unpremultiply);
    return out;
}

}  // namespace engine
