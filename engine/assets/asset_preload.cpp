#include "engine/assets/asset_preload.hpp"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/asset_files.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/skeleton/skeleton_node.hpp"

namespace engine {

void preloadAssetFiles() {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(assetDir(), error), end; !error && it != end; it.increment(error))
        files.push_back(it->path().filename());
    std::sort(files.begin(), files.end());  // the same order, and log order, on every machine
    for (const fs::path& file : files) {
        const std::string name = file.string();
        if (file.extension() == ".plist") {
            ParticleSystem::preload(name);
        } else if (file.extension() == ".json") {
            const std::string atlas = fs::path(file).replace_extension(".atlas").string();
            if (std::binary_search(files.begin(), files.end(), fs::path(atlas)))
                SkeletonNode::preload(name, atlas);
        }
    }
}

}  // namespace engine
