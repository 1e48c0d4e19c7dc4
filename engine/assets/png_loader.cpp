#include "engine/assets/png_loader.hpp"

#include <png.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <memory>

#include "engine/assets/asset_files.hpp"
#include "engine/core/argb.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
constexpr std::size_t kHeaderBytes = 24;
// Beyond this a picture is a broken file, not art: refuse before allocating for it.
constexpr std::uint32_t kMaxSide = 8192;

std::uint32_t bigEndian32(std::string_view b, std::size_t at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint32_t(std::uint8_t(b[at + 3]));
}

// libpng's byte order that lays each pixel out as one native 0xAARRGGBB word.
constexpr png_uint_32 kWordFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

void fault(const std::string& what, const std::string& why) {
    logOnce("picture " + what + ": " + why);
}

}  // namespace

std::optional<Size> pngHeaderSize(std::string_view b, const std::string& what) {
    if (b.size() < kHeaderBytes) {
        fault(what, "truncated PNG header");
        return std::nullopt;
    }
    if (png_sig_cmp(reinterpret_cast<png_const_bytep>(b.data()), 0, 8) != 0) {
        fault(what, "not a PNG file");
        return std::nullopt;
    }
    if (b.substr(12, 4) != "IHDR") {
        fault(what, "corrupt PNG header (no IHDR first)");
        return std::nullopt;
    }
    const std::uint32_t w = bigEndian32(b, 16), h = bigEndian32(b, 20);
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        fault(what, "bad PNG size " + std::to_string(w) + "x" + std::to_string(h));
        return std::nullopt;
    }
    return Size{float(w), float(h)};
}

std::optional<Image> decodePng(std::string_view bytes, const std::string& what) {
    if (!pngHeaderSize(bytes, what)) return std::nullopt;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // The simplified API does the conversions (palette, grey, 16-bit, interlace) for us
    // and reports faults in `message` instead of jumping out of our frames.
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        fault(what, std::string("corrupt PNG (") + png.message + ")");
        return std::nullopt;
    }
    png.format = kWordFormat;
    Image img;
    img.width = int(png.width);
    img.height = int(png.height);
    img.argb.resize(std::size_t(img.width) * std::size_t(img.height));
    if (!png_image_finish_read(&png, nullptr, img.argb.data(), 0, nullptr)) {
        fault(what, std::string("corrupt or truncated PNG (") + png.message + ")");
        png_image_free(&png);
        return std::nullopt;
    }
    premultiplyAll(img.argb);
    return img;
}

bool writePng(const Image& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0 ||
        image.argb.size() != std::size_t(image.width) * std::size_t(image.height)) {
        log("screenshot " + path + ": image has no pixels or a wrong size");
        return false;
    }
    const std::vector<std::uint32_t> straight = straightPixels(image);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = kWordFormat;
    if (!png_image_write_to_file(&png, path.c_str(), 0, straight.data(), 0, nullptr)) {
        log("screenshot " + path + ": cannot write PNG (" + png.message + ")");
        return false;
    }
    return true;
}

std::optional<Size> PngPictureLoader::probe(const std::string& name) {
    const std::string path = assetPath(name);
    if (path.empty()) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fault(name, "missing (" + path + ")");
        return std::nullopt;
    }
    std::string header(kHeaderBytes, '\0');
    in.read(header.data(), std::streamsize(header.size()));
    header.resize(std::size_t(in.gcount()));
    return pngHeaderSize(header, name);
}

std::optional<Image> PngPictureLoader::decode(const std::string& name) {
    const auto bytes = readAssetFile(name);
    if (!bytes) return std::nullopt;
    return decodePng(*bytes, name);
}

void installAssetPictures() {
    PictureCache::get().setLoader(std::make_shared<PngPictureLoader>());
}

}  // namespace engine
