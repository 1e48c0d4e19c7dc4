// Pictures for the web build: sizes from the size index written with the pictures (the PNG
// headers for files it does not list), pixels decoded in the module by stb_image
// (header-only), premultiplied like every picture; a missing picture's placeholder keeps
// the size the index gives it.
#pragma once

#include "engine/assets/picture_index.hpp"
#include "engine/core/picture.hpp"

namespace engine {

class StbPictureLoader : public PictureLoader {
public:
    std::optional<Size> probe(const std::string& name) override;
    std::optional<Image> decode(const std::string& name) override;
    std::optional<Size> expectedSize(const std::string& name) override { return sizes_.expected(name); }

private:
    IndexedSizes sizes_;  // of the asset folder when the loader is made
};

}  // namespace engine
