#include "runner/screen_view.hpp"

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/toolkit/generator.hpp"

namespace runner {

const HintHand* shownHint() {
    const engine::Director& director = engine::Director::get();
    const engine::Scene* scene = director.runningScene();
    if (!scene || director.isFading()) return nullptr;
    const HintHand* found = nullptr;
    forEachNode(*scene, [&](const engine::Node& n) {
        auto* hand = nodeAs<HintHand>(n);
        if (hand && onScreen(hand)) found = hand;
    });
    return found;
}

const engine::Node* visibleNode(const std::string& name) {
    const engine::Scene* scene = engine::Director::get().runningScene();
    const engine::Node* found = scene ? scene->findByName(name) : nullptr;
    if (!onScreen(found)) return nullptr;
    for (const engine::Node* above = found->parent(); above; above = above->parent())
        if (!above->isVisible()) return nullptr;
    return found;
}

bool onStack(const std::string& scene) {
    for (const engine::Scene* s : engine::Director::get().sceneStack())
        if (s->name() == scene) return true;
    return false;
}

bool patientSmiles(const std::string& scene) {
    static const std::string kWell = "Normal.png";  // "Char%iNormal.png", no more tears
    for (const engine::Scene* s : engine::Director::get().sceneStack()) {
        if (s->name() != scene) continue;
        auto* patient = dynamic_cast<const engine::Sprite*>(s->findByName("patient"));
        const std::string& picture = patient ? patient->pictureName() : std::string();
        return picture.size() > kWell.size() &&
               picture.compare(picture.size() - kWell.size(), kWell.size(), kWell) == 0;
    }
    return false;
}

engine::Vec2 hintPointInWorld(const HintHand& hand, engine::Vec2 p) {
    return hand.parent() ? hand.parent()->convertToWorldSpace(p) : p;
}

}  // namespace runner
