// PNG pictures from the asset folder (libpng). probe reads only the file's header, so sizes
// are known without decoding or a display; decode gives a premultiplied image whatever the
// file stores (palette, grey, 16-bit, interlaced). A bad file logs one line and gives
// nothing, and the picture cache then shows a placeholder. Screenshots are written here too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/png_header.hpp"
#include "engine/core/picture.hpp"

namespace engine {

class PngPictureLoader : public PictureLoader {
public:
    std::optional<Size> probe(const std::string& name) override;
    std::optional<Image> decode(const std::string& name) override;
};

// Decodes PNG bytes to a premultiplied image; `what` names the file in the log line on a fault.
std::optional<Image> decodePng(std::string_view bytes, const std::string& what);
// Writes the image as a PNG file (straight colours); false (logged) when it cannot.
bool writePng(const Image& image, const std::string& path);

// Points the picture cache at the PNG files of the asset folder.
void installAssetPictures();

}  // namespace engine
