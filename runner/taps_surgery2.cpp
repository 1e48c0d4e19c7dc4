// Extraction, what a child does without following the hint hand: when the tooth-design
// popup stands open it taps a design without a video badge (design 1 never has one); with
// the tray at the mouth it brings the tweezers' tips onto a fragment, then carries it over
// the tray.
#include <optional>
#include <string>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "runner/child_taps.hpp"
#include "runner/screen_view.hpp"

namespace runner {
namespace {

using engine::Vec2;

bool atRest(const engine::Node* n) {
    return n && n->isVisible() && n->numberOfRunningActions() == 0;
}

const engine::Node* layerOf(const engine::Scene& scene) {
    return scene.children().empty() ? nullptr : scene.children().front();
}

// Where the finger goes for the tips to touch a point of the layer.
Vec2 fingerFor(const engine::Node& layer, Vec2 tipsAt) {
    return layer.convertToWorldSpace(tipsAt - op::tip::kTweezers);
}

}  // namespace

std::optional<Vec2> surgery2Tap(const engine::Scene& scene) {
    const engine::Node* chooser = scene.findByName("toothChooser");
    // Only a popup that has finished opening can be read by a child.
    if (!atRest(chooser) || chooser->scaleX() < 1.f) return std::nullopt;
    for (int j = 1; j <= 8; ++j) {
        const std::string n = std::to_string(j);
        const engine::Node* choice = chooser->findByName("toothChoices[" + n + "]");
        const engine::Node* badge = chooser->findByName("videoBadges[" + n + "]");
        if (!choice || !choice->isVisible()) continue;
        if (badge && badge->isVisible()) continue;
        return choice->worldBoundingBox().center();
    }
    return std::nullopt;
}

std::optional<ChildDrag> surgery2Drag(const engine::Scene& scene) {
    const engine::Node* layer = layerOf(scene);
    const engine::Node* tray = scene.findByName("fragmentTray");
    if (!layer || !atRest(tray) || !onScreen(tray)) return std::nullopt;
    const auto* tweezers = dynamic_cast<const engine::Sprite*>(scene.findByName("handTools[2]"));
    if (tweezers && onScreen(tweezers)) {
        // Holding a fragment: over the tray with it. Empty ones are on their way home.
        if (tweezers->pictureName() != "S2UseTool21.png") return std::nullopt;
        return ChildDrag{layer->convertToWorldSpace(tweezers->position()),
                         fingerFor(*layer, tray->position())};
    }
    const engine::Node* panel = scene.findByName("panelTools[2]");
    if (!atRest(panel) || !onScreen(panel)) return std::nullopt;
    for (int i = 1; i <= 4; ++i) {
        const engine::Node* fragment = scene.findByName("fragments[" + std::to_string(i) + "]");
        if (!fragment || !fragment->isVisible()) continue;
        return ChildDrag{layer->convertToWorldSpace(panel->position()),
                         fingerFor(*layer, fragment->position())};
    }
    return std::nullopt;
}

}  // namespace runner
