// PNG pictures from the asset folder (libpng). Sizes come from the folder's size index for
// the files the generator wrote, from the file's header otherwise, so they are known without
// decoding or a display; decode gives a premultiplied image whatever the file stores
// (palette, grey, 16-bit, interlaced). A bad file logs one line and gives nothing, and the
// picture cache then shows a placeholder of the size the index gives it. Screenshots are
// written here too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/picture_index.hpp"
#include "engine/assets/png_header.hpp"
#include "engine/core/picture.hpp"

namespace engine {

class PngPictureLoader : public PictureLoader {
public:
    std::optional<Size> probe(const std::string& name) override;
    std::optional<Image> decode(const std::string& name) override;
    std::optional<Size> expectedSize(const std::string& name) override { return sizes_.expected(name); }

private:
    IndexedSizes sizes_;  // of the asset folder when the loader is made
};

// Decodes PNG bytes to a premultiplied image; `what` names the file in the log line on a fault.
std::optional<Image> decodePng(std::string_view bytes, const std::string& what);
// Writes the image as a PNG file (straight colours); false (logged) when it cannot.
bool writePng(const Image& image, const std::string& path);

// Points the picture cache at the PNG files of the asset folder.
void installAssetPictures();

}  // namespace engine
