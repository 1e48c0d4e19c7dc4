// The readers of the text formats the engine loads: particle files and skeletons. The core
// holds only these hooks, so it needs no XML or JSON library; each build installs its
// readers once at start (the plist and JSON readers natively, the web's in the browser).
// Without a reader a file is logged as unreadable and its node stays empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/particles/particle_config.hpp"
#include "engine/skeleton/skeleton_data.hpp"

namespace engine {

struct FormatReaders {
    std::optional<ParticleConfig> (*particles)(std::string_view text,
                                               const std::string& fileName) = nullptr;
    std::optional<SkeletonData> (*skeleton)(std::string_view text,
                                            const std::string& fileName) = nullptr;
};

void setFormatReaders(FormatReaders readers);

// The installed reader's result, or nothing (logged) when no reader is installed.
[[nodiscard]] std::optional<ParticleConfig> readParticleText(std::string_view text,
                                                             const std::string& fileName);
[[nodiscard]] std::optional<SkeletonData> readSkeletonText(std::string_view text,
                                                           const std::string& fileName);

}  // namespace engine
