// The toothpaste machine's phases, as operations 1 and 3 both play them: the three objects,
// the tube, the crank and the brushing, counting in the scene's own members.
#include "engine/core/action.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/completion_effect.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/paste_machine.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace op {

namespace {
constexpr int kObjectCount = 3;
const Vec2 kTubeTip{50, 0};
const Vec2 kBrushTip{-150, 20};

bool meets(const Node* probe, const Node* target) {
    return probe->boundingBox().intersects(target->boundingBox());
}
}  // namespace

void PasteMachine::reward(Vec2 at) const { playRewardBurst(layer_, at, layout_.rewardZ); }

// ---- objects ------------------------------------------------------------------------------

bool PasteMachine::objectUnder(Vec2 p) const { return panelFor(*m_.object)->boundingBox().contains(p); }

bool PasteMachine::dragObject(Vec2 p, std::function<void()> settled) {
    panelFor(*m_.object)->setPosition(p);
    m_.probe->setPosition(p);
    if (!meets(m_.probe, m_.zone)) return false;
    dropPanel(*m_.object, std::move(settled));
    return true;
}

bool PasteMachine::settleObject() {
    reward(machine->position());
    if (++*m_.object <= kObjectCount) return true;
    *m_.object = 1;
    m_.zone->setPosition(layout_.tubeZoneAt);
    return false;
}

void PasteMachine::hintObject() {
    Gen.SetMoveInstruction(layer_, panelHome(*m_.object), m_.zone->position(), 0);
}

// ---- the tube -------------------------------------------------------------------------------

bool PasteMachine::tubeUnder(Vec2 p) const { return tube->boundingBox().contains(p); }

bool PasteMachine::dragTube(Vec2 p, std::function<void()> hintDue) {
    fill->setPosition(p);
    m_.probe->setPosition(p + kTubeTip);
    if (!meets(m_.probe, m_.zone)) return false;
    seatFill([this, hintDue = std::move(hintDue)] {
        reward(machine->position());
        hintDue();
    });
    return true;
}

void PasteMachine::hintTube() {
    Gen.SetMoveInstruction(layer_, tube->position(), m_.zone->position(), 0);
}

// ---- the crank ------------------------------------------------------------------------------

bool PasteMachine::machineUnder(Vec2 p) const { return machine->boundingBox().contains(p); }

// Once cranking has begun the child knows the way: the hint is gone and stays away.
void PasteMachine::takeCrank(Node* layer) {
    if (*m_.turns == 0) Gen.ClearInstruction(layer);
}

bool PasteMachine::dragCrank(Vec2 p, std::function<void()> hintDue) {
    if (!crank(machineUnder(p), *m_.turns, *m_.soundOn)) return false;
    stopRunning(*m_.soundOn);
    *m_.turns = 0;
    m_.brush->P->setPicture("S1BrushP1.png");  // the brush now carries paste
    reward(machine->position());
    close(m_.overlay, std::move(hintDue));
    return true;
}

void PasteMachine::hintCrank() {
    if (*m_.turns == 0) Gen.SetMoveInstruction(layer_, layout_.crankHintFrom, layout_.crankHintTo, 0);
}

// ---- brushing -------------------------------------------------------------------------------

bool PasteMachine::dragBrush(Vec2 p, std::function<void()> hintDue) {
    m_.brush->follow(p);
    m_.probe->setPosition(p + kBrushTip);
    if (!meets(m_.probe, m_.mouth)) {
        // The foam goes off the mouth even when the scrub sound could not start.
        m_.foam->setVisible(false);
        if (*m_.soundOn) stopScrubbing();
        return false;
    }
    if (!*m_.soundOn) *m_.soundOn = playSound("S1teeth-brush.mp3", true) != 0;
    m_.foam->setVisible(true);
    for (Sprite* dirt : m_.dirt) dirt->setOpacity(dirt->opacity() - 1);
    if (++*m_.turns < kBrushStrokes) return false;
    brushingDone(std::move(hintDue));
    return true;
}

void PasteMachine::brushingDone(std::function<void()> hintDue) {
    m_.foam->setVisible(false);
    stopScrubbing();
    *m_.turns = 0;
    reward(m_.mouth->position());
    OperationTool& brush = *m_.brush;
    brush.goHomeThen([&brush, hintDue = std::move(hintDue)] {
        brush.tickOff();
        brush.P->setPicture("S1BrushP.png");
        brush.P->setVisible(true);
        hintDue();
    });
}

void PasteMachine::stopScrubbing() {
    stopAllSounds();
    *m_.soundOn = false;
}

void PasteMachine::effectsStopped() {
    stopHandle();
    if (m_.soundOn) *m_.soundOn = false;
    if (m_.foam) m_.foam->setVisible(false);
}

void PasteMachine::returnBrush() {
    m_.foam->setVisible(false);
    stopScrubbing();
    m_.brush->flyHome();
}

}  // namespace op
