#include "engine/render/texture_atlas.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/argb.hpp"
#include "engine/core/log.hpp"
#include "engine/core/picture.hpp"

namespace engine {
namespace {

// The image's straight pixels with `border` pixels around, each a copy of the nearest edge
// pixel.
std::vector<std::uint32_t> bordered(const Image& img, int border) {
    const std::vector<std::uint32_t> straight = straightPixels(img);
    const int w = img.width + 2 * border, h = img.height + 2 * border;
    std::vector<std::uint32_t> out(std::size_t(w) * std::size_t(h));
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - border, 0, img.height - 1);
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - border, 0, img.width - 1);
            out[std::size_t(y) * std::size_t(w) + std::size_t(x)] =
                straight[std::size_t(sy) * std::size_t(img.width) + std::size_t(sx)];
        }
    }
    return out;
}

}  // namespace

bool TextureAtlas::takes(int width, int height) {
    return width > 0 && height > 0 && width <= kLargestSide && height <= kLargestSide;
}

std::optional<TextureAtlas::Spot> TextureAtlas::add(const Image& img, SDL_Renderer* renderer) {
    if (!takes(img.width, img.height)) return std::nullopt;
    const int w = img.width + 2 * kBorder, h = img.height + 2 * kBorder;
    Page* page = nullptr;
    std::optional<ShelfPacker::Slot> slot;
    for (Page& p : pages_)
        if ((slot = p.packer.place(w, h))) {
            page = &p;
            break;
        }
    if (!page) {
        page = newPage(renderer);
        if (!page) return std::nullopt;
        slot = page->packer.place(w, h);
    }
    const std::vector<std::uint32_t> pixels = bordered(img, kBorder);
    const SDL_Rect area{slot->x, slot->y, w, h};
    SDL_UpdateTexture(page->texture, &area, pixels.data(), w * 4);
    return Spot{page->texture, {float(slot->x + kBorder), float(slot->y + kBorder)}, *slot};
}

TextureAtlas::Page* TextureAtlas::newPage(SDL_Renderer* renderer) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             kPageSide, kPageSide);
    if (!texture) {
        log(std::string("window: cannot make a texture page for small pictures (") + SDL_GetError() + ")");
        return nullptr;
    }
    pages_.push_back({texture});
    return &pages_.back();
}

void TextureAtlas::remove(const Spot& spot) {
    const auto it = std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.texture == spot.page; });
    if (it == pages_.end()) return;
    it->packer.release(spot.slot);
    if (!it->packer.empty()) return;
    SDL_DestroyTexture(it->texture);
    pages_.erase(it);
}

void TextureAtlas::clear() {
    for (Page& p : pages_) SDL_DestroyTexture(p.texture);
    pages_.clear();
}

}  // namespace engine
