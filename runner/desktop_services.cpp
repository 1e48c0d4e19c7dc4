#include "engine/assets/asset_preload.hpp"
#include "engine/assets/native_readers.hpp"
#include "engine/assets/png_loader.hpp"
#include "engine/render/software_renderer.hpp"
#include "runner/platform_services.hpp"

namespace runner {

void installAssetReaders() {
    engine::installAssetPictures();
    engine::installNativeReaders();
    engine::preloadAssetFiles();
}

bool writeScreenshot(const engine::DrawList& list, engine::Size size, const std::string& file) {
    engine::SoftwareRenderer renderer(static_cast<int>(size.width), static_cast<int>(size.height), size);
    renderer.render(list);
    return engine::writePng(renderer.image(), file);
}

}  // namespace runner
