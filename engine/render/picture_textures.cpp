#include "engine/render/picture_textures.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/core/argb.hpp"
#include "engine/core/log.hpp"
#include "engine/core/picture.hpp"

namespace engine {
namespace {

// Each picture on a page is ringed by a copy of its own edge texels, so that filtering at
// its border never reads a neighbour.
constexpr int kGutter = 1;

SDL_Texture* makeTexture(SDL_Renderer* renderer, int w, int h, const std::string& what) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) log("window: cannot make a texture of " + what + " (" + SDL_GetError() + ")");
    return t;
}

// The straight pixels of `img` with its edges repeated kGutter texels outwards.
std::vector<std::uint32_t> withGutter(const std::vector<std::uint32_t>& straight, int w, int h) {
    const int gw = w + 2 * kGutter, gh = h + 2 * kGutter;
    std::vector<std::uint32_t> out(std::size_t(gw) * std::size_t(gh));
    for (int y = 0; y < gh; ++y) {
        const int sy = std::clamp(y - kGutter, 0, h - 1);
        for (int x = 0; x < gw; ++x)
            out[std::size_t(y) * std::size_t(gw) + std::size_t(x)] =
                straight[std::size_t(sy) * std::size_t(w) + std::size_t(std::clamp(x - kGutter, 0, w - 1))];
    }
    return out;
}

}  // namespace

// A page filled shelf by shelf, left to right.
struct PictureTextures::Page {
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0, shelf = 0;  // the next free place and the current shelf's height
    int users = 0;

    bool fits(int w, int h) const {
        if (x + w <= kPageSize && y + h <= kPageSize) return true;
        return y + shelf + h <= kPageSize && w <= kPageSize;
    }
    SDL_Point place(int w, int h) {
        if (x + w > kPageSize) x = 0, y += shelf, shelf = 0;
        const SDL_Point at{x, y};
        x += w;
        shelf = std::max(shelf, h);
        return at;
    }
};

PictureTextures::PictureTextures() = default;

PictureTextures::~PictureTextures() {
    if (listener_ >= 0) PictureCache::get().removeListener(listener_);
    clear();
}

void PictureTextures::listen() {
    if (listener_ < 0)
        listener_ = PictureCache::get().addReleaseListener([this](const Picture& p) { drop(p); });
}

PictureTextures::Page* PictureTextures::pageWithRoom(int w, int h, SDL_Renderer* renderer) {
    if (!pages_.empty() && pages_.back()->fits(w, h)) return pages_.back().get();
    auto page = std::make_unique<Page>();
    page->texture = makeTexture(renderer, kPageSize, kPageSize, "a page of small pictures");
    if (!page->texture) return nullptr;
    pages_.push_back(std::move(page));
    return pages_.back().get();
}

TexturePlace PictureTextures::textureFor(const Picture& picture, SDL_Renderer* renderer) {
    if (auto it = textures_.find(&picture); it != textures_.end()) return it->second.place;
    const Image& img = picture.image();
    if (img.width <= 0 || img.height <= 0) return {};
    // Straight colours, for SDL's blend modes (the software renderer has no premultiplied one).
    const std::vector<std::uint32_t> straight = straightPixels(img);
    Entry e;
    const int gw = img.width + 2 * kGutter, gh = img.height + 2 * kGutter;
    if (img.width <= kSmall && img.height <= kSmall) e.page = pageWithRoom(gw, gh, renderer);
    if (e.page) {
        const SDL_Point at = e.page->place(gw, gh);
        const SDL_Rect slot{at.x, at.y, gw, gh};
        const std::vector<std::uint32_t> ringed = withGutter(straight, img.width, img.height);
        SDL_UpdateTexture(e.page->texture, &slot, ringed.data(), gw * 4);
        ++e.page->users;
        e.place = {e.page->texture, {float(kPageSize), float(kPageSize)},
                   Rect(float(at.x + kGutter), float(at.y + kGutter), float(img.width), float(img.height))};
    } else {
        SDL_Texture* own = makeTexture(renderer, img.width, img.height, picture.name);
        if (!own) return {};
        SDL_UpdateTexture(own, nullptr, straight.data(), img.width * 4);
        e.place = {own, {float(img.width), float(img.height)}, Rect(0, 0, float(img.width), float(img.height))};
    }
    textures_[&picture] = e;
    PictureCache::get().uploaded(picture);
    return e.place;
}

void PictureTextures::drop(const Picture& picture) {
    const auto it = textures_.find(&picture);
    if (it == textures_.end()) return;
    Page* page = it->second.page;
    if (!page) {
        SDL_DestroyTexture(it->second.place.texture);
    } else if (--page->users == 0) {
        SDL_DestroyTexture(page->texture);
        std::erase_if(pages_, [&](const std::unique_ptr<Page>& p) { return p.get() == page; });
    }
    textures_.erase(it);
}

void PictureTextures::clear() {
    for (auto& [picture, entry] : textures_)
        if (!entry.page) SDL_DestroyTexture(entry.place.texture);
    for (auto& page : pages_) SDL_DestroyTexture(page->texture);
    textures_.clear();
    pages_.clear();
}

}  // namespace engine
