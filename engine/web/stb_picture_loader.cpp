#include "engine/web/stb_picture_loader.hpp"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/png_header.hpp"
#include "engine/core/argb.hpp"

namespace engine {

std::optional<Image> StbPictureLoader::decode(const std::string& name) {
    const auto bytes = readAssetFile(name);
    if (!bytes || !pngHeaderSize(*bytes, name)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                          int(bytes->size()), &width, &height, &channels, 4);
    if (!rgba) {
        pictureFault(name, std::string("corrupt PNG (") + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    Image img;
    img.width = width;
    img.height = height;
    img.argb.resize(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < img.argb.size(); ++i) {
        const stbi_uc* p = rgba + i * 4;
        img.argb[i] = packArgb(p[3], p[0], p[1], p[2]);
    }
    stbi_image_free(rgba);
    premultiplyAll(img.argb);
    return img;
}

}  // namespace engine
