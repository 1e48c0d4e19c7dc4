// PictureTextures: the SDL window's textures of pictures. A picture becomes a texture on its
// first drawing and its decoded copy goes at once (the texture is the copy); the texture
// goes when the picture cache lets the picture's pixels go (a scene left long ago) or when
// the window closes. Small pictures share the pages of a TextureAtlas instead of a texture
// each. Only the window's own code includes this header.
#pragma once

#include <optional>
#include <unordered_map>

#include "engine/core/math.hpp"
#include "engine/render/texture_atlas.hpp"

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
    // Where a picture's texels are: its texture (of `texels` pixels), the picture's top left
    // at `origin` in it.
    struct Placed {
        SDL_Texture* handle = nullptr;
        Size texels;
        Vec2 origin;
    };
    // The picture's texture, made on first use; a null handle (logged) when SDL cannot hold it.
    Placed textureFor(const Picture& picture, SDL_Renderer* renderer);
    void drop(const Picture& picture);
    void clear();
    // Off: every picture gets a texture of its own (on by default; pictures already
    // uploaded stay where they are).
    void shareSmallPictures(bool on) { share_ = on; }
    [[nodiscard]] const TextureAtlas& atlas() const { return atlas_; }

private:
    struct Entry {
        Placed placed;
        std::optional<TextureAtlas::Spot> spot;  // on an atlas page
    };
    [[nodiscard]] std::optional<Entry> ownTexture(const Image& img, SDL_Renderer* renderer) const;

    std::unordered_map<const Picture*, Entry> textures_;
    TextureAtlas atlas_;
    bool share_ = true;
    int listener_ = -1;
};

}  // namespace engine
