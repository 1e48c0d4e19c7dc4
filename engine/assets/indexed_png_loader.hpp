// What every PNG picture loader shares, whatever decodes the pixels: sizes from the asset
// folder's size index for the files the generator wrote, from the file's header otherwise,
// and the size a missing picture's placeholder takes. A loader adds only its `decode`.
#pragma once

#include <optional>
#include <string>

#include "engine/assets/picture_index.hpp"
#include "engine/assets/png_header.hpp"
#include "engine/core/picture.hpp"

namespace engine {

class IndexedPngLoader : public PictureLoader {
public:
    std::optional<Size> probe(const std::string& name) override {
        if (const auto known = sizes_.known(name)) return known;
        return probePngFile(name);
    }
    std::optional<Size> expectedSize(const std::string& name) override { return sizes_.expected(name); }
    std::optional<PixelBox> keptBox(const std::string& name) override { return sizes_.kept(name); }

private:
    IndexedSizes sizes_;  // of the asset folder when the loader is made
};

}  // namespace engine
