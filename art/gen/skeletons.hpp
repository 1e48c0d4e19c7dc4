// Skeletal animations (JSON skeleton, atlas, page picture) for the loading screen, the menu
// mascot and the four waiting-room patients.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace art {

[[nodiscard]] std::vector<std::string> skeletonNames();
// Writes name.json, name.atlas and name.png into dir; false and a log line on failure.
bool writeSkeleton(const std::string& name, const std::filesystem::path& dir);

}  // namespace art
