// What a headless session takes from the platform it runs on: the readers of the asset
// files (pictures, particle files, skeletons) and screenshots. The desktop's are in
// desktop_services.cpp, the browser's in web/.
#pragma once

#include <string>

#include "engine/core/draw_list.hpp"
#include "engine/core/math.hpp"

namespace runner {

void installAssetReaders();
// Draws `list` at `size` pixels into a PNG; false (logged) when it cannot be written.
bool writeScreenshot(const engine::DrawList& list, engine::Size size, const std::string& file);

}  // namespace runner
