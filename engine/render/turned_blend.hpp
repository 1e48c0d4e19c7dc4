// The blends of turned_rows.hpp one pixel at a time, with pixman's rounding: x * y / 255 as
// (t + (t >> 8)) >> 8 with t = x * y + 128, sums saturated at 255 a channel.
#pragma once

#include <cstdint>

#include "engine/render/turned_rows.hpp"

namespace engine::turned {

constexpr std::uint32_t times(std::uint32_t x, std::uint32_t y) {
    const std::uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Each channel of w by f (0..255), or by the same channel of m.
constexpr std::uint32_t channelsTimes(std::uint32_t w, std::uint32_t f) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= times(w >> shift & 255, f) << shift;
    return out;
}
constexpr std::uint32_t channelsTimesEach(std::uint32_t w, std::uint32_t m) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= times(w >> shift & 255, m >> shift & 255) << shift;
    return out;
}
constexpr std::uint32_t addSaturated(std::uint32_t a, std::uint32_t b) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t sum = (a >> shift & 255) + (b >> shift & 255);
        out |= (sum > 255 ? 255 : sum) << shift;
    }
    return out;
}

// Sample s (premultiplied) onto d.
constexpr std::uint32_t blendByRule(std::uint32_t s, std::uint32_t d, const Blend& b) {
    if (b.tinted) {
        if (!b.additive) d = channelsTimes(d, 255 - times(s >> 24, b.opacity));
        return addSaturated(d, channelsTimesEach(s, b.tint));
    }
    s = channelsTimes(s, b.opacity);
    return addSaturated(s, b.additive ? d : channelsTimes(d, 255 - (s >> 24)));
}

}  // namespace engine::turned
