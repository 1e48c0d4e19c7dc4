#include "engine/core/shelf_packer.hpp"

#include <algorithm>

namespace engine {

std::optional<ShelfPacker::Slot> ShelfPacker::place(int width, int height) {
    if (width <= 0 || height <= 0 || width > width_ || height > height_) return std::nullopt;
    std::optional<Slot> slot = reuse(width, height);
    if (!slot) slot = onShelf(width, height);
    if (!slot) slot = newShelf(width, height);
    if (slot) ++placed_;
    return slot;
}

void ShelfPacker::release(const Slot& slot) {
    freed_.push_back(slot);
    if (--placed_ > 0) return;
    // The page is empty: start it afresh rather than keep its space in pieces.
    freed_.clear();
    shelves_.clear();
}

// The smallest freed slot that holds the rectangle (a picture coming back finds its own).
std::optional<ShelfPacker::Slot> ShelfPacker::reuse(int width, int height) {
    auto best = freed_.end();
    for (auto it = freed_.begin(); it != freed_.end(); ++it) {
        if (it->width < width || it->height < height) continue;
        if (best == freed_.end() || it->width * it->height < best->width * best->height) best = it;
    }
    if (best == freed_.end()) return std::nullopt;
    const Slot slot = *best;
    freed_.erase(best);
    return slot;
}

// The lowest shelf tall enough with room left in its row, so that short rectangles do not
// waste tall shelves.
std::optional<ShelfPacker::Slot> ShelfPacker::onShelf(int width, int height) {
    Shelf* best = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height < height || width_ - s.used < width) continue;
        if (!best || s.height < best->height) best = &s;
    }
    if (!best) return std::nullopt;
    const Slot slot{best->used, best->y, width, best->height};
    best->used += width;
    return slot;
}

std::optional<ShelfPacker::Slot> ShelfPacker::newShelf(int width, int height) {
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (height_ - top < height) return std::nullopt;
    shelves_.push_back({top, height, width});
    return Slot{0, top, width, height};
}

}  // namespace engine
