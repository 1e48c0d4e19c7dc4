// TextureAtlas: the window's small pictures (tools, buttons, ticks, the hint hand, sparks)
// share a few texture pages, so that quads of different small pictures drawn in a row go
// to SDL as one call. Each picture sits in its slot with a border copied from its edge
// pixels, so linear filtering at its edge reads its own colours, as it would from a texture
// of its own clamped at the edge. A slot is given back when the picture cache lets its
// picture go (as a texture of its own would be freed) and a page with no picture left is
// freed; a picture coming back takes a freed slot it fits in.
#pragma once

#include <list>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/render/shelf_packer.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

struct Image;

class TextureAtlas {
public:
    // Pages of 512 x 512 (1 MB): every graphics chip takes that size, a power of two keeps
    // texel coordinates exact, and a page half empty wastes little (pages of 1024 cost the
    // window 8 MB more at its peak for about as many drawing calls).
    static constexpr int kPageSide = 512;
    static constexpr int kBorder = 2;  // pixels copied from the edge, each side
    // Small: both sides at most 252, so that four of the largest share a page. That takes
    // in the tools (up to 210 x 240), buttons, ticks and sparks: the game's small pictures
    // take about 12 MB together, against 230 MB for all of its pictures; backgrounds and
    // big panels keep textures of their own.
    static constexpr int kLargestSide = kPageSide / 2 - 2 * kBorder;

    struct Spot {
        SDL_Texture* page = nullptr;
        Vec2 origin;  // the picture's top left texel on its page
        ShelfPacker::Slot slot;
    };

    TextureAtlas() = default;
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;
    ~TextureAtlas() { clear(); }

    [[nodiscard]] static bool takes(int width, int height);
    // Uploads the image into a free slot; nothing when SDL cannot make a page (logged).
    std::optional<Spot> add(const Image& img, SDL_Renderer* renderer);
    void remove(const Spot& spot);
    void clear();

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        ShelfPacker packer{kPageSide, kPageSide};
    };
    Page* newPage(SDL_Renderer* renderer);

    std::list<Page> pages_;
};

}  // namespace engine
