// One big PNG with every picture of the manifest and its name, to judge the style at a glance.
#pragma once

#include <filesystem>

namespace art {

bool writeContactSheet(const std::filesystem::path& assetDir, const std::filesystem::path& file);

}  // namespace art
