// Operation 3 without a hint: a child taps the popup germs away where they hop, and moves
// the loose tooth-puzzle pieces onto their places in the outline. Both read only what is on
// screen.
#include <optional>
#include <string>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "runner/child_taps.hpp"
#include "runner/screen_view.hpp"

namespace runner {
namespace {

constexpr int kGerms = 4, kPieces = 6;
constexpr int kLive = 255;          // a germ that still grins
constexpr float kOpenScale = 0.99f;  // a popup that has finished opening
constexpr float kGrownPiece = 0.79f;

bool opened(const engine::Scene& scene, const char* popup) {
    const engine::Node* n = scene.findByName(popup);
    return onScreen(n) && n->scaleX() >= kOpenScale;
}

}  // namespace

std::optional<engine::Vec2> surgery3Tap(const engine::Scene& scene) {
    if (!opened(scene, "germPopup")) return std::nullopt;
    for (int i = 1; i <= kGerms; ++i) {
        const engine::Node* germ = scene.findByName(indexed("popupGerms", i));
        if (onScreen(germ) && germ->opacity() == kLive) return germ->worldBoundingBox().center();
    }
    return std::nullopt;
}

// The outline shows where each piece goes; its place is the piece's slot in the picture.
std::optional<ChildDrag> surgery3Drag(const engine::Scene& scene) {
    if (!opened(scene, "puzzleBoard")) return std::nullopt;
    for (int i = 1; i <= kPieces; ++i) {
        const engine::Node* piece = scene.findByName(indexed("boardPieces", i));
        const engine::Node* slot = scene.findByName(indexed("puzzleTargets", i));
        if (!onScreen(piece) || piece->scaleX() < kGrownPiece || !slot || !slot->parent()) continue;
        return ChildDrag{piece->worldBoundingBox().center(),
                         slot->parent()->convertToWorldSpace(slot->position())};
    }
    return std::nullopt;
}

}  // namespace runner
