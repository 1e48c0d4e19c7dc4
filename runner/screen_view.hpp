// What the autoplay and its finders may read: what a child could see on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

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

// A node of the running scene by name, when a child could see it: on the screen, and neither
// it nor any node above it hidden.
[[nodiscard]] const engine::Node* visibleNode(const std::string& name);

// "name[i]", the names of indexed members.
[[nodiscard]] inline std::string indexed(const char* name, int i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}

// Calls `fn` on `node` and on every node under it, in drawing order. A template, since the
// autoplay walks the whole tree a few times a frame.
template <class Fn>
void forEachNode(const engine::Node& node, const Fn& fn) {
    fn(node);
    for (const engine::Node* child : node.children()) forEachNode(*child, fn);
}

// `node` as a T, or null: dynamic_cast's answer, asked once per node class. A full
// dynamic_cast on every node of every frame was most of the autoplay's time (natively and
// even more so in the browser); a class's answer never changes.
// The class asked about last is answered first: the tree walks meet long runs of sprites.
template <class T>
[[nodiscard]] const T* nodeAs(const engine::Node& node) {
    static std::vector<std::pair<const std::type_info*, bool>> answers;
    static const std::type_info* lastType = nullptr;
    static bool lastIs = false;
    const std::type_info* type = &typeid(node);
    if (type != lastType) {
        auto known = answers.begin();
        while (known != answers.end() && known->first != type) ++known;
        if (known == answers.end()) {
            answers.emplace_back(type, dynamic_cast<const T*>(&node) != nullptr);
            known = answers.end() - 1;
        }
        lastType = type;
        lastIs = known->second;
    }
    return lastIs ? static_cast<const T*>(&node) : nullptr;
}

// The newest hint hand on the running scene's screen, none during a fade: a child sees only
// a hand that has been placed.
[[nodiscard]] const HintHand* shownHint();

// What a child sees change as work goes on (pictures, fading, showing and shrinking), as a
// number that changes when any of them does. Where things are is left out, since the tool in
// hand follows the finger, and so is whatever is animating by itself (tears, blinking,
// pulsing buttons) and the hint hand.
//
// Both are read off one walk of the running scene, made at most once a frame: the screen
// does not change between two steps of the clock.
[[nodiscard]] std::uint64_t workSignature();  // 64 bits on every platform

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
