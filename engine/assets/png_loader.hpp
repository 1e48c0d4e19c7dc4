// PNG pictures from the asset folder, decoded by libpng; sizes as every PNG loader knows
// them (IndexedPngLoader). Decode gives a premultiplied image whatever the file stores
// (palette, grey, 16-bit, interlaced). A bad file logs one line and gives nothing, and the
// picture cache then shows a placeholder of the size the index gives it. Screenshots are
// written here too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/assets/indexed_png_loader.hpp"
#include "engine/assets/png_header.hpp"
#include "engine/core/picture.hpp"

namespace engine {

class PngPictureLoader : public IndexedPngLoader {
public:
    std::optional<Image> decode(const std::string& name) override;
};

// Decodes PNG bytes to a premultiplied image; `what` names the file in the log line on a fault.
std::optional<Image> decodePng(std::string_view bytes, const std::string& what);
// Writes the image as a PNG file (straight colours); false (logged) when it cannot.
bool writePng(const Image& image, const std::string& path);

// Points the picture cache at the PNG files of the asset folder.
void installAssetPictures();

}  // namespace engine
