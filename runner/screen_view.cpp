#include "runner/screen_view.hpp"

#include "engine/core/layer.hpp"
#include "game/toolkit/generator.hpp"

namespace runner {

void forEachNode(const engine::Node& node, const std::function<void(const engine::Node&)>& fn) {
    fn(node);
    for (const engine::Node* child : node.children()) forEachNode(*child, fn);
}

const HintHand* shownHint() {
    const engine::Director& director = engine::Director::get();
    const engine::Scene* scene = director.runningScene();
    if (!scene || director.isFading()) return nullptr;
    const HintHand* found = nullptr;
    forEachNode(*scene, [&](const engine::Node& n) {
        auto* hand = dynamic_cast<const HintHand*>(&n);
        if (hand && onScreen(hand)) found = hand;
    });
    return found;
}

engine::Vec2 hintPointInWorld(const HintHand& hand, engine::Vec2 p) {
    return hand.parent() ? hand.parent()->convertToWorldSpace(p) : p;
}

}  // namespace runner
