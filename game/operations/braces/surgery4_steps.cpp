// Operation 4, the cycle every step shares (enable and hint, pick-up, drag, early release)
// and steps 0 to 3: the water, the twelve gum spots, the pin rows and the twelve pins.
#include "engine/core/action.hpp"
#include "game/app/globals.hpp"
#include "game/operations/braces/surgery4.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::kParked;

namespace {
const Vec2 kMouthZoneAt{390, 530};
constexpr int kEnabled = 255, kWaiting = 250;
constexpr int kAllHints = 12;  // the gum and pin steps show a hand on every open spot
const Vec2 kJumpHintAbove{0, 50};
constexpr double kFlyBack = 0.7;

// Probe scale for each tool once taken; 0 leaves it as it is (tool 1 works by its own box).
constexpr std::array<float, Surgery4::kToolCount> kProbeScale{0, 0.1f, 1, 1, 0.1f, 0.1f};

// step 0
const Vec2 kSuckAt{270, 270};
const Vec2 kSuckedHome{120, 15};
constexpr double kToSuck = 0.5, kSuck = 2, kSuckHome = 0.5;
constexpr double kWaterAfter = 0.5, kWaterShrink = 2, kTool1Back = 3, kAfterWater = 3;
// step 1
const Vec2 kGelTip{0, 170};
const Vec2 kGelHome{325, 70};
constexpr double kGumGrow = 0.3, kGelBack = 0.7;
// step 2
constexpr double kSetLeaves = 0.5, kSetSlide = 0.5;
constexpr float kOffPanel = 500;
constexpr float kBoxSlide = 0.7f, kBoxAfter = 0.8f;
constexpr double kAfterRows = 1.5;
// step 3
const Vec2 kPinAbove{0, 50};
constexpr double kBoxLeaves = 0.5, kBoxLeave = 0.5;
constexpr float kSecondSetSlide = 0.8f, kSecondSetDelay = 0.7f;
constexpr double kAfterPins = 1.5, kAfterPin = 0.5;
}  // namespace

const std::array<Surgery4::StepRow, Surgery4::kStepCount> Surgery4::kSteps{{
    {&Surgery4::tool1, &Surgery4::hintWater, false},
    {&Surgery4::tool2, &Surgery4::hintGums, false},
    {&Surgery4::tool3, &Surgery4::hintPinRows, true},
    {&Surgery4::box, &Surgery4::hintPins, false},
    {&Surgery4::tool4, &Surgery4::hintBraces, true},
    {&Surgery4::tool5, &Surgery4::hintPop, true},
    {&Surgery4::tool6, &Surgery4::hintTreat, true},
}};

// In the order the release looks: tools 1-3, a box pin, tools 4-6.
const std::array<Surgery4::HeldRow, Surgery4::kHeldCount> Surgery4::kHeldRows{{
    {&Surgery4::dragWater, &Surgery4::tool1Home, 0},
    {&Surgery4::dragGums, &Surgery4::tool2Home, 1},
    {&Surgery4::dragPinRows, &Surgery4::tool3Home, 2},
    {&Surgery4::dragPin, &Surgery4::pinHome, 3},
    {&Surgery4::dragBraces, &Surgery4::tool4Home, 4},
    {&Surgery4::dragPop, &Surgery4::tool5Home, 5},
    {&Surgery4::dragTreat, &Surgery4::tool6Home, 6},
}};

// ---- the cycle --------------------------------------------------------------------------

void Surgery4::scheduleAllTouchSet(double delay) {
    scheduleOnce("AllTouchSet", [this] { AllTouchSet(0); }, delay);
}

void Surgery4::AllTouchSet(float) {
    const StepRow& row = kSteps[static_cast<std::size_t>(phase)];
    if (row.zoneToMouth) targetZone->setPosition(kMouthZoneAt);
    inputLocked = false;
    (this->*row.hint)();
    (this->*row.enabled)()->setOpacity(kEnabled);
}

int Surgery4::heldItem() const {
    const std::array<bool, kHeldCount> held{toolInHand[0], toolInHand[1], toolInHand[2],
                                            pinInHand,     toolInHand[3], toolInHand[4],
                                            toolInHand[5]};
    for (int i = 0; i < kHeldCount; ++i)
        if (held[static_cast<std::size_t>(i)]) return i;
    return -1;
}

void Surgery4::clearHeld(int held) {
    if (held == kPin) {
        pinInHand = false;
        return;
    }
    const int toolNo = held < kPin ? held + 1 : held;
    toolInHand[static_cast<std::size_t>(toolNo - 1)] = false;
}

