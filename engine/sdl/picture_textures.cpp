#include "engine/sdl/picture_textures.hpp"

#include <SDL.h>

#include <string>

#include "engine/core/argb.hpp"
#include "engine/core/log.hpp"
#include "engine/core/picture.hpp"

namespace engine {

PictureTextures::~PictureTextures() {
    if (listener_ >= 0) PictureCache::get().removeListener(listener_);
    clear();
}

void PictureTextures::listen() {
    if (listener_ < 0)
        listener_ = PictureCache::get().addReleaseListener([this](const Picture& p) { drop(p); });
}

TexturePlace PictureTextures::textureFor(const Picture& picture, SDL_Renderer* renderer) {
    if (auto it = textures_.find(&picture); it != textures_.end()) return it->second.place;
    const Image& img = picture.image();
    if (img.width <= 0 || img.height <= 0) return {};
    std::optional<Entry> entry;
    if (share_) {
        if (const auto spot = atlas_.add(img, renderer)) {
            const float page = float(spot->pageSide);
            const Rect area(spot->origin.x, spot->origin.y, float(img.width), float(img.height));
            entry = Entry{{spot->page, {page, page}, area}, spot};
        }
    }
    if (!entry) entry = ownTexture(img, renderer);
    if (!entry) {
        log("window: cannot make a texture of " + picture.name + " (" + SDL_GetError() + ")");
        return {};
    }
    textures_[&picture] = *entry;
    PictureCache::get().uploaded(picture);
    return entry->place;
}

std::optional<PictureTextures::Entry> PictureTextures::ownTexture(const Image& img, SDL_Renderer* renderer) const {
    SDL_Texture* handle = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                            img.width, img.height);
    if (!handle) return std::nullopt;
    // Straight colours, for SDL's blend modes (the software renderer has no premultiplied one).
    const std::vector<std::uint32_t> straight = straightPixels(img);
    SDL_UpdateTexture(handle, nullptr, straight.data(), img.width * 4);
    const Size size{float(img.width), float(img.height)};
    return Entry{{handle, size, Rect(0, 0, size.width, size.height)}, std::nullopt};
}

void PictureTextures::drop(const Picture& picture) {
    const auto it = textures_.find(&picture);
    if (it == textures_.end()) return;
    if (it->second.spot)
        atlas_.remove(*it->second.spot);
    else
        SDL_DestroyTexture(it->second.place.texture);
    textures_.erase(it);
}

void PictureTextures::clear() {
    for (auto& [picture, entry] : textures_)
        if (!entry.spot) SDL_DestroyTexture(entry.place.texture);
    textures_.clear();
    atlas_.clear();
}

}  // namespace engine
