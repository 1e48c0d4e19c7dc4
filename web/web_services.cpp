// The browser's services for a headless session: pictures decoded in the module, particle
// files in their JSON form, skeletons as JSON; a screenshot is drawn on the page's canvas
// (the page is the picture), where the last one stays when the run ends.
// The game's files arrive in packages (see index.html): the page says whether a scene's are
// all here. Once written they stay as they are, so a file parsed once is not read again.
// The particle files and skeletons already here are parsed before the game starts, as the
// desktop's are, so no scene build parses one during play; a later package's are parsed as
// their first scene is built.
#include <memory>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/asset_preload.hpp"
#include "engine/assets/format_readers.hpp"
#include "engine/assets/scene_files.hpp"
#include "engine/core/log.hpp"
#include "engine/particles/particle_json.hpp"
#include "engine/web/page.hpp"
#include "engine/web/stb_picture_loader.hpp"
#include "engine/web/webgl_renderer.hpp"
#include "runner/platform_services.hpp"

namespace runner {

void installAssetReaders() {
    engine::PictureCache::get().setLoader(std::make_shared<engine::StbPictureLoader>());
    engine::setFormatReaders({.particles = engine::readParticleJson, .skeleton = engine::readSkeleton});
    engine::setSceneFilesCheck(engine::pageHasSceneFiles);
    engine::setAssetFilesFixed(true);  // written once, as their packages arrive
    engine::preloadAssetFiles();
}

bool writeScreenshot(const engine::DrawList& list, engine::Size design, const std::string& file) {
    static engine::WebGlRenderer canvas;
    static const bool drawable = (engine::fitPageCanvas(design), canvas.open(design));
    if (!drawable) {
        engine::log("screenshot " + file + ": the page's canvas has no WebGL");
        return false;
    }
    canvas.present(list);
    return true;
}

}  // namespace runner
