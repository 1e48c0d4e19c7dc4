#include "engine/audio/sound_files.hpp"

#include <filesystem>

#include "engine/assets/asset_files.hpp"
#include "engine/core/log.hpp"

namespace engine {

std::optional<std::string> findSoundFile(const std::string& file) {
    const std::string path = assetPath(file);  // a refused name is logged there
    if (path.empty()) return std::nullopt;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    // Players may be asked for the same missing sound every few seconds.
    logOnce("sound " + file + ": file not found: " + path);
    return std::nullopt;
}

}  // namespace engine
