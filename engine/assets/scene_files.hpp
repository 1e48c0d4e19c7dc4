// Whether the files a scene needs have arrived. A host that delivers the asset folder in
// parts (the browser: the first scenes' files at once, the rest while they play) answers;
// everywhere else, and until a host says otherwise, every file is always here. Scene
// changes that could reach files not yet here ask first and wait on the loading screen.
#pragma once

#include <functional>
#include <string>

namespace engine {

using SceneFilesCheck = std::function<bool(const std::string& scene)>;

// Null restores the default (every file here).
void setSceneFilesCheck(SceneFilesCheck check);
[[nodiscard]] bool sceneFilesHere(const std::string& scene);

}  // namespace engine
