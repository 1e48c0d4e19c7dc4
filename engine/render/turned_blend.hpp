// The blends of turned_rows.hpp one pixel at a time, with pixman's rounding (byte_products.hpp),
// sums saturated at 255 a channel.
#pragma once

#include <cstdint>

#include "engine/render/byte_products.hpp"
#include "engine/render/turned_rows.hpp"

namespace engine::turned {

// Each channel of w by the same channel of m.
constexpr std::uint32_t channelsTimesEach(std::uint32_t w, std::uint32_t m) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) out |= byteProduct(w >> shift & 255, m >> shift & 255) << shift;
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
        if (!b.additive) d = channelsByByte(d, 255 - byteProduct(s >> 24, b.opacity));
        return addSaturated(d, channelsTimesEach(s, b.tint));
    }
    s = channelsByByte(s, b.opacity);
    return addSaturated(s, b.additive ? d : channelsByByte(d, 255 - (s >> 24)));
}

}  // namespace engine::turned
