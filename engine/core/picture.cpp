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

// Decoded pixels are whole pixels: a size of 0.4 still gives one.
Size pixelSize(Size s) {
    return {static_cast<float>(std::max(1L, std::lround(s.width))),
            static_cast<float>(std::max(1L, std::lround(s.height)))};
}

// The pixels of a picture cut to `box`: at least one texel, so that a picture with nothing
// visible still has an image to hand out (no quad ever reads it).
Size keptSize(const PixelBox& box) {
    return {static_cast<float>(std::max(1, box.width)), static_cast<float>(std::max(1, box.height))};
}

bool visible(std::uint32_t word) { return (word >> 24) != 0; }

// The box's texels of a whole decoded picture; texels the picture lacks are transparent.
// The image always has the box's size, so the quads already made for the box stay right
// (a picture drawn as a texture has its quads made before its pixels are decoded): a file
// the box does not belong to is shown cut, and `cutVisible` says so.
Image cropped(const Image& whole, const PixelBox& box, bool& cutVisible) {
    Image out;
    out.width = std::max(1, box.width);
    out.height = std::max(1, box.height);
    out.argb.assign(static_cast<std::size_t>(out.width) * out.height, 0u);
    cutVisible = whole.width < box.x + box.width || whole.height < box.y + box.height;
    for (int y = 0; y < whole.height; ++y)
        for (int x = 0; x < whole.width; ++x) {
            const std::uint32_t word = whole.argb[static_cast<std::size_t>(y) * whole.width + x];
            const int bx = x - box.x, by = y - box.y;
            if (bx >= 0 && by >= 0 && bx < box.width && by < box.height)
                out.argb[static_cast<std::size_t>(by) * out.width + bx] = word;
            else if (visible(word))
                cutVisible = true;
        }
    return out;
}
}  // namespace

Image Picture::decodeOrBlank() const {
    std::optional<Image> img;
    if (!placeholder && decode_) img = decode_();
    if (!img || img->width <= 0 || img->height <= 0) return blank(kept ? keptSize(*kept) : size, true);
    if (!kept) return std::move(*img);
    bool cutVisible = false;
    Image out = cropped(*img, *kept, cutVisible);
    if (cutVisible && !toldCut_) {
        toldCut_ = true;
        log("picture " + name + ": the size index does not match the file (visible pixels outside " +
            "its box, or another size); shown cut to the box");
    }
    return out;
}

const Image& Picture::image() const {
    if (owner_) return owner_->pixelsOf(*this);
    if (!pixels_) pixels_ = std::make_unique<Image>(decodeOrBlank());
    return *pixels_;
}

std::size_t Picture::bytes() const {
    const Size s = kept ? keptSize(*kept) : pixelSize(size);
    return static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4;
}

PictureRef::PictureRef(const Picture* picture) : picture_(picture) {
    if (picture_ && picture_->owner_) picture_->owner_->held(*picture_);
    else if (picture_) ++picture_->users_;
}

PictureRef& PictureRef::operator=(PictureRef other) noexcept {
    std::swap(picture_, other.picture_);
    return *this;
}

PictureRef::~PictureRef() {
    if (!picture_) return;
    if (picture_->owner_) picture_->owner_->unheld(*picture_);
    else --picture_->users_;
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
    pic->owner_ = this;
    std::optional<Size> size;
    if (loader_) size = loader_->probe(name);
    if (size) {
        pic->size = *size;
        pic->kept = loader_->keptBox(name);
        std::shared_ptr<PictureLoader> loader = loader_;
        pic->decode_ = [loader, name]() { return loader->decode(name); };
    } else {
        // Its drop zone or tool keeps the size the picture would have had.
        pic->size = loader_ ? loader_->expectedSize(name).value_or(kPlaceholderSize) : kPlaceholderSize;
        pic->placeholder = true;
        // The loader has said what is wrong with the file; a test table has no files.
        if (!loader_) log("picture " + name + ": no picture loader");
    }
    const Picture* raw = pic.get();
    cache_.emplace(name, std::move(pic));
    return raw;
}

void PictureCache::clear() {
    for (auto& [name, pic] : cache_) {
        if (pic->resident_) evict(*pic);
        // Still held by a node of an old scene: it lives on, outside the cache's books.
        if (pic->users_ > 0) {
            pic->owner_ = nullptr;
            dropped_.push_back(std::move(pic));
        }
    }
    cache_.clear();
    idle_.clear();
    residentBytes_ = idleBytes_ = 0;
}

void PictureCache::setIdleBudget(std::size_t bytes) {
    idleBudget_ = bytes;
    trim(nullptr);
}

const Image& PictureCache::pixelsOf(const Picture& picture) {
    if (!picture.pixels_) {
        picture.pixels_ = std::make_unique<Image>(picture.decodeOrBlank());
        if (!picture.resident_) makeResident(picture);
    }
    return *picture.pixels_;
}

void PictureCache::uploaded(const Picture& picture) {
    if (picture.owner_ != this) return;
    if (!picture.resident_) makeResident(picture);
    picture.pixels_.reset();
}

void PictureCache::makeResident(const Picture& picture) {
    picture.resident_ = true;
    residentBytes_ += picture.bytes();
    if (picture.users_ == 0) {
        picture.idleAt_ = idle_.insert(idle_.end(), &picture);
        idleBytes_ += picture.bytes();
        trim(&picture);  // the caller is about to use these pixels
    }
}

void PictureCache::held(const Picture& picture) {
    if (picture.users_++ > 0 || !picture.resident_) return;
    idle_.erase(picture.idleAt_);
    idleBytes_ -= picture.bytes();
}

void PictureCache::unheld(const Picture& picture) {
    if (--picture.users_ > 0 || !picture.resident_) return;
    picture.idleAt_ = idle_.insert(idle_.end(), &picture);
    idleBytes_ += picture.bytes();
    trim(nullptr);
}

void PictureCache::evict(const Picture& picture) {
    if (picture.users_ == 0) {
        idle_.erase(picture.idleAt_);
        idleBytes_ -= picture.bytes();
    }
    residentBytes_ -= picture.bytes();
    picture.resident_ = false;
    picture.pixels_.reset();
    for (const auto& [id, listener] : listeners_) listener(picture);
}

void PictureCache::trim(const Picture* keep) {
    while (idleBytes_ > idleBudget_ && !idle_.empty() && idle_.front() != keep)
        evict(*idle_.front());
}

int PictureCache::addReleaseListener(std::function<void(const Picture&)> listener) {
    listeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void PictureCache::removeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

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
