// Pictures for the web build: sizes from the PNG headers, pixels decoded once in the
// module by stb_image (header-only), premultiplied like every picture.
#pragma once

#include "engine/core/picture.hpp"

namespace engine {

class StbPictureLoader : public PictureLoader {
public:
    std::optional<Size> probe(const std::string& name) override;
    std::optional<Image> decode(const std::string& name) override;
};

}  // namespace engine
