#include "engine/render/picture_textures.hpp"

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

SDL_Texture* PictureTextures::textureFor(const Picture& picture, SDL_Renderer* renderer, Size& texels) {
    if (auto it = textures_.find(&picture); it != textures_.end()) {
        texels = it->second.texels;
        return it->second.handle;
    }
    const Image& img = picture.image();
    SDL_Texture* handle = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                            img.width, img.height);
    if (!handle) {
        log("window: cannot make a texture of " + picture.name + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    // Straight colours, for SDL's blend modes (the software renderer has no premultiplied one).
    const std::vector<std::uint32_t> straight = straightPixels(img);
    SDL_UpdateTexture(handle, nullptr, straight.data(), img.width * 4);
    texels = {float(img.width), float(img.height)};
    textures_[&picture] = {handle, texels};
    PictureCache::get().uploaded(picture);
    return handle;
}

void PictureTextures::drop(const Picture& picture) {
    const auto it = textures_.find(&picture);
    if (it == textures_.end()) return;
    SDL_DestroyTexture(it->second.handle);
    textures_.erase(it);
}

void PictureTextures::clear() {
    for (auto& [picture, entry] : textures_) SDL_DestroyTexture(entry.handle);
    textures_.clear();
}

}  // namespace engine
