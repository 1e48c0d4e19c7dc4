// What the autoplay and its finders may read: what a child could see on the screen.
#pragma once

#include <string>

#include "engine/core/math.hpp"
#include "engine/core/node.hpp"

namespace runner {

// The design screen in world points.
inline constexpr engine::Rect kScreen{0, 0, 768, 1024};

// Shown, not empty, and its box's centre on the screen.
[[nodiscard]] inline bool onScreen(const engine::Node* n) {
    if (!n || !n->isVisible()) return false;
    const engine::Rect box = n->worldBoundingBox();
    return !box.empty() && kScreen.contains(box.center());
}

// "name[i]", the names of indexed members.
[[nodiscard]] inline std::string indexed(const char* name, int i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

}  // namespace runner
