#include "engine/audio/sound_files.hpp"

#include <filesystem>
#include <mutex>
#include <set>

#include "engine/assets/asset_files.hpp"
#include "engine/core/log.hpp"

namespace engine {

std::optional<std::string> findSoundFile(const std::string& file) {
    const std::string path = assetPath(file);  // a refused name is logged there
    if (path.empty()) return std::nullopt;
    // Effects are asked for hundreds of times a tour: a file seen once is not looked up again
    // (in the browser every look-up is a trip through the page's file system).
    static std::set<std::string> seen;
    static std::mutex guard;
    std::lock_guard lock(guard);
    if (seen.count(path)) return path;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) {
        seen.insert(path);
        return path;
    }
    // Players may be asked for the same missing sound every few seconds.
    logOnce("sound " + file + ": file not found: " + path);
    return std::nullopt;
}

}  // namespace engine
