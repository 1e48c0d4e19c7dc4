// PictureTextures: the SDL window's textures of pictures. A picture becomes a texture on its
// first drawing and its decoded copy goes at once (the texture is the copy); the texture
// goes when the picture cache lets the picture's pixels go (a scene left long ago) or when
// the window closes. Small pictures share the pages of a TextureAtlas, so that quads in a
// row showing different small pictures still go to SDL in one call. A quad showing a part of
// a picture reads a place of that part's own (see texelsReached). Only the window's own code
// includes this header.
#pragma once

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/picture.hpp"
#include "engine/sdl/texture_atlas.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {


// Where a picture's texels are: a texture of `textureSize` pixels, the picture's pixel (0, 0)
// at `area`'s origin (for a part, where it would be: the part's own texels lie around it).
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
    // hold it. `part` (the quad's source, in the picture's kept pixels) less than the whole
    // gets the place of the texels it reaches.
    TexturePlace textureFor(const Picture& picture, SDL_Renderer* renderer);
    TexturePlace textureFor(const Picture& picture, const Rect& part, SDL_Renderer* renderer);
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
    [[nodiscard]] std::optional<Entry> upload(const Image& img, SDL_Renderer* renderer);
    [[nodiscard]] std::optional<Entry> ownTexture(const Image& img, SDL_Renderer* renderer) const;
    void release(const Entry& entry);

    std::unordered_map<const Picture*, Entry> textures_;
    // Parts of pictures by their texels (x, y, w, h in the kept pixels).
    std::unordered_map<const Picture*, std::vector<std::pair<PixelBox, Entry>>> parts_;
    TextureAtlas atlas_;
    bool share_ = true;
    int listener_ = -1;
};

}  // namespace engine
