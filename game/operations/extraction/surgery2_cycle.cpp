// Operation 2, the cycle every step shares: the touch dispatch, which tool may be taken and
// how, what letting go early does, and the hint step that enables the next tool.
#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/operations/extraction/surgery2.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::kParked;

namespace {
constexpr double kFlyHome = 0.7;
constexpr float kSwabProbeScale = 0.6f;
constexpr int kHandZ = 10;
const Vec2 kTrayZoneAt{145, 325};
}  // namespace

// Tested in this order, first match wins; the jar answers first closed, then open.
const std::array<Surgery2::PickRow, 8> Surgery2::kPicks{{
    {0, kEnabled, &Surgery2::takeTool},
    {1, kEnabled, &Surgery2::takeTool},
    {2, kEnabled, &Surgery2::takePliers},
    {3, kEnabled, &Surgery2::tapJar},
    {3, kOpened, &Surgery2::takeSwab},
    {4, kEnabled, &Surgery2::takeRaised},
    {5, kEnabled, &Surgery2::takeRaised},
    {6, kEnabled, &Surgery2::takeRaised},
}};

// Points are before the tall-layout offset.
const std::array<Surgery2::ReleaseRow, Surgery2::kTools> Surgery2::kReleases{{
    {nullptr, nullptr, {120, 15}, nullptr, kWater},
    {&Surgery2::tweezersEmpty, nullptr, {415, 185}, nullptr, kFragments},
    {nullptr, nullptr, {665, 175}, nullptr, kPulling},
    {nullptr, &Surgery2::silenceRubbing, {100, 100}, &Surgery2::swab, kWiping},
    {nullptr, nullptr, {300, 75}, nullptr, kPlacing},
    {nullptr, nullptr, {445, 70}, nullptr, kFilling},
    {nullptr, nullptr, {665, 95}, nullptr, kSpraying},
}};

const std::array<void (Surgery2::*)(), 9> Surgery2::kHints{{
    &Surgery2::hintWater, &Surgery2::hintFragments, &Surgery2::hintPulling, &Surgery2::hintJar,
    &Surgery2::hintWiping, &Surgery2::hintPlacing, &Surgery2::hintChoosing,
    &Surgery2::hintFilling, &Surgery2::hintSpraying,
}};

const std::array<void (Surgery2::*)(Vec2), Surgery2::kTools> Surgery2::kMoves{{
    &Surgery2::moveWaterTool, &Surgery2::moveTweezers, &Surgery2::movePliers,
    &Surgery2::moveSwab, &Surgery2::movePlacer, &Surgery2::moveFiller, &Surgery2::moveSpray,
}};

// ---- touches -------------------------------------------------------------------------

bool Surgery2::onTouchBegan(Vec2 world) {
    const Vec2 p = convertToNodeSpace(world);
    const Vec2 w = convertToWorldSpace(p);
    if (!buttons_.touch(p) && !inputLocked) {
        for (const PickRow& row : kPicks) {
            Sprite* P = panelTools[static_cast<std::size_t>(row.tool)];
            if (P->opacity() != row.opacity || !P->boundingBox().contains(p)) continue;
            (this->*row.take)(row.tool, p);
            break;
        }
    }
    touchChooser(w);  // answers only while unlocked, so never to a touch that took a tool
    return true;
}

void Surgery2::onTouchMoved(Vec2 world) {
    const int i = toolHeld();
    if (i >= 0) (this->*kMoves[static_cast<std::size_t>(i)])(convertToNodeSpace(world));
}

void Surgery2::onTouchEnded(Vec2) {
    const int i = toolHeld();
    if (i >= 0) release(i);
}

int Surgery2::toolHeld() const {
    for (std::size_t i = 0; i < kTools; ++i)
        if (toolInHand[i]) return static_cast<int>(i);
    return -1;
}

// ---- pick-up -------------------------------------------------------------------------

void Surgery2::takeCommon(int tool, Vec2 p, Sprite* hideNode) {
    const auto i = static_cast<std::size_t>(tool);
    op::playSound("Tap Button.mp3");
    Gen.ClearInstruction(this);
    inputLocked = true;
    toolInHand[i] = true;
    hideNode->setVisible(false);
    handTools[i]->setPosition(p);
}

void Surgery2::takeTool(int tool, Vec2 p) {
    takeCommon(tool, p, panelTools[static_cast<std::size_t>(tool)]);
}

// It may still show the tooth it pulled last.
void Surgery2::takePliers(int tool, Vec2 p) {
    handTools[2]->setPicture("S2UseTool3.png");
    takeTool(tool, p);
}

