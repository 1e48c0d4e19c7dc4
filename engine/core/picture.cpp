#include "engine/core/picture.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/argb.hpp"
#include "engine/core/log.hpp"

namespace engine {

namespace {
Image blank(Size s, bool checkered) {
    Image img;
    img.width = std::max(1, static_cast<int>(std::lround(s.width)));
    img.height = std::max(1, static_cast<int>(std::lround(s.height)));
    img.argb.assign(static_cast<std::size_t>(img.width) * img.height, packArgb(255, 255, 255, 255));
    if (checkered) {
        // Magenta and black squares: a missing picture is obvious on screen.
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const bool on = ((x / 8) + (y / 8)) % 2 == 0;
                img.argb[static_cast<std::size_t>(y) * img.width + x] =
                    on ? packArgb(255, 255, 0, 255) : packArgb(255, 0, 0, 0);
            }
    }
    return img;
}
}  // namespace

const Image& Picture::image() const {
    if (!pixels) {
        std::optional<Image> img;
        if (!placeholder && decode) img = decode();
        if (img && img->width > 0 && img->height > 0) {
            pixels = std::make_unique<Image>(std::move(*img));
        } else {
            pixels = std::make_unique<Image>(blank(size, true));
        }
    }
    return *pixels;
}

PictureCache& PictureCache::get() {
    static PictureCache* c = new PictureCache;  // never destroyed: sprites point into it
    return *c;
}

void PictureCache::setLoader(std::shared_ptr<PictureLoader> loader) {
    loader_ = std::move(loader);
    clear();
}

const Picture* PictureCache::picture(const std::string& name) {
    auto it = cache_.find(name);
    if (it != cache_.end()) return it->second.get();
    auto pic = std::make_unique<Picture>();
    pic->name = name;
    std::optional<Size> size;
    if (loader_) size = loader_->probe(name);
    if (size) {
        pic->size = *size;
        std::shared_ptr<PictureLoader> loader = loader_;
        pic->decode = [loader, name]() { return loader->decode(name); };
    } else {
        pic->size = kPlaceholderSize;
        pic->placeholder = true;
        // The loader has said what is wrong with the file; a test table has no files.
        if (!loader_) log("picture " + name + ": no picture loader");
    }
    const Picture* raw = pic.get();
    cache_.emplace(name, std::move(pic));
    return raw;
}

void PictureCache::clear() { cache_.clear(); }

SizeTableLoader::SizeTableLoader(std::unordered_map<std::string, Size> sizes, Size fallback)
    : sizes_(std::move(sizes)), fallback_(fallback) {}

std::optional<Size> SizeTableLoader::probe(const std::string& name) {
    auto it = sizes_.find(name);
    if (it != sizes_.end()) return it->second;
    if (fallback_.width > 0 || fallback_.height > 0) return fallback_;
    log("picture " + name + ": missing");
    return std::nullopt;
}

std::optional<Image> SizeTableLoader::decode(const std::string& name) {
    std::optional<Size> s = probe(name);
    if (!s) return std::nullopt;
    return blank(*s, false);
}

}  // namespace engine
