#include "engine/assets/scene_files.hpp"

namespace engine {
namespace {

SceneFilesCheck& check() {
    static SceneFilesCheck c;
    return c;
}

}  // namespace

void setSceneFilesCheck(SceneFilesCheck c) { check() = std::move(c); }

bool sceneFilesHere(const std::string& scene) { return !check() || check()(scene); }

}  // namespace engine
