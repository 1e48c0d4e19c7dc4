// Particle-designer property lists for the four effects the game plays.
#pragma once

#include <filesystem>
#include <string>

namespace art {

// The property list text for one of the manifest's particle rows; empty if it is not one.
[[nodiscard]] std::string particleList(const std::string& plistName);
bool writeParticleList(const std::string& plistName, const std::filesystem::path& dir);

}  // namespace art