void Surgery2::takeSwab(int tool, Vec2 p) {
    probe->setScale(kSwabProbeScale);
    takeCommon(tool, p, swab);  // the jar stays on the panel
}

// The placer drops under the chooser at each gap; every tool from 5 on is lifted back.
void Surgery2::takeRaised(int tool, Vec2 p) {
    handTools[static_cast<std::size_t>(tool)]->setLocalZOrder(kHandZ);
    takeTool(tool, p);
}

// ---- release -------------------------------------------------------------------------

bool Surgery2::tweezersEmpty() const { return handTools[1]->opacity() == kEnabled; }

void Surgery2::silenceRubbing() {
    loopSoundOn = false;
    Director::get().audio().stopEffect(loopSoundId);
}

void Surgery2::release(int tool) {
    const auto i = static_cast<std::size_t>(tool);
    const ReleaseRow& row = kReleases[i];
    if (row.mayReturn && !(this->*row.mayReturn)()) return;  // tweezers holding a fragment
    if (row.before) (this->*row.before)();
    toolInHand[i] = false;
    handTools[i]->runAction(sequence(moveTo(kFlyHome, lowered(row.flyTo)), place(kParked)));
    Sprite* again = row.showAgain ? this->*row.showAgain : panelTools[i];
    again->runAction(sequence(delay(kFlyHome), show()));
    phase = row.phase;
    scheduleHint(kFlyHome);
}

// ---- hint step -----------------------------------------------------------------------

void Surgery2::scheduleHint(double delay) {
    scheduleOnce("AllTouchSet", [this] { AllTouchSet(0); }, delay);
}

void Surgery2::AllTouchSet(float) {
    inputLocked = false;
    if (phase >= 0 && phase < static_cast<int>(kHints.size()))
        (this->*kHints[static_cast<std::size_t>(phase)])();
}

void Surgery2::moveHint(const Node* from, const Node* to) {
    Gen.SetMoveInstruction(this, from->position(), to->position(), 0);
}

void Surgery2::hintWater() {
    moveHint(panelTools[0], targetZone);
    panelTools[0]->setOpacity(kEnabled);
}

void Surgery2::hintFragments() {
    targetZone->setPosition(kTrayZoneAt);
    targetZone->setScale(1);
    for (const Sprite* fragment : fragments) {
        if (!fragment->isVisible()) continue;
        Gen.SetDoubleMoveInstruction(this, panelTools[1]->position(), fragment->position(),
                                     targetZone->position(), 0);
        break;
    }
    panelTools[1]->setOpacity(kEnabled);
}

void Surgery2::hintPulling() {
    for (const Sprite* tooth : badTeeth) {
        if (!tooth->isVisible()) continue;
        moveHint(panelTools[2], tooth);
        break;
    }
    panelTools[2]->setOpacity(kEnabled);
}

void Surgery2::hintJar() {
    Gen.SetScaleInstruction(this, panelTools[3]->position(), 0);
    panelTools[3]->setOpacity(kEnabled);
}

void Surgery2::hintWiping() {
    for (const Sprite* spot : bloodSpots) {
        if (spot->opacity() == 0) continue;
        moveHint(panelTools[3], spot);
        break;
    }
    panelTools[3]->setOpacity(kOpened);
}

void Surgery2::hintPlacing() {
    for (const Sprite* gap : badTeeth) {
        if (gap->isVisible()) continue;
        moveHint(panelTools[4], gap);
        break;
    }
    panelTools[4]->setOpacity(kEnabled);
}

void Surgery2::hintChoosing() { toothChooser->setOpacity(kEnabled); }

void Surgery2::hintFilling() {
    for (const Sprite* crack : cracks) {
        if (crack->opacity() <= kDisabled) continue;
        moveHint(panelTools[5], crack);
        break;
    }
    panelTools[5]->setOpacity(kEnabled);
}

void Surgery2::hintSpraying() {
    moveHint(panelTools[6], badBreath);
    panelTools[6]->setOpacity(kEnabled);
}

// ---- shared pieces of the steps -------------------------------------------------------

bool Surgery2::probeMeets(const Node* item) const {
    return markers_.meets(item);
}

void Surgery2::runOnLayer(double after, std::function<void()> fn) {
    runAction(sequence(delay(after), call(std::move(fn))));
}

void Surgery2::sparkleAfter(double after) {
    runOnLayer(after, [this] { ParticlePlay(mouthBack->position()); });
}

Vec2 Surgery2::lowered(Vec2 p) const { return p - Vec2{0, static_cast<float>(ToolPosI5)}; }
