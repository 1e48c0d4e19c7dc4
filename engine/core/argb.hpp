// Pixels as 32-bit words 0xAARRGGBB, the layout pixman calls a8r8g8b8. Pictures and frames
// hold them premultiplied (each colour already scaled by alpha), so that blending is one
// multiply-add; PNG files and SDL textures take straight colours, converted here.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct Image;

constexpr std::uint32_t packArgb(std::uint8_t a, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
}
constexpr std::uint8_t alphaOf(std::uint32_t w) { return std::uint8_t(w >> 24); }
constexpr std::uint8_t redOf(std::uint32_t w) { return std::uint8_t(w >> 16); }
constexpr std::uint8_t greenOf(std::uint32_t w) { return std::uint8_t(w >> 8); }
constexpr std::uint8_t blueOf(std::uint32_t w) { return std::uint8_t(w); }

// Straight to premultiplied and back, each channel rounded; the round trip of a
// premultiplied word is exact.
std::uint32_t premultiply(std::uint32_t straight);
std::uint32_t unpremultiply(std::uint32_t premultiplied);
void premultiplyAll(std::vector<std::uint32_t>& words);
// The image's pixels with straight colours, for a file or a texture.
std::vector<std::uint32_t> straightPixels(const Image& img);

}  // namespace engine
