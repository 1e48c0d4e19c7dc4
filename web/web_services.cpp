// The browser's services for a headless session: pictures decoded in the module, particle
// files in their JSON form, skeletons as JSON; no screenshots (the page is the picture).
#include <memory>

#include "engine/assets/format_readers.hpp"
#include "engine/core/log.hpp"
#include "engine/particles/particle_json.hpp"
#include "engine/web/stb_picture_loader.hpp"
#include "runner/platform_services.hpp"

namespace runner {

void installAssetReaders() {
    engine::PictureCache::get().setLoader(std::make_shared<engine::StbPictureLoader>());
    engine::setFormatReaders({.particles = engine::readParticleJson, .skeleton = engine::readSkeleton});
}

bool writeScreenshot(const engine::DrawList&, engine::Size, const std::string& file) {
    engine::log("screenshot " + file + ": screenshots are not written in the browser");
    return false;
}

}  // namespace runner
