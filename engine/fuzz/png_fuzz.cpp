// Fuzzes the PNG reader the game decodes every picture with, and checks what it promises of
// any picture it gives: a sane size, every pixel there, colours premultiplied.
//
// libpng refuses a chunk whose CRC is wrong before decoding it, and nearly every mutation
// breaks a CRC, so the fuzzer would spend its runs on that one check. Its simplified API, which
// the game uses, hides the handle png_set_crc_action needs, so the fuzzer mends each chunk's
// CRC instead: the mutated bytes reach the decoder itself.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/assets/png_header.hpp"
#include "engine/assets/png_loader.hpp"

namespace {

constexpr std::size_t kSignature = 8;
constexpr std::size_t kChunkHead = 8;  // length, type
constexpr std::size_t kCrc = 4;

std::uint32_t bigEndian(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

// Each whole chunk's CRC set to what its type and data give; a chunk cut short stays cut.
std::string withCrcsMended(std::string bytes) {
    for (std::size_t at = kSignature; at + kChunkHead <= bytes.size();) {
        const std::uint32_t length = bigEndian(bytes, at);
        if (length > bytes.size() - at - kChunkHead || bytes.size() - at - kChunkHead - length < kCrc) break;
        const std::size_t crcAt = at + kChunkHead + length;
        const auto* typeAndData = reinterpret_cast<const Bytef*>(bytes.data() + at + 4);
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), typeAndData, uInt(length + 4));
        for (int i = 0; i < 4; ++i) bytes[crcAt + std::size_t(i)] = char(crc >> (24 - 8 * i));
        at = crcAt + kCrc;
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes = withCrcsMended(std::string(reinterpret_cast<const char*>(data), size));
    const auto image = engine::decodePng(bytes, "fuzz.png");
    if (!image) return 0;
    constexpr int kMaxSide = int(engine::kMaxPngSide);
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
