// Extraction: when the tooth-design popup stands open, a child taps a design without a
// video badge (design 1 never has one).
#include <optional>
#include <string>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"

namespace runner {

std::optional<engine::Vec2> surgery2Tap(const engine::Scene& scene) {
    const engine::Node* chooser = scene.findByName("toothChooser");
    // Only a popup that has finished opening can be read by a child.
    if (!chooser || !chooser->isVisible() || chooser->scaleX() < 1.f ||
        chooser->numberOfRunningActions() > 0)
        return std::nullopt;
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

}  // namespace runner
