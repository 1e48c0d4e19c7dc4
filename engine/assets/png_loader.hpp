// PNG pictures from the asset folder (libpng). Sizes come from the folder's size index for
// the files the generator wrote (looked up once, when the loader is made), from the file's
// header otherwise, so they are known without decoding or a display; decode gives straight
// RGBA whatever the file stores (palette, grey, 16-bit, interlaced). A bad file logs one
// line and gives nothing, and the picture cache then shows a placeholder of the size the
// index gives it (the built set's index when the folder has none).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <unordered_map>

#include "engine/assets/picture_index.hpp"
#include "engine/core/picture.hpp"

namespace engine {

class PngPictureLoader : public PictureLoader {
public:
    PngPictureLoader();
    std::optional<Size> probe(const std::string& name) override;
    std::optional<Image> decode(const std::string& name) override;
    std::optional<Size> expectedSize(const std::string& name) override;

private:
    std::string dir_;  // the asset folder when the loader was made
    PictureIndex index_, expected_;
    std::unordered_map<std::string, std::uintmax_t> fileBytes_;  // the indexed files found
};

// The size in a PNG's header; `what` names the file in the log line on a fault.
std::optional<Size> pngHeaderSize(std::string_view headerBytes, const std::string& what);
// Decodes PNG bytes to straight RGBA; `what` names the file in the log line on a fault.
std::optional<Image> decodePng(std::string_view bytes, const std::string& what);

// Points the picture cache at the PNG files of the asset folder.
void installAssetPictures();

}  // namespace engine
