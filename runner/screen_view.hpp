// What the autoplay and its finders may read: what a child could see on the screen.
#pragma once

#include <functional>
#include <string>

#include "engine/core/director.hpp"
#include "engine/core/math.hpp"
#include "engine/core/node.hpp"

class HintHand;

namespace runner {

// The screen in world points: the design size (768 x 1024 in portrait), or the frame itself
// where no design resolution is set.
[[nodiscard]] inline engine::Rect screenRect() {
    const engine::Size size = engine::Director::get().visibleSize();
    return {0, 0, size.width, size.height};
}

// Shown, not empty, and its box's centre on the screen.
[[nodiscard]] inline bool onScreen(const engine::Node* n) {
    if (!n || !n->isVisible()) return false;
    const engine::Rect box = n->worldBoundingBox();
    return !box.empty() && screenRect().contains(box.center());
}

// "name[i]", the names of indexed members.
[[nodiscard]] inline std::string indexed(const char* name, int i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

// Calls `fn` on `node` and on every node under it, in drawing order.
void forEachNode(const engine::Node& node, const std::function<void(const engine::Node&)>& fn);

// The newest hint hand on the running scene's screen, none during a fade: a child sees only
// a hand that has been placed.
[[nodiscard]] const HintHand* shownHint();

// "Surgery1" to "Surgery4", the scene of each operation.
[[nodiscard]] inline std::string operationScene(int op) { return "Surgery" + std::to_string(op); }

// A scene of that name is on the stack, running or covered.
[[nodiscard]] bool onStack(const std::string& scene);

// The operation scene `scene` is on the stack (a popup or the braces game may cover it) and
// its patient smiles: the treatment is over.
[[nodiscard]] bool patientSmiles(const std::string& scene);

// A point of a hand (its from, via or to) in world points.
[[nodiscard]] engine::Vec2 hintPointInWorld(const HintHand& hand, engine::Vec2 p);

}  // namespace runner
