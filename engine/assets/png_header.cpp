#include "engine/assets/png_header.hpp"

#include <cstdint>
#include <fstream>

#include "engine/assets/asset_files.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
constexpr std::size_t kHeaderBytes = 24;

std::uint32_t bigEndian32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

}  // namespace

void pictureFault(const std::string& what, const std::string& why) {
    logOnce("picture " + what + ": " + why);
}

std::optional<Size> pngHeaderSize(std::string_view b, const std::string& what) {
    if (b.size() < kHeaderBytes) {
        pictureFault(what, "truncated PNG header");
        return std::nullopt;
    }
    if (b.substr(0, 8) != std::string_view(kSignature, 8)) {
        pictureFault(what, "not a PNG file");
        return std::nullopt;
    }
    if (b.substr(12, 4) != "IHDR") {
        pictureFault(what, "corrupt PNG header (no IHDR first)");
        return std::nullopt;
    }
    const std::uint32_t w = bigEndian32(b, 16), h = bigEndian32(b, 20);
    if (w == 0 || h == 0 || w > kMaxPngSide || h > kMaxPngSide) {
        pictureFault(what, "bad PNG size " + std::to_string(w) + "x" + std::to_string(h));
        return std::nullopt;
    }
    return Size{float(w), float(h)};
}

std::optional<Size> probePngFile(const std::string& name) {
    const std::string path = assetPath(name);
    if (path.empty()) return std::nullopt;
    if (isFolder(path)) {
        pictureFault(name, std::string(kFolderNotFile) + " (" + path + ")");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        pictureFault(name, "missing (" + path + ")");
        return std::nullopt;
    }
    std::string header(kHeaderBytes, '\0');
    in.read(header.data(), std::streamsize(header.size()));
    header.resize(std::size_t(in.gcount()));
    return pngHeaderSize(header, name);
}

}  // namespace engine
