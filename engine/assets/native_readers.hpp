// The desktop's format readers: particle files as XML property lists (pugixml), skeletons
// as JSON (nlohmann-json).
#pragma once

namespace engine {

void installNativeReaders();

}  // namespace engine
