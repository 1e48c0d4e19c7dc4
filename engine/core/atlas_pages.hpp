// AtlasPages: where pictures go on the shared texture pages of a GPU backend (the SDL
// window's, the page's WebGL), so that quads in a row showing different pictures are one
// drawing call. Only the layout: the backend makes a page's texture when told a spot opened
// it, uploads the picture with withBorder() at the spot, and frees a page's texture when the
// page's last picture leaves. Each picture is ringed by a border copied from its edge
// texels, so linear filtering at its edge reads its own colours, as from a texture of its
// own clamped at the edge.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/picture.hpp"
#include "engine/core/shelf_packer.hpp"

namespace engine {

class AtlasPages {
public:
    // Pages of 2048 x 2048: every GPU and WebGL we target takes that size. A smaller limit
    // halves the side, down to 512; below that no page is made.
    static constexpr int kLargestPage = 2048;
    static constexpr int kSmallestPage = 512;
    static constexpr int kBorder = 2;  // texels copied from the edge, each side

    // The page side for a GPU whose textures may be `maxTextureSide` wide (0: it does not
    // say); 0 when it takes no page at all.
    [[nodiscard]] static int pageSideFor(int maxTextureSide);

    explicit AtlasPages(int pageSide) : side_(pageSide) {}

    [[nodiscard]] int pageSide() const { return side_; }
    // Pictures up to a quarter of the page's side on both sides, so that at least sixteen
    // of the largest share a page: tools, buttons, mouths, popups and panels. Backgrounds and
    // the patients keep textures of their own: pages half empty would cost more than the
    // calls they save.
    [[nodiscard]] bool takes(int width, int height) const;

    struct Spot {
        int page = 0;          // a page number, stable while the page lives
        int x = 0, y = 0;      // the picture's top left texel on the page
        bool newPage = false;  // the page was opened for this picture: make its texture
        ShelfPacker::Slot slot;
    };
    // A place for a picture of this size (its border included), or nothing when it is not
    // taken. Pictures go where the last one went while it has room, so the pictures of one
    // scene, first drawn together, share a page.
    std::optional<Spot> add(int width, int height);
    // Gives the spot back; true when its page is now empty (free its texture).
    bool remove(const Spot& spot);
    // The backend could not make the page's texture: the page goes with its spot.
    void abandon(const Spot& spot);
    void clear();

private:
    std::optional<Spot> onPage(int page, int width, int height);

    int side_;
    std::vector<std::optional<ShelfPacker>> pages_;  // by page number; empty: freed
    int current_ = -1;
};

// `pixels` (rows of `width` words) with `border` words around, each a copy of the nearest
// edge word.
[[nodiscard]] std::vector<std::uint32_t> withBorder(const std::uint32_t* pixels, int width, int height, int border);

// A quad showing a part of a picture (a skeleton's part on its page, a sprite frame on a
// sheet) is drawn from a copy of that part's texels alone, uploaded with its own border, so
// that filtering at the part's edges reads its own edge colours, as the software renderer
// pads a part, not its neighbours on the picture. The whole texels a quad's source (image
// pixels) reaches, within the image, as the software renderer takes them:
[[nodiscard]] PixelBox texelsReached(const Rect& source, int width, int height);
// Those texels of the image, as an image of their own.
[[nodiscard]] Image texelsIn(const Image& img, const PixelBox& box);

}  // namespace engine
