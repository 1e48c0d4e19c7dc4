#include "game/toolkit/generator.hpp"

#include <algorithm>
#include <functional>
#include <memory>

#include "engine/core/action.hpp"

using engine::ActionPtr;
using engine::Vec2;

namespace {
// Never destroyed: a scene freed at exit may still hold hands.
std::vector<const HintHand*>& handsInBeing() {
    static auto* hands = new std::vector<const HintHand*>;
    return *hands;
}
}  // namespace

HintHand::HintHand() { handsInBeing().push_back(this); }
HintHand::HintHand(const std::string& file) : Sprite(file) { handsInBeing().push_back(this); }
HintHand::~HintHand() { std::erase(handsInBeing(), this); }
const std::vector<const HintHand*>& HintHand::all() { return handsInBeing(); }

namespace {
// Where a new sprite waits until its caller places it, and where a hint hand waits until its
// first step: both far outside the 768 x 1024 design.
constexpr Vec2 kSpriteParking{58645, 58451};
constexpr Vec2 kHandParking{485645, 9585};

constexpr Vec2 kMoveAnchor{0.2f, 0.9f};
constexpr Vec2 kScaleAnchor{0.1f, 0.9f};
constexpr Vec2 kJumpAnchor{0.5f, 1.0f};

constexpr double kPressTime = 0.2;
constexpr float kPressGrowth = 0.1f;
constexpr int kPulseCycles = 99999;

// A hint runs five blocks of 99999 cycles, which in practice is until it is cleared.
constexpr int kHintBlocks = 5;
constexpr int kHintCycles = 99999;
constexpr float kDoubleMoveSpeed = 600;  // points a second

ActionPtr hintLoop(double delay, const std::function<ActionPtr()>& cycle) {
    std::vector<ActionPtr> steps;
    steps.push_back(engine::delay(delay));
    for (int block = 0; block < kHintBlocks; ++block) {
        steps.push_back(engine::repeat(cycle(), kHintCycles));
    }
    return engine::sequence(std::move(steps));
}
}  // namespace

GeneratorClass::~GeneratorClass() = default;

Vec2 GeneratorClass::GetCenter(const engine::Node* node) const {
    const engine::Size size = node->contentSize();
    return {size.width / 2, size.height / 2};
}

engine::Sprite* GeneratorClass::GetSprite(engine::Node* parent, int, const std::string& file) {
    return GetSprite(parent, 0, file, kSpriteParking);
}

engine::Sprite* GeneratorClass::GetSprite(engine::Node* parent, int, const std::string& file,
                                          Vec2 pos) {
    auto* sprite = parent->addChild(std::make_unique<engine::Sprite>(file));
    sprite->setPosition(pos);
    return sprite;
}

engine::Sprite* GeneratorClass::GetSprite(engine::Node* parent, int, const std::string& file,
                                          Vec2 pos, int z) {
    auto* sprite = parent->addChild(std::make_unique<engine::Sprite>(file), z);
    sprite->setPosition(pos);
    return sprite;
}

engine::Sprite* GeneratorClass::GetSprite(engine::Node* parent, int, const std::string& file,
                                          Vec2 pos, int z, int opacity) {
    auto* sprite = GetSprite(parent, 0, file, pos, z);
    sprite->setOpacity(opacity & 0xFF);  // only the low byte counts
    return sprite;
}

void GeneratorClass::PressButton(engine::Node* node, float scale) {
    node->stopAllActions();
    node->runAction(engine::sequence(engine::scaleTo(kPressTime, scale + kPressGrowth),
                                     engine::scaleTo(kPressTime, scale)));
}

void GeneratorClass::PressButton(engine::Node* node, float scale, float delay) {
    auto pulse = engine::sequence(engine::delay(kPressTime),
                                  engine::scaleTo(kPressTime, scale + kPressGrowth),
                                  engine::scaleTo(kPressTime, scale));
    node->runAction(engine::sequence(engine::delay(delay),
                                     engine::repeat(std::move(pulse), kPulseCycles)));
}

namespace {
HintHand* newHand(engine::Node* parent, const std::string& file, Vec2 anchor, HintKind kind) {
    auto* hand = parent->addChild(std::make_unique<HintHand>(file), GeneratorClass::kHintZ);
    hand->setPosition(kHandParking);
    hand->setAnchorPoint(anchor);
    hand->setTag(GeneratorClass::kHintTag);
    hand->stopAllActions();
    hand->kind = kind;
    return hand;
}
}  // namespace

HintHand* GeneratorClass::SetMoveInstruction(engine::Node* parent, Vec2 from, Vec2 to,
                                             float delay) {
    auto* hand = newHand(parent, "Indication.png", kMoveAnchor, HintKind::Move);
    hand->from = from;
    hand->to = to;
    hand->runAction(hintLoop(delay, [from, to] {
        return engine::sequence(engine::place(from), engine::moveTo(0.8, to),
                                engine::delay(0.3));
    }));
    return hand;
}

HintHand* GeneratorClass::SetDoubleMoveInstruction(engine::Node* parent, Vec2 from, Vec2 via,
                                                   Vec2 to, float delay) {
    auto* hand = newHand(parent, "Indication.png", kMoveAnchor, HintKind::DoubleMove);
    hand->from = from;
    hand->via = via;
    hand->to = to;
    const double firstLeg = from.distance(via) / kDoubleMoveSpeed;
    const double secondLeg = via.distance(to) / kDoubleMoveSpeed;
    hand->runAction(hintLoop(delay, [=] {
        return engine::sequence(engine::place(from), engine::delay(0.1),
                                engine::moveTo(firstLeg, via), engine::delay(0),
                                engine::moveTo(secondLeg, to), engine::delay(0.2));
    }));
    return hand;
}

HintHand* GeneratorClass::SetScaleInstruction(engine::Node* parent, Vec2 pos, float delay) {
    auto* hand = newHand(parent, "Indication.png", kScaleAnchor, HintKind::Scale);
    hand->from = hand->via = hand->to = pos;
    hand->runAction(hintLoop(delay, [pos] {
        return engine::sequence(engine::place(pos), engine::scaleTo(0.3, 1.1f),
                                engine::scaleTo(0.3, 1.0f), engine::delay(0.2));
    }));
    return hand;
}

HintHand* GeneratorClass::SetJumpInstruction(engine::Node* parent, Vec2 pos, float delay) {
    auto* hand = newHand(parent, "IndicationA.png", kJumpAnchor, HintKind::Jump);
    hand->from = hand->via = hand->to = pos;
    hand->runAction(hintLoop(delay, [pos] {
        return engine::sequence(engine::place(pos), engine::jumpTo(0.4, pos, 25, 2),
                                engine::delay(0.5));
    }));
    return hand;
}

void GeneratorClass::ClearInstruction(engine::Node* parent) {
    parent->removeChildByTag(kHintTag);
}
