// Where the players find sound files: by file name in the asset folder. A missing file is
// reported once per file, so a scene that keeps asking for it does not flood the log.
#pragma once

#include <optional>
#include <string>

namespace engine {

// The full path of a sound asset, or nothing (logged once per file) when it does not exist.
[[nodiscard]] std::optional<std::string> findSoundFile(const std::string& file);

}  // namespace engine
