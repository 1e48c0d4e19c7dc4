/*
 * Puts pictures into shared square textures. AtlasPages decides the places, and this code creates,
 * fills and destroys the SDL texture behind each page number. A Spot from add carries the raw page
 * pointer and its layout place; remove needs that place, and the pointer dangles once its page is
 * destroyed.
 */
#include "engine/sdl/texture_atlas.hpp"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/argb.hpp"
#include "engine/core/log.hpp"
#include "engine/core/picture.hpp"

namespace engine {

AtlasPages& TextureAtlas::layoutFor(SDL_Renderer* renderer) {
    if (!layout_) {
        SDL_RendererInfo info{};
        // A limit reported as 0 borrows the other side's, so 0 x 4096 counts as 4096; a failed
        // query passes on 0.
        const int most = SDL_GetRendererInfo(renderer, &info) == 0
                             ? std::min(info.max_texture_width ? info.max_texture_width : info.max_texture_height,
                                        info.max_texture_height ? info.max_texture_height : info.max_texture_width)
                             : 0;
        layout_.emplace(AtlasPages::pageSideFor(most));
    }
    return *layout_;
}

std::optional<TextureAtlas::Spot> TextureAtlas::add(const Image& img, SDL_Renderer* renderer) {
    AtlasPages& layout = layoutFor(renderer);
    const std::optional<AtlasPages::Spot> place = layout.add(img.width, img.height);
    if (!place) return std::nullopt;
    const int side = layout.pageSide();
    if (place->newPage) {
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side);
        if (!texture) {
            log(std::string("window: cannot make a texture page for pictures (") + SDL_GetError() + ")");
            // The layout has already opened this page. Giving it back keeps later pictures from
            // being placed on a page without a texture.
            layout.abandon(*place);
            return std::nullopt;
        }
        pages_[place->page] = texture;
    }
    SDL_Texture* page = pages_[place->page];
    // Straight colours, for SDL's blend modes (the software renderer has no premultiplied one).
    const std::vector<std::uint32_t> straight = straightPixels(img);
    const int b = AtlasPages::kBorder;
    const std::vector<std::uint32_t> pixels = withBorder(straight.data(), img.width, img.height, b);
    // The place is the picture's own corner, so the upload starts one border up and left of it.
    // With a border of b, a 10 x 6 picture fills (10 + 2b) x (6 + 2b) texels.
    const SDL_Rect area{place->x - b, place->y - b, img.width + 2 * b, img.height + 2 * b};
    SDL_UpdateTexture(page, &area, pixels.data(), area.w * 4);
    return Spot{page, side, {float(place->x), float(place->y)}, *place};
}

void TextureAtlas::remove(const Spot& spot) {
    // Goes on only when the layout says the page itself can go.
    if (!layout_ || !layout_->remove(spot.place)) return;
    const auto it = pages_.find(spot.place.page);
    if (it == pages_.end()) return;
    SDL_DestroyTexture(it->second);
    pages_.erase(it);
}

void TextureAtlas::clear() {
    // The layout object outlives this, so the renderer's limit is not asked for again.
    for (auto& [number, texture] : pages_) SDL_DestroyTexture(texture);
    pages_.clear();
    if (layout_) layout_->clear();
}

}  // namespace engine
