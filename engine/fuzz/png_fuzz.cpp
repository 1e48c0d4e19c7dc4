// Fuzzes the PNG reader the game decodes every picture with, and checks what it promises of
// any picture it gives: a sane size, every pixel there, colours premultiplied.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/assets/png_loader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto image = engine::decodePng(bytes, "fuzz.png");
    if (!image) return 0;
    constexpr int kMaxSide = 8192;
    const bool sized = image->width > 0 && image->height > 0 && image->width <= kMaxSide &&
                       image->height <= kMaxSide &&
                       image->argb.size() == std::size_t(image->width) * std::size_t(image->height);
    if (!sized) std::abort();
    for (const std::uint32_t p : image->argb) {
        const std::uint32_t a = p >> 24;
        if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a) std::abort();
    }
    return 0;
}
