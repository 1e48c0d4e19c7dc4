// Operation 3, phases 6 to 11 (first half of tool set B): knock the thirteen sweets out,
// open the toothpaste machine with a tap on the brush, drop the three hinted objects in,
// set the paste cup under it, crank it, then brush the dirt off the teeth.
#include "engine/core/action.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/germs/surgery3.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace {
const Vec2 kCandyTip{-180, 0};
const Vec2 kPasteTip{50, 0};
const Vec2 kBrushTip{-150, 20};

constexpr int kKnockedZ = 1;  // above every mouth layer
constexpr int kKnocked = 250;
const Vec2 kCandyFlies{-50, -400};
constexpr float kCandyJump = 200, kCandySpin = 1080;
constexpr double kCandyFlight = 1, kHome = 0.5, kTickAfter = 0.5;
constexpr double kParticleAfterCandies = 1, kHintAfterCandies = 1;

constexpr int kObjectCount = 3;
const Vec2 kCupTarget{416, 192};  // under the machine's spout, lower than the objects went
constexpr double kHintAfterObject = 1, kHintAfterCup = 1, kHintAfterPopup = 1;
const Vec2 kCrankHintFrom{555, 240}, kCrankHintTo{555, 200};
constexpr double kHintAfterBrushing = 0.5;
}  // namespace

// ---- phase 6: the sweets -----------------------------------------------------------------

void Surgery3::startCandyRemover(Vec2 p) { takeDragTool(kCandyRemover, p); }

// One sweet a move at most, however many the tip covers.
void Surgery3::dragCandyRemover(Vec2 p) {
    tool(kCandyRemover).follow(p);
    tipMarker->setPosition(p + kCandyTip);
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
    if (!hits(paste_.panelFor(stepCount), p)) return;
    cycle_.takeUp(kObjectDrop);
    paste_.takePanel(stepCount, p);
}

void Surgery3::dragObject(Vec2 p) {
    paste_.panelFor(stepCount)->setPosition(p);
    if (!tipAt(p, roamingMarker)) return;
    phaseDone[kObjectDrop] = true;
    paste_.dropPanel(stepCount, [this] { objectStep(); });
}

void Surgery3::objectStep() {
    show_particle(pasteMachine->position());
    ++stepCount;
    if (stepCount == kObjectCount + 1) {
        stepCount = 1;
        roamingMarker->setPosition(kCupTarget);
    } else {
        phaseDone[kObjectDrop] = false;
        toolInHand[kObjectDrop] = false;
    }
    cycle_.scheduleHint(kHintAfterObject);
}

void Surgery3::returnObject() { paste_.returnPanel(stepCount); }

void Surgery3::hintObject() { moveHint(paste_.panelHome(stepCount), roamingMarker->position()); }

// ---- phase 9: the paste cup -------------------------------------------------------------

void Surgery3::startPasteCup(Vec2 p) {
    if (!hits(pastePanel, p)) return;
    cycle_.takeUp(kPasteCup);
    paste_.takeTube(p);
}

void Surgery3::dragPasteCup(Vec2 p) {
    pasteFill->setPosition(p);
    if (!tipAt(p + kPasteTip, roamingMarker)) return;
    phaseDone[kPasteCup] = true;
    paste_.seatFill([this] {
        show_particle(pasteMachine->position());
        cycle_.scheduleHint(kHintAfterCup);
    });
}

void Surgery3::returnPasteCup() { paste_.returnTube(); }

void Surgery3::hintPasteCup() { moveHint(pastePanel->position(), roamingMarker->position()); }

// ---- phase 10: cranking -----------------------------------------------------------------

void Surgery3::startMachine(Vec2 p) {
    if (!hits(pasteMachine, p)) return;
    toolInHand[kMachineCrank] = true;
    inputLocked = true;
    if (rubCount == 0) Gen.ClearInstruction(this);
}

void Surgery3::dragMachine(Vec2 p) {
    if (paste_.crank(hits(pasteMachine, p), rubCount, loopSoundOn)) machineDone();
}

void Surgery3::machineDone() {
    paste_.stopRunning(loopSoundOn);
    rubCount = 0;
    tool(kBrush).P->setPicture("S1BrushP1.png");  // the brush now carries paste
    phaseDone[kMachineCrank] = true;
    show_particle(pasteMachine->position());
    paste_.close(dimmer, [this] { cycle_.scheduleHint(kHintAfterPopup); });
}

void Surgery3::returnMachine() { paste_.stopRunning(loopSoundOn); }

// Once cranking has begun the child knows the way: no hint until the paste is made.
void Surgery3::hintMachine() {
    if (rubCount == 0) moveHint(kCrankHintFrom, kCrankHintTo);
}

// ---- phase 11: brushing -----------------------------------------------------------------

void Surgery3::startBrush(Vec2 p) { takeDragTool(kBrush, p); }

void Surgery3::dragBrush(Vec2 p) {
    tool(kBrush).follow(p);
    if (!tipAt(p + kBrushTip, mouthBack)) {
        // The foam goes off the mouth even when the scrub sound could not start.
        brushFoam->setVisible(false);
        if (loopSoundOn) stopLoopSound();
        return;
    }
    if (!loopSoundOn) loopSoundOn = op::playSound("S1teeth-brush.mp3", true) != 0;
    brushFoam->setVisible(true);
    ++rubCount;
    for (Sprite* dirt : teethDirt) dirt->setOpacity(dirt->opacity() - 1);
    if (rubCount == kBrushStrokes) brushingDone();
}

void Surgery3::brushingDone() {
    brushFoam->setVisible(false);
    op::stopAllSounds();
    phaseDone[kBrushing] = true;
    rubCount = 0;
    loopSoundOn = false;
    show_particle(mouthBack->position());
    op::OperationTool& brush = tool(kBrush);
    brush.goHomeThen([this, &brush] {
        brush.tickOff();
        brush.P->setPicture("S1BrushP.png");
        brush.P->setVisible(true);
        cycle_.scheduleHint(kHintAfterBrushing);
    });
}

void Surgery3::returnBrush() {
    brushFoam->setVisible(false);
    stopLoopSound();
    returnDragTool(kBrush);
}

void Surgery3::hintBrush() { moveHint(tool(kBrush).home, mouthMarker->position()); }