void Surgery4::removeHints(int count) {
    for (int i = 0; i < count; ++i) Gen.ClearInstruction(this);
}

bool Surgery4::probeHits(const Node* target) const {
    return markers_.meets(target);
}

bool Surgery4::onTouchBegan(Vec2 world) {
    const Vec2 p = convertToNodeSpace(world);
    if (!buttons_.touch(p)) {
        for (int i = 1; i <= kToolCount; ++i) {
            if (!inputLocked && tool(i)->opacity() == kEnabled &&
                tool(i)->boundingBox().contains(p)) {
                takeTool(i, p);
                break;
            }
        }
    }
    takeBoxPin(world);  // after the buttons whatever they did, as the box always was
    return true;
}

void Surgery4::takeTool(int i, Vec2 p) {
    op::playSound("Tap Button.mp3");
    removeHints(i == 2 ? kAllHints : 1);
    inputLocked = true;
    toolInHand[static_cast<std::size_t>(i - 1)] = true;
    tool(i)->setVisible(false);
    hand(i)->setPosition(p);
    if (const float s = kProbeScale[static_cast<std::size_t>(i - 1)]; s > 0) probe->setScale(s);
}

bool Surgery4::takeBoxPin(Vec2 world) {
    const Vec2 inBox = pinBox->convertToNodeSpace(world);
    for (std::size_t j = 0; j < boxPins.size(); ++j) {
        Sprite* pin = boxPins[j];
        if (inputLocked || pinBox->opacity() != kEnabled || !pin->isVisible() ||
            !pin->boundingBox().contains(inBox))
            continue;
        removeHints(kAllHints);
        op::playSound("Tap Button.mp3");
        inputLocked = true;
        pinInHand = true;
        pin->setVisible(false);
        heldPin->setPosition(convertToNodeSpace(world));
        heldPin->setTag(static_cast<int>(j + 1));
        return true;
    }
    return false;
}

void Surgery4::onTouchMoved(Vec2 world) {
    const int held = heldItem();
    if (held >= 0) (this->*kHeldRows[static_cast<std::size_t>(held)].drag)(convertToNodeSpace(world));
}

void Surgery4::onTouchEnded(Vec2) {
    const int held = heldItem();
    if (held >= 0) release(held);
}

// Let go early: the picture in hand flies home, and the step is offered again.
void Surgery4::release(int held) {
    const HeldRow& row = kHeldRows[static_cast<std::size_t>(held)];
    clearHeld(held);
    phase = row.phase;
    Sprite* inHand = nullptr;
    Sprite* shown = nullptr;
    if (held == kPin) {
        inHand = heldPin;
        shown = boxPins[static_cast<std::size_t>(heldPin->tag() - 1)];
    } else {
        const int toolNo = held < kPin ? held + 1 : held;
        inHand = hand(toolNo);
        shown = tool(toolNo);
    }
    inHand->runAction(sequence(moveTo(kFlyBack, (this->*row.homeFor)()), place(kParked)));
    shown->runAction(sequence(delay(kFlyBack), show()));
    scheduleAllTouchSet(kFlyBack);
}

Vec2 Surgery4::tool1Home() const { return {120, 15.0f - static_cast<float>(ToolPosI5)}; }
Vec2 Surgery4::tool2Home() const { return {325, 70.0f - static_cast<float>(ToolPosI5)}; }
Vec2 Surgery4::tool3Home() const { return tool(3)->position(); }
Vec2 Surgery4::pinHome() const {
    const Sprite* pin = boxPins[static_cast<std::size_t>(heldPin->tag() - 1)];
    return convertToNodeSpace(pinBox->convertToWorldSpace(pin->position()));
}
Vec2 Surgery4::tool4Home() const { return tool(4)->position(); }
Vec2 Surgery4::tool5Home() const { return {435, 200.0f - static_cast<float>(ToolPosI5)}; }
Vec2 Surgery4::tool6Home() const { return tool(6)->position(); }

// ---- hints ------------------------------------------------------------------------------

void Surgery4::moveHintTo(int toolNo, Vec2 to) {
    Gen.SetMoveInstruction(this, tool(toolNo)->position(), to, 0);
}

void Surgery4::hintWater() { moveHintTo(1, targetZone->position()); }

void Surgery4::hintGums() {
    for (Sprite* gum : gums)
        if (!gum->isVisible()) Gen.SetJumpInstruction(this, gum->position() + kJumpHintAbove, 0);
}

void Surgery4::hintPinRows() { moveHintTo(3, targetZone->position()); }

