// Pictures for the web build: sizes from the size index written with the pictures (the PNG
// headers for files it does not list), pixels decoded in the module by stb_image
// (header-only), premultiplied like every picture; a missing picture's placeholder keeps
// the size the index gives it.
#pragma once

#include "engine/assets/indexed_png_loader.hpp"
#include "engine/core/picture.hpp"

namespace engine {

class StbPictureLoader : public IndexedPngLoader {
public:
    std::optional<Image> decode(const std::string& name) override;
};

}  // namespace engine
