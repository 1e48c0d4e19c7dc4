// The "leave?" popup over an operation or the braces game: a child who wants to play on
// taps no.
#include <optional>

#include "engine/core/layer.hpp"
#include "runner/child_taps.hpp"
#include "runner/screen_view.hpp"

namespace runner {

std::optional<engine::Vec2> popupTap(const engine::Scene& scene) {
    const engine::Node* no = scene.findByName("noButton");
    if (!onScreen(no) || no->numberOfRunningActions() > 0) return std::nullopt;
    return no->worldBoundingBox().center();
}

}  // namespace runner
