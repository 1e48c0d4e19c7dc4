// TextureAtlas: the SDL window's shared texture pages (laid out by AtlasPages), so that
// quads of different pictures drawn in a row go to SDL as one call. A slot is given back
// when the picture cache lets its picture go (as a texture of its own would be freed) and
// a page with no picture left is freed; a picture coming back takes a freed slot it fits in.
#pragma once

#include <optional>
#include <unordered_map>

#include "engine/core/atlas_pages.hpp"
#include "engine/core/math.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct Image;

class TextureAtlas {
public:
    struct Spot {
        SDL_Texture* page = nullptr;
        int pageSide = 0;
        Vec2 origin;  // the picture's top left texel on its page
        AtlasPages::Spot place;
    };

    TextureAtlas() = default;
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;
    ~TextureAtlas() { clear(); }

    // Uploads the image into a free slot; nothing when it is too big for a page or SDL
    // cannot make one (logged).
    std::optional<Spot> add(const Image& img, SDL_Renderer* renderer);
    void remove(const Spot& spot);
    void clear();

private:
    AtlasPages& layoutFor(SDL_Renderer* renderer);

    std::optional<AtlasPages> layout_;  // sized for the renderer on first use
    std::unordered_map<int, SDL_Texture*> pages_;
};

}  // namespace engine
