// PictureTextures: the SDL window's textures of pictures. A picture becomes a texture on its
// first drawing and its decoded copy goes at once (the texture is the copy); the texture
// goes when the picture cache lets the picture's pixels go (a scene left long ago) or when
// the window closes. Only the window's own code includes this header.
#pragma once

#include <unordered_map>

#include "engine/core/math.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct Picture;

class PictureTextures {
public:
    PictureTextures() = default;
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;
    ~PictureTextures();

    // Starts hearing the picture cache's releases (once the renderer exists).
    void listen();
    // The picture's texture, made on first use; null (logged) when SDL cannot hold it.
    // `texels` is set to the texture's size in pixels.
    SDL_Texture* textureFor(const Picture& picture, SDL_Renderer* renderer, Size& texels);
    void drop(const Picture& picture);
    void clear();

private:
    struct Entry {
        SDL_Texture* handle = nullptr;
        Size texels;
    };
    std::unordered_map<const Picture*, Entry> textures_;
    int listener_ = -1;
};

}  // namespace engine
