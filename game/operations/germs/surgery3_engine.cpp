// Operation 3: the phase table and the flow every phase shares (touch dispatch, the hint
// step, the return of a released tool, the two tool sets, the reward burst).
#include "engine/core/action.hpp"
#include "engine/core/random.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/completion_effect.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/germs/surgery3.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace {
constexpr int kRewardZ = 10;
constexpr double kHintAfterEntry = 1;
constexpr double kToolReturnHint = 0.5, kMachineReturnHint = 0;

constexpr std::array<Surgery3::Tool, 3> kSetA{
    Surgery3::kSuction, Surgery3::kFillingMachine, Surgery3::kMagnifier};
constexpr std::array<Surgery3::Tool, 4> kSetB{
    Surgery3::kCandyRemover, Surgery3::kBrush, Surgery3::kXray, Surgery3::kSpray};
}  // namespace

// Chain order is play order; a row without a drag rule is a tap phase.
const std::array<Surgery3::PhaseRow, Surgery3::kPhaseCount> Surgery3::kPhases{{
    {&Surgery3::startSuction, &Surgery3::dragSuction, &Surgery3::returnSuction,
     &Surgery3::hintSuction, kToolReturnHint},
    {&Surgery3::startFilling, &Surgery3::dragFilling, &Surgery3::returnFilling,
     &Surgery3::hintFilling, kToolReturnHint},
    {&Surgery3::startDropper, nullptr, nullptr, &Surgery3::hintDropper, kToolReturnHint},
    {&Surgery3::startMagnifier, &Surgery3::dragMagnifier, &Surgery3::returnMagnifier,
     &Surgery3::hintMagnifier, kToolReturnHint},
    {&Surgery3::startGermHunt, nullptr, nullptr, nullptr, kToolReturnHint},
    {&Surgery3::startCandyRemover, &Surgery3::dragCandyRemover, &Surgery3::returnCandyRemover,
     &Surgery3::hintCandyRemover, kToolReturnHint},
    {&Surgery3::startPastePopup, nullptr, nullptr, &Surgery3::hintPastePopup, kToolReturnHint},
    {&Surgery3::startObject, &Surgery3::dragObject, &Surgery3::returnObject,
     &Surgery3::hintObject, kToolReturnHint},
    {&Surgery3::startPasteCup, &Surgery3::dragPasteCup, &Surgery3::returnPasteCup,
     &Surgery3::hintPasteCup, kToolReturnHint},
    {&Surgery3::startMachine, &Surgery3::dragMachine, &Surgery3::returnMachine,
     &Surgery3::hintMachine, kMachineReturnHint},
    {&Surgery3::startBrush, &Surgery3::dragBrush, &Surgery3::returnBrush, &Surgery3::hintBrush,
     kToolReturnHint},
    {&Surgery3::startXray, &Surgery3::dragXray, &Surgery3::returnXray, &Surgery3::hintXray,
     kToolReturnHint},
    {&Surgery3::startPiece, &Surgery3::dragPiece, &Surgery3::returnPiece, &Surgery3::hintPiece,
     kToolReturnHint},
    {&Surgery3::startSpray, &Surgery3::dragSpray, &Surgery3::returnSpray, &Surgery3::hintSpray,
     kToolReturnHint},
}};

// ---- touches -------------------------------------------------------------------------

int Surgery3::currentPhase() const {
    for (int i = 0; i < kPhaseCount; ++i)
        if (!phaseDone[i]) return i;
    return -1;
}

int Surgery3::phaseInHand() const {
    for (int i = 0; i < kPhaseCount; ++i)
        if (kPhases[i].drag && !phaseDone[i] && toolInHand[i]) return i;
    return -1;
}

bool Surgery3::onTouchBegan(Vec2 world) {
    touchPoint = convertToNodeSpace(world);
    buttons_.touch(touchPoint);  // a button press still lets the phase see the touch
    if (inputLocked) return true;
    for (int i = 0; i < kPhaseCount; ++i) {
        if (phaseDone[i] || toolInHand[i]) continue;
        (this->*kPhases[i].start)(touchPoint);
        break;
    }
    return true;
}

void Surgery3::onTouchMoved(Vec2 world) {
    touchPoint = convertToNodeSpace(world);
    const int i = phaseInHand();
    if (i >= 0) (this->*kPhases[i].drag)(touchPoint);
}

void Surgery3::onTouchEnded(Vec2 world) {
    touchPoint = convertToNodeSpace(world);
    dropTest();
    if (inputLocked && !returnPending) {
        returnPending = true;
        scheduleOnce("moveBack", [this] { moveBack(0); }, 0);
    }
}

void Surgery3::onKeyReleased(Key key) {
    if (key == Key::Back) op::openBackKeyPopup();
}

void Surgery3::moveBack(float) {
    const int i = phaseInHand();
    if (i < 0) return;  // the tool is at work: its own ending brings the hint
    toolInHand[i] = false;
    const PhaseRow& row = kPhases[i];
    if (row.giveBack) (this->*row.giveBack)();
    scheduleHint(row.hintAfterReturn);
}

// ---- hints ---------------------------------------------------------------------------

void Surgery3::scheduleHint(double delay) {
    scheduleOnce("show_indication", [this] { show_indication(0); }, delay);
}

void Surgery3::show_indication(float) {
    inputLocked = false;
    returnPending = false;
    const int i = currentPhase();
    if (i >= 0 && kPhases[i].hint) (this->*kPhases[i].hint)();
}

void Surgery3::moveHint(Vec2 from, Vec2 to) { Gen.SetMoveInstruction(this, from, to, 0); }

void Surgery3::pulseHint(Vec2 at) { Gen.SetScaleInstruction(this, at, 0); }

// ---- shared pieces of the phases ------------------------------------------------------

bool Surgery3::hits(const Node* node, Vec2 p) { return node->boundingBox().contains(p); }

bool Surgery3::meets(const Node* probe, const Node* target) {
    return probe->boundingBox().intersects(target->boundingBox());
}

bool Surgery3::tipAt(Vec2 tip, const Node* target) {
    tipMarker->setPosition(tip);
    return meets(tipMarker, target);
}

void Surgery3::takeUpCommon(Phase phase) {
    toolInHand[phase] = true;
    inputLocked = true;
    Gen.ClearInstruction(this);
    op::playSound("Tap Button.mp3");
}

bool Surgery3::startDragTool(Tool t, Phase phase, Vec2 p) {
    if (!hits(tool(t).P, p)) return false;
    takeUpCommon(phase);
    tool(t).takeUp(p);
    return true;
}

void Surgery3::returnDragTool(Tool t) { tool(t).flyHome(); }

void Surgery3::stopLoopSound() {
    op::stopAllSounds();
    loopSoundOn = false;
}

bool Surgery3::oneInThree() const { return engine::random().uniform(1, 3) == 1; }

void Surgery3::show_particle(Vec2 point) { op::playRewardBurst(this, point, kRewardZ); }

// ---- tool sets -------------------------------------------------------------------------

void Surgery3::ToolEntryActions(float) {
    op::playSound("entry_sfx.mp3");
    if (phaseDone[kGermHunt]) {
        for (Tool t : kSetB) tool(t).slideIn();
    } else {
        for (Tool t : kSetA) tool(t).slideIn();
    }
    scheduleHint(kHintAfterEntry);
}

void Surgery3::leaveSet(bool setB) {
    op::playSound("exit_sfx.mp3");
    if (setB) {
        for (Tool t : kSetB) tool(t).slideOut();
    } else {
        for (Tool t : kSetA) tool(t).slideOut();
    }
}
