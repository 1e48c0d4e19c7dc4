// PictureTextures: the SDL window's textures of pictures. A picture becomes a texture on its
// first drawing and its decoded copy goes at once (the texture is the copy); the texture
// goes when the picture cache lets the picture's pixels go (a scene left long ago) or when
// the window closes. Small pictures share the pages of a TextureAtlas, so that quads in a
// row showing different small pictures still go to SDL in one call. Only the window's own
// code includes this header.
#pragma once

#include <optional>
#include <unordered_map>

#include "engine/core/math.hpp"
#include "engine/sdl/texture_atlas.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct Picture;

// Where a picture's texels are: a texture of `textureSize` pixels, the picture at `area`.
struct TexturePlace {
    SDL_Texture* texture = nullptr;
    Size textureSize;
    Rect area;  // pixels, y down
};

class PictureTextures {
public:
    PictureTextures() = default;
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;
    ~PictureTextures();

    // Starts hearing the picture cache's releases (once the renderer exists).
    void listen();
    // The picture's texels, uploaded on first use; a null texture (logged) when SDL cannot
    // hold it.
    TexturePlace textureFor(const Picture& picture, SDL_Renderer* renderer);
    void drop(const Picture& picture);
    void clear();
    // Off: every picture gets a texture of its own (on by default; pictures already
    // uploaded stay where they are).
    void shareSmallPictures(bool on) { share_ = on; }

private:
    struct Entry {
        TexturePlace place;
        std::optional<TextureAtlas::Spot> spot;  // on an atlas page
    };
    [[nodiscard]] std::optional<Entry> ownTexture(const Image& img, SDL_Renderer* renderer) const;

    std::unordered_map<const Picture*, Entry> textures_;
    TextureAtlas atlas_;
    bool share_ = true;
    int listener_ = -1;
};

}  // namespace engine
