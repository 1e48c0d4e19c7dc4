/*
 * Hands out bordered places on square pages, each with its own packer. add tries the current page,
 * then the others, then opens one, and onPage makes whichever page took the picture the current
 * one. remove and abandon empty a page's entry instead of erasing it, so other page numbers stay
 * valid. withBorder, texelsReached and texelsIn prepare the texels.
 */
#include "engine/core/atlas_pages.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

int AtlasPages::pageSideFor(int maxTextureSide) {
    if (maxTextureSide <= 0) return kLargestPage;
    // A limit of 1500 gives 1024; with a limit of 300 the halving stops at 512, still too wide, so
    // the result is 0.
    int side = kLargestPage;
    while (side > maxTextureSide && side > kSmallestPage) side /= 2;
    return side <= maxTextureSide ? side : 0;
}

bool AtlasPages::takes(int width, int height) const {
    // On a 2048 page this is 512 - 4 = 508, so that picture and border together span at most a
    // quarter of the side.
    const int largest = side_ / 4 - 2 * kBorder;
    return width > 0 && height > 0 && width <= largest && height <= largest;
}

std::optional<AtlasPages::Spot> AtlasPages::onPage(int page, int width, int height) {
    auto& packer = pages_[std::size_t(page)];
    if (!packer) return std::nullopt;
    const auto slot = packer->place(width + 2 * kBorder, height + 2 * kBorder);
    if (!slot) return std::nullopt;
    current_ = page;
    // x and y point inside the border, while the slot keeps the whole bordered place, which remove
    // gives back to the packer.
    return Spot{page, slot->x + kBorder, slot->y + kBorder, false, *slot};
}

std::optional<AtlasPages::Spot> AtlasPages::add(int width, int height) {
    if (!takes(width, height)) return std::nullopt;
    if (current_ >= 0)
        if (auto spot = onPage(current_, width, height)) return spot;
    for (int page = 0; page < int(pages_.size()); ++page)
        if (auto spot = onPage(page, width, height)) return spot;
    auto freed = std::find(pages_.begin(), pages_.end(), std::nullopt);
    const int page = int(freed - pages_.begin());
    if (freed == pages_.end()) pages_.emplace_back();
    pages_[std::size_t(page)].emplace(side_, side_);
    auto spot = onPage(page, width, height);
    if (spot) spot->newPage = true;
    return spot;
}

bool AtlasPages::remove(const Spot& spot) {
    if (spot.page < 0 || spot.page >= int(pages_.size()) || !pages_[std::size_t(spot.page)]) return false;
    auto& packer = pages_[std::size_t(spot.page)];
    packer->release(spot.slot);
    if (!packer->empty()) return false;
    packer.reset();
    if (current_ == spot.page) current_ = -1;
    return true;
}

// Drops the whole packer without releasing the slot, so any other spot on that page goes with it.
void AtlasPages::abandon(const Spot& spot) {
    if (spot.page < 0 || spot.page >= int(pages_.size())) return;
    pages_[std::size_t(spot.page)].reset();
    if (current_ == spot.page) current_ = -1;
}

void AtlasPages::clear() {
    pages_.clear();
    current_ = -1;
}

std::vector<std::uint32_t> withBorder(const std::uint32_t* pixels, int width, int height, int border) {
    const int w = width + 2 * border, h = height + 2 * border;
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        // Rows above and below the picture clamp to its first and last row; width and height must
        // be at least 1.
        const std::uint32_t* row = pixels + std::size_t(std::clamp(y - border, 0, height - 1)) * std::size_t(width);
        std::uint32_t* to = &out[std::size_t(y) * std::size_t(w)];
        std::fill(to, to + border, row[0]);
        std::copy(row, row + width, to + border);
        std::fill(to + border + width, to + w, row[width - 1]);
    }
    return out;
}

PixelBox texelsReached(const Rect& source, int width, int height) {
    const int x0 = std::clamp(int(std::floor(source.minX())), 0, std::max(0, width - 1));
    const int y0 = std::clamp(int(std::floor(source.minY())), 0, std::max(0, height - 1));
    // The end lies at least one past the start, so a source of no width still gets one texel; 10.2
    // to 12.5 gives x 10 and width 3.
    const int x1 = std::clamp(int(std::ceil(source.maxX())), x0 + 1, std::max(x0 + 1, width));
    const int y1 = std::clamp(int(std::ceil(source.maxY())), y0 + 1, std::max(y0 + 1, height));
    return {x0, y0, x1 - x0, y1 - y0};
}

Image texelsIn(const Image& img, const PixelBox& box) {
    Image out;
    // A box reaching outside the image yields an empty image instead of a read past the pixels.
    if (box.x < 0 || box.y < 0 || box.x + box.width > img.width || box.y + box.height > img.height) return out;
    out.width = box.width;
    out.height = box.height;
    out.argb.reserve(std::size_t(box.width) * std::size_t(box.height));
    for (int y = box.y; y < box.y + box.height; ++y) {
        const auto row = img.argb.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(img.width) + std::size_t(box.x));
        out.argb.insert(out.argb.end(), row, row + box.width);
    }
    return out;
}

}  // namespace engine
