// The JSON form of a particle file, which the web build reads instead of the property list:
// one object of the same keys and values, written by the native build from what its plist
// reader read. Every key is written, so the form says exactly what the plist meant.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/particles/particle_config.hpp"

namespace engine {

[[nodiscard]] std::string writeParticleJson(const ParticleConfig& config);

// Nothing (logged) when the text is not a JSON object; values of the wrong type or out of
// range keep their defaults, told in one log line naming `fileName`, as the plist reader does.
[[nodiscard]] std::optional<ParticleConfig> readParticleJson(std::string_view text,
                                                             const std::string& fileName);

}  // namespace engine
