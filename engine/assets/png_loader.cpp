#include "engine/assets/png_loader.hpp"

#include <png.h>

#include <bit>
#include <cstdint>
#include <memory>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/png_header.hpp"
#include "engine/core/argb.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

// libpng's byte order that lays each pixel out as one native 0xAARRGGBB word.
constexpr png_uint_32 kWordFormat =
    std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

}  // namespace

std::optional<Image> decodePng(std::string_view bytes, const std::string& what) {
    if (!pngHeaderSize(bytes, what)) return std::nullopt;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    // The simplified API does the conversions (palette, grey, 16-bit, interlace) for us
    // and reports faults in `message` instead of jumping out of our frames.
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) {
        pictureFault(what, std::string("corrupt PNG (") + png.message + ")");
        return std::nullopt;
    }
    png.format = kWordFormat;
    Image img;
    img.width = int(png.width);
    img.height = int(png.height);
    img.argb.resize(std::size_t(img.width) * std::size_t(img.height));
    if (!png_image_finish_read(&png, nullptr, img.argb.data(), 0, nullptr)) {
        pictureFault(what, std::string("corrupt or truncated PNG (") + png.message + ")");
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
    // Screenshots are written often and read rarely: no row filters and light compression
    // make them several times faster to write for files a few percent larger.
    png.flags = PNG_IMAGE_FLAG_FAST;
    if (!png_image_write_to_file(&png, path.c_str(), 0, straight.data(), 0, nullptr)) {
        log("screenshot " + path + ": cannot write PNG (" + png.message + ")");
        return false;
    }
    return true;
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
