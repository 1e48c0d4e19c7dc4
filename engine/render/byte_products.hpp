// pixman's product of two bytes over 255, rounded: t = x y + 128, (t + t / 256) / 256. Every
// kernel of the renderer that must give pixman's very pixels rounds its blends this way.
#pragma once

#include <cstdint>

namespace engine {

constexpr std::uint32_t byteProduct(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Each channel of w by f (0..255), as pixman fades a pixel by a one-colour mask.
constexpr std::uint32_t channelsByByte(std::uint32_t w, std::uint32_t f) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= byteProduct(w >> shift & 255, f) << shift;
    return out;
}

}  // namespace engine