void Surgery4::hintPins() {
    for (std::size_t i = 0; i < pins.size(); ++i)
        if (!pins[i]->isVisible())
            Gen.SetJumpInstruction(this, gums[i]->position() + kJumpHintAbove, 0);
}

// ---- step 0: water ----------------------------------------------------------------------

void Surgery4::dragWater(Vec2 p) {
    Sprite* tube = hand(1);
    tube->setPosition(p);
    if (!tube->boundingBox().intersects(targetZone->boundingBox())) return;
    toolInHand[0] = false;
    tool(1)->setOpacity(kWaiting);
    toolTicks[0]->setVisible(true);
    tube->runAction(sequence(moveTo(kToSuck, kSuckAt), call([] { op::playSound("S1Watering.mp3"); }),
                             delay(kSuck), moveTo(kSuckHome, kSuckedHome), place(kParked)));
    water->runAction(sequence(delay(kWaterAfter), scaleTo(kWaterShrink, 0.0f),
                              call([this] { ParticlePlay(mouthBack->position()); })));
    tool(1)->runAction(sequence(delay(kTool1Back), show()));
    phase = 1;
    scheduleAllTouchSet(kAfterWater);
}

// ---- step 1: gum spots ------------------------------------------------------------------

void Surgery4::dragGums(Vec2 p) {
    hand(2)->setPosition(p);
    probe->setPosition(p + kGelTip);
    for (Sprite* gum : gums) {
        if (gum->isVisible() || !probeHits(gum)) continue;
        op::playSound("Cream.mp3");
        gum->setScale(0);
        gum->setVisible(true);
        gum->runAction(scaleTo(kGumGrow, 1.0f));
        ++doneCount;
        break;  // one spot a move
    }
    if (doneCount != kGumCount) return;
    tool(2)->setOpacity(kWaiting);
    doneCount = 0;
    toolTicks[1]->setVisible(true);
    toolInHand[1] = false;
    hand(2)->runAction(sequence(call([this] { ParticlePlay(mouthBack->position()); }),
                                moveTo(kGelBack, kGelHome), place(kParked)));
    tool(2)->runAction(sequence(delay(kGelBack), show()));
    phase = 2;
    scheduleAllTouchSet(kGelBack);
}

// ---- step 2: pin rows --------------------------------------------------------------------

void Surgery4::dragPinRows(Vec2 p) {
    hand(3)->setPosition(p);
    probe->setPosition(p);
    if (!probeHits(targetZone)) return;
    op::playSound("Cream.mp3");
    ParticlePlay(mouthBack->position());
    toolInHand[2] = false;
    pinRows[1]->setVisible(true);
    pinRows[0]->setVisible(true);
    tool(3)->setOpacity(kWaiting);
    hand(3)->setPosition(kParked);
    tool(3)->setVisible(true);
    toolTicks[2]->setVisible(true);
    for (int i = 1; i <= 3; ++i)
        tool(i)->runAction(sequence(delay(kSetLeaves),
                                    easeBackIn(moveBy(kSetSlide, {0, -kOffPanel}))));
    ToolEntryEffect(pinBox, pinBox->position() + Vec2{0, kOffPanel}, ToolEffects::Bottom, kBoxSlide,
                    kBoxAfter, true);
    phase = 3;
    scheduleAllTouchSet(kAfterRows);
}

// ---- step 3: pins -----------------------------------------------------------------------

void Surgery4::dragPin(Vec2 p) {
    heldPin->setPosition(p + kPinAbove);
    for (Sprite* pin : pins) {
        if (pin->isVisible() || !heldPin->boundingBox().intersects(pin->boundingBox())) continue;
        pinInHand = false;
        heldPin->setPosition(kParked);
        pin->setVisible(true);
        ++doneCount;
        op::playSound("Cream.mp3");
        if (doneCount == kGumCount) {
            ParticlePlay(mouthBack->position());
            pinBox->runAction(sequence(delay(kBoxLeaves),
                                       easeBackIn(moveBy(kBoxLeave, {0, -kOffPanel}))));
            pinBox->setOpacity(kWaiting);
            for (int i = 4; i <= 6; ++i)
                ToolEntryEffect(tool(i), tool(i)->position() + Vec2{0, kOffPanel},
                                ToolEffects::Bottom, kSecondSetSlide, kSecondSetDelay, i == 6);
            phase = 4;
            scheduleAllTouchSet(kAfterPins);
        } else {
            phase = 3;
            scheduleAllTouchSet(kAfterPin);
        }
        return;
    }
}
