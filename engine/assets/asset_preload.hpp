// Parses every particle file and skeleton of the asset folder at launch, so no scene build
// parses one during play (each is parsed once and shared, see parsed_files.hpp). A skeleton
// is a ".json" file with its ".atlas" beside it; faults are told as when a scene loads them.
#pragma once

namespace engine {

void preloadAssetFiles();

}  // namespace engine
