#include "engine/sdl/picture_textures.hpp"

#include <SDL.h>

#include <string>

#include "engine/core/argb.hpp"
#include "engine/core/atlas_pages.hpp"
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
    const std::optional<Entry> entry = upload(img, renderer);
    if (!entry) {
        log("window: cannot make a texture of " + picture.name + " (" + SDL_GetError() + ")");
        return {};
    }
    textures_[&picture] = *entry;
    // A picture drawn by parts keeps its decoded copy: each new part is cut from it.
    if (parts_.find(&picture) == parts_.end()) PictureCache::get().uploaded(picture);
    return entry->place;
}

TexturePlace PictureTextures::textureFor(const Picture& picture, const Rect& part, SDL_Renderer* renderer) {
    // The picture's pixels, known without decoding them.
    const float w = picture.kept ? float(picture.kept->width) : picture.size.width;
    const float h = picture.kept ? float(picture.kept->height) : picture.size.height;
    if (part.minX() <= 0 && part.minY() <= 0 && part.maxX() >= w && part.maxY() >= h)
        return textureFor(picture, renderer);
    std::vector<std::pair<PixelBox, Entry>>& known = parts_[&picture];
    const Image& img = picture.image();
    if (img.width <= 0 || img.height <= 0) return {};
    const PixelBox texels = texelsReached(part, img.width, img.height);
    for (const auto& [box, entry] : known)
        if (box == texels) return entry.place;
    std::optional<Entry> entry = upload(texelsIn(img, texels), renderer);
    if (!entry) {
        log("window: cannot make a texture of a part of " + picture.name + " (" + SDL_GetError() + ")");
        return {};
    }
    // The part's texels at its place; the picture's origin where it would lie.
    entry->place.area = Rect(entry->place.area.minX() - float(texels.x), entry->place.area.minY() - float(texels.y),
                             float(img.width), float(img.height));
    known.emplace_back(texels, *entry);
    return entry->place;
}

std::optional<PictureTextures::Entry> PictureTextures::upload(const Image& img, SDL_Renderer* renderer) {
    if (share_) {
        if (const auto spot = atlas_.add(img, renderer)) {
            const float page = float(spot->pageSide);
            const Rect area(spot->origin.x, spot->origin.y, float(img.width), float(img.height));
            return Entry{{spot->page, {page, page}, area}, spot};
        }
    }
    return ownTexture(img, renderer);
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

void PictureTextures::release(const Entry& entry) {
    if (entry.spot)
        atlas_.remove(*entry.spot);
    else
        SDL_DestroyTexture(entry.place.texture);
}

void PictureTextures::drop(const Picture& picture) {
    if (const auto it = textures_.find(&picture); it != textures_.end()) {
        release(it->second);
        textures_.erase(it);
    }
    if (const auto it = parts_.find(&picture); it != parts_.end()) {
        for (const auto& [box, entry] : it->second) release(entry);
        parts_.erase(it);
    }
}

void PictureTextures::clear() {
    for (auto& [picture, entry] : textures_)
        if (!entry.spot) SDL_DestroyTexture(entry.place.texture);
    for (auto& [picture, entries] : parts_)
        for (const auto& [box, entry] : entries)
            if (!entry.spot) SDL_DestroyTexture(entry.place.texture);
    textures_.clear();
    parts_.clear();
    atlas_.clear();
}

}  // namespace engine
