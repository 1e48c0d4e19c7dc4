// Node paths of scripts and dumps: the scene's class name, then member names joined by "/"
// ("Surgery1/patient/tears", "Surgery1/rottenSpots[2]"). A path that does not start with a
// scene on the stack looks in the running scene. Each name is found anywhere below the
// previous one, so unnamed in-between nodes (the screen's layer) need no mention.
#pragma once

#include <string>

namespace engine { class Node; }

namespace runner {

[[nodiscard]] engine::Node* findNode(const std::string& path);

}  // namespace runner
