// Operation 4 as a child plays what its hands do not spell out. In the braces game it taps
// a stick of the kind the speech bubble shows. Where hands hop over the gum spots, it takes
// the tool still to be used (or a pin from the box) and carries it onto the spot a hand
// points at, the tool's tip (or the pin riding above the finger) on the spot. Both read
// only what is on screen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/toolkit/generator.hpp"
#include "runner/child_taps.hpp"
#include "runner/screen_view.hpp"

namespace runner {
namespace {

using engine::Vec2;
constexpr float kScreenMiddle = 384;
constexpr int kBeltSticks = 5, kTools = 6, kBoxPins = 12;

const engine::Sprite* sprite(const engine::Node& scene, const std::string& name) {
    return dynamic_cast<const engine::Sprite*>(scene.findByName(name));
}

// A node a child can see whole, so a tap at its centre is sure to land.
bool wholeOnScreen(const engine::Node& n) {
    const engine::Rect box = n.worldBoundingBox();
    const engine::Rect screen = screenRect();
    return n.isVisible() && !box.empty() && screen.contains(box.origin) &&
           screen.contains({box.maxX(), box.maxY()});
}

std::optional<engine::Rect> partOnScreen(const engine::Rect& box) {
    const engine::Rect screen = screenRect();
    const float x0 = std::max(box.minX(), screen.minX()), x1 = std::min(box.maxX(), screen.maxX());
    const float y0 = std::max(box.minY(), screen.minY()), y1 = std::min(box.maxY(), screen.maxY());
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return engine::Rect{x0, y0, x1 - x0, y1 - y0};
}

// The kind the bubble shows once it has settled; 0 while the patient thinks.
int wishedKind(const engine::Node& scene) {
    const engine::Sprite* wish = sprite(scene, "wishPicture");
    if (!wish || wish->numberOfRunningActions() > 0 || wish->opacity() < 255) return 0;
    int kind = 0;
    if (std::sscanf(wish->pictureName().c_str(), "S4BGHP_%d.png", &kind) != 1) return 0;
    return kind;
}

// A hand hopping on the spot it shows.
const HintHand* hoppingHand(const engine::Node& layer) {
    for (const engine::Node* child : layer.children()) {
        auto* hand = dynamic_cast<const HintHand*>(child);
        if (hand && hand->kind == HintKind::Jump && hand->isVisible() &&
            screenRect().contains(hand->worldBoundingBox().center()))
            return hand;
    }
    return nullptr;
}

// Where to take a pin from the box, once the box has come up and stands still and the pin
// rows the pins go on are fitted.
std::optional<Vec2> pinToTake(const engine::Node& scene) {
    const engine::Node* rows = scene.findByName("pinRows[1]");
    if (!rows || !rows->isVisible()) return std::nullopt;
    const engine::Node* box = scene.findByName("pinBox");
    // A box that waits for its step (opacity 250, as the panel pictures wait) offers nothing,
    // though a square frame shows it below the panel.
    if (!box || box->opacity() != 255 || box->numberOfRunningActions() > 0 || !onScreen(box))
        return std::nullopt;
    for (int j = 1; j <= kBoxPins; ++j) {
        const engine::Node* pin = box->childByName(indexed("boxPins", j));
        if (onScreen(pin)) return pin->worldBoundingBox().center();
    }
    return std::nullopt;
}

}  // namespace

std::optional<Vec2> braceGameTap(const engine::Scene& scene) {
    const int kind = wishedKind(scene);
    if (kind == 0) return std::nullopt;
    const std::string picture = "S4BGStick" + std::to_string(kind) + ".png";
    std::optional<Vec2> best;
    for (const char* belt : {"topSticks", "bottomSticks"})
        for (int k = 1; k <= kBeltSticks; ++k) {
            const engine::Sprite* stick = sprite(scene, indexed(belt, k));
            if (!stick || stick->pictureName() != picture || !wholeOnScreen(*stick)) continue;
            const Vec2 at = stick->worldBoundingBox().center();
            if (!best || std::abs(at.x - kScreenMiddle) < std::abs(best->x - kScreenMiddle)) best = at;
        }
    return best;
}

std::optional<ChildDrag> surgery4Drag(const engine::Scene& scene) {
    if (scene.children().empty()) return std::nullopt;
    const engine::Node& layer = *scene.children().front();
    const HintHand* hand = hoppingHand(layer);
    if (!hand) return std::nullopt;
    const Vec2 spot = hand->from - op::kJumpHintAbove;
    if (const auto pin = pinToTake(scene))
        return ChildDrag{*pin, layer.convertToWorldSpace(spot - op::tip::kPinInHand)};
    // The first tool on the panel without its tick, taken by its part on screen, its tip
    // (the top of the picture in hand) brought onto the spot.
    for (int i = 1; i <= kTools; ++i) {
        const engine::Node* tool = scene.findByName(indexed("panelTools", i));
        const engine::Node* inHand = scene.findByName(indexed("handTools", i));
        if (!tool || !inHand || !tool->isVisible()) continue;
        const engine::Node* tick = tool->childByName(indexed("toolTicks", i));
        if (tick && tick->isVisible()) continue;
        const auto part = partOnScreen(tool->worldBoundingBox());
        if (!part) continue;
        const engine::Size size = inHand->contentSize();
        const Vec2 tip{(0.5f - inHand->anchorPoint().x) * size.width,
                       (1 - inHand->anchorPoint().y) * size.height};
        return ChildDrag{part->center(), layer.convertToWorldSpace(spot - tip)};
    }
    return std::nullopt;
}

}  // namespace runner
