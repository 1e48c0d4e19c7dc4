// PictureTextures: the SDL window's textures of pictures. A picture becomes a texture on its
// first drawing and its decoded copy goes at once (the texture is the copy); the texture
// goes when the picture cache lets the picture's pixels go (a scene left long ago) or when
// the window closes. Small pictures share atlas pages, so that quads in a row showing
// different small pictures still go to SDL in one call; a page goes when its last picture
// goes. Only the window's own code includes this header.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"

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
    PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;
    ~PictureTextures();

    // Pictures up to this size on both sides share pages of kPageSize.
    static constexpr int kSmall = 256;
    static constexpr int kPageSize = 1024;

    // Starts hearing the picture cache's releases (once the renderer exists).
    void listen();
    // The picture's texels, uploaded on first use; a null texture (logged) when SDL cannot
    // hold it.
    TexturePlace textureFor(const Picture& picture, SDL_Renderer* renderer);
    void drop(const Picture& picture);
    void clear();

private:
    struct Page;
    struct Entry {
        TexturePlace place;
        Page* page = nullptr;  // null: a texture of its own
    };
    [[nodiscard]] Page* pageWithRoom(int w, int h, SDL_Renderer* renderer);

    std::unordered_map<const Picture*, Entry> textures_;
    std::vector<std::unique_ptr<Page>> pages_;
    int listener_ = -1;
};

}  // namespace engine
