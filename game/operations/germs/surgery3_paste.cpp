// Operation 3, phases 6 to 11 (first half of tool set B): knock the thirteen sweets out,
// open the toothpaste machine with a tap on the brush, drop the three hinted objects in,
// set the paste cup under it, crank it, then brush the dirt off the teeth.
#include "engine/core/action.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/operations/germs/surgery3.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace {

constexpr int kKnockedZ = 1;  // above every mouth layer
constexpr int kKnocked = 250;
const Vec2 kCandyFlies{-50, -400};
constexpr float kCandyJump = 200, kCandySpin = 1080;
constexpr double kCandyFlight = 1, kHome = 0.5, kTickAfter = 0.5;
constexpr double kParticleAfterCandies = 1, kHintAfterCandies = 1;

constexpr double kHintAfterObject = 1, kHintAfterCup = 1, kHintAfterPopup = 1;
constexpr double kHintAfterBrushing = 0.5;
}  // namespace

// ---- phase 6: the sweets -----------------------------------------------------------------

void Surgery3::startCandyRemover(Vec2 p) { takeDragTool(kCandyRemover, p); }

// One sweet a move at most, however many the tip covers.
void Surgery3::dragCandyRemover(Vec2 p) {
    tool(kCandyRemover).follow(p);
    tipMarker->setPosition(p + op::tip::kCandyRemover);
    for (std::size_t i = 0; i < candies.size(); ++i) {
        if (candies[i]->opacity() == 255 && meets(tipMarker, candies[i])) {
            knockCandy(i);
            return;
        }
    }
}

void Surgery3::knockCandy(std::size_t i) {
    ++stepCount;
    op::playSound("ballsound.mp3");
    Sprite* candy = candies[i];
    candy->setLocalZOrder(kKnockedZ);
    candy->setOpacity(kKnocked);
    candy->runAction(sequence(spawn(jumpTo(kCandyFlight, candy->position() + kCandyFlies,
                                           kCandyJump, 1),
                                    rotateBy(kCandyFlight, kCandySpin)),
                              hide()));
    if (stepCount == kCandyCount + 1) candiesDone();
}

void Surgery3::candiesDone() {
    stepCount = 1;
    phaseDone[kCandySweep] = true;
    op::OperationTool& remover = tool(kCandyRemover);
    remover.flyHome();
    remover.tick->runAction(sequence(delay(kTickAfter), call([&remover] { remover.tickOff(); })));
    scheduleOnce("candiesDone", [this] {
        show_particle(mouthBack->position());
        cycle_.scheduleHint(kHintAfterCandies);
    }, kParticleAfterCandies);
}

void Surgery3::returnCandyRemover() { returnDragTool(kCandyRemover); }

void Surgery3::hintCandyRemover() {
    for (const Sprite* candy : candies) {
        if (candy->opacity() == 255) {
            moveHint(tool(kCandyRemover).home, candy->position());
            return;
        }
    }
}

// ---- phase 7: the tap on the brush opens the toothpaste popup ---------------------------

void Surgery3::startPastePopup(Vec2) {
    phaseDone[kPastePopup] = true;  // the brush stays on the panel
    paste_.open(tool(kBrush).P, dimmer, [this] { cycle_.scheduleHint(kHintAfterPopup); });
}

void Surgery3::hintPastePopup() { pulseHint(tool(kBrush).home); }

// ---- phase 8: the three hinted objects ------------------------------------------------

void Surgery3::startObject(Vec2 p) {
    if (!paste_.objectUnder(p)) return;
    cycle_.takeUp(kObjectDrop);
    paste_.takeObject(p);
}

void Surgery3::dragObject(Vec2 p) {
    if (paste_.dragObject(p, [this] { objectStep(); })) phaseDone[kObjectDrop] = true;
}

// The next object is asked for, or after the third the paste cup.
void Surgery3::objectStep() {
    if (paste_.settleObject()) phaseDone[kObjectDrop] = toolInHand[kObjectDrop] = false;
    cycle_.scheduleHint(kHintAfterObject);
}

// ---- phase 9: the paste cup -------------------------------------------------------------

void Surgery3::startPasteCup(Vec2 p) {
    if (!paste_.tubeUnder(p)) return;
    cycle_.takeUp(kPasteCup);
    paste_.takeTube(p);
}

void Surgery3::dragPasteCup(Vec2 p) {
    if (paste_.dragTube(p, [this] { cycle_.scheduleHint(kHintAfterCup); }))
        phaseDone[kPasteCup] = true;
}

// ---- phase 10: cranking -----------------------------------------------------------------

void Surgery3::startMachine(Vec2 p) {
    if (!paste_.machineUnder(p)) return;
    toolInHand[kMachineCrank] = true;
    inputLocked = true;
    paste_.takeCrank(this);
}

void Surgery3::dragMachine(Vec2 p) {
    if (paste_.dragCrank(p, [this] { cycle_.scheduleHint(kHintAfterPopup); }))
        phaseDone[kMachineCrank] = true;
}

// ---- phase 11: brushing -----------------------------------------------------------------

void Surgery3::startBrush(Vec2 p) { takeDragTool(kBrush, p); }

void Surgery3::dragBrush(Vec2 p) {
    if (paste_.dragBrush(p, [this] { cycle_.scheduleHint(kHintAfterBrushing); }))
        phaseDone[kBrushing] = true;
}

void Surgery3::hintBrush() { moveHint(tool(kBrush).home, mouthMarker->position()); }
