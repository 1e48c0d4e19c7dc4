#include "engine/assets/png_loader.hpp"

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/asset_files.hpp"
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

void fault(const std::string& what, const std::string& why) {
    log("picture " + what + ": " + why);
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
    png.format = PNG_FORMAT_RGBA;
    Image img;
    img.width = int(png.width);
    img.height = int(png.height);
    img.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, img.rgba.data(), 0, nullptr)) {
        fault(what, std::string("corrupt or truncated PNG (") + png.message + ")");
        png_image_free(&png);
        return std::nullopt;
    }
    return img;
}

PngPictureLoader::PngPictureLoader() : dir_(assetDir()), index_(readPictureIndex(dir_)) {
    expected_ = index_.empty() ? readPictureIndex(builtAssetDir()) : index_;
    std::error_code error;
    for (const auto& [name, entry] : index_) {
        const auto bytes = std::filesystem::file_size(std::filesystem::path(dir_) / name, error);
        if (!error) fileBytes_[name] = bytes;
    }
}

std::optional<Size> PngPictureLoader::expectedSize(const std::string& name) {
    const auto it = expected_.find(name);
    if (it == expected_.end()) return std::nullopt;
    return it->second.size;
}

std::optional<Size> PngPictureLoader::probe(const std::string& name) {
    // A file the generator wrote, still as it wrote it: no need to open it.
    if (const auto found = fileBytes_.find(name); found != fileBytes_.end() && dir_ == assetDir()) {
        const IndexedPicture& entry = index_.at(name);
        if (entry.bytes == found->second) return entry.size;
    }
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
