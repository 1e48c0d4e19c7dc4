#include "runner/screen_view.hpp"

#include <cstdint>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/toolkit/generator.hpp"

namespace runner {
namespace {

// std::lround's answer (halves away from zero), without the library call.
std::int64_t roundedToWhole(float v) {
    std::int64_t whole = static_cast<std::int64_t>(v);       // toward zero
    const float rest = v - static_cast<float>(whole);         // exact
    if (rest >= 0.5f) ++whole;
    if (rest <= -0.5f) --whole;
    return whole;
}

void mix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

// One frame's reading of the running scene. The key is the frame and the screen's version:
// a new run starts its frames again, but the version only ever grows.
struct ScreenReading {
    std::uint64_t frame = ~0ull, version = ~0ull;
    bool hasHint = false, hasSignature = false;
    const HintHand* hint = nullptr;
    std::uint64_t signature = 0;
};

[[nodiscard]] const engine::Node& rootOf(const engine::Node& n) {
    const engine::Node* root = &n;
    while (root->parent()) root = root->parent();
    return *root;
}

// A hand is always tagged as one (the toolkit's tag), so the class is asked only then.
[[nodiscard]] const HintHand* asHand(const engine::Node& n) {
    return n.tag() == GeneratorClass::kHintTag ? nodeAs<HintHand>(n) : nullptr;
}

// The last hand on screen in drawing order, as a walk of the tree meets them.
void lastHandShown(const engine::Node& n, const HintHand*& found) {
    if (const HintHand* hand = asHand(n); hand && onScreen(hand)) found = hand;
    for (const engine::Node* child : n.children()) lastHandShown(*child, found);
}

// Of the hands in being, those in the scene and on screen; the newest in drawing order. Only
// when several show (one on every open spot) does the tree tell which that is.
[[nodiscard]] const HintHand* handShown(const engine::Scene& scene) {
    const HintHand* shown = nullptr;
    int count = 0;
    for (const HintHand* hand : HintHand::all()) {
        if (!asHand(*hand) || &rootOf(*hand) != &scene || !onScreen(hand)) continue;
        shown = hand;
        ++count;
    }
    if (count > 1) {
        shown = nullptr;
        lastHandShown(scene, shown);
    }
    return shown;
}

// A picture counts by the picture itself: one per file name. Most nodes are plain sprites,
// known by their class at once.
void readSignature(const engine::Node& n, std::uint64_t& h) {
    if (!asHand(n) && n.numberOfRunningActions() == 0) {
        const auto hundredths = static_cast<std::uint32_t>(roundedToWhole(n.scaleX() * 100));
        mix(h, std::uint64_t{hundredths} << 32 | std::uint64_t{n.isVisible()} << 8 |
                   static_cast<std::uint64_t>(n.opacity()));
        const engine::Sprite* sprite = &typeid(n) == &typeid(engine::Sprite)
                                           ? static_cast<const engine::Sprite*>(&n)
                                           : nodeAs<engine::Sprite>(n);
        if (sprite) mix(h, reinterpret_cast<std::uintptr_t>(sprite->picture()));
    }
    for (const engine::Node* child : n.children()) readSignature(*child, h);
}

ScreenReading& reading() {
    static ScreenReading now;
    const engine::Director& director = engine::Director::get();
    if (now.frame != director.frameCount() || now.version != director.visualGeneration())
        now = {.frame = director.frameCount(), .version = director.visualGeneration()};
    return now;
}

}  // namespace

const HintHand* shownHint() {
    const engine::Director& director = engine::Director::get();
    const engine::Scene* scene = director.runningScene();
    if (!scene || director.isFading()) return nullptr;
    ScreenReading& now = reading();
    if (!now.hasHint) {
        now.hint = handShown(*scene);
        now.hasHint = true;
    }
    return now.hint;
}

std::uint64_t workSignature() {
    ScreenReading& now = reading();
    if (!now.hasSignature) {
        now.signature = 0;
        if (const engine::Scene* scene = engine::Director::get().runningScene())
            readSignature(*scene, now.signature);
        now.hasSignature = true;
    }
    return now.signature;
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
