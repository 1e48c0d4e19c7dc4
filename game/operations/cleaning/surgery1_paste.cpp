// Operation 1, phases 1 to 5: tap the brush to open the toothpaste machine, drop the three
// listed objects into it, put the paste tube under it, crank it, then brush the teeth.
#include "engine/core/action.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/operations/cleaning/surgery1.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/app/globals.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace {
constexpr double kHintAfterObject = 1, kHintAfterPaste = 1, kHintAfterPopup = 1;
constexpr double kHintAfterBrushing = 0.5;
}  // namespace

// ---- phase 1: the tap on the brush opens the popup -----------------------------------

void Surgery1::takePasteStart(Vec2) {
    phaseDone[kPasteStart] = true;  // the brush stays on the panel
    paste_.open(tool(kBrush).P, darkOverlay, [this] { cycle_.scheduleHint(kHintAfterPopup); });
}

void Surgery1::hintPasteStart() { Gen.SetScaleInstruction(this, tool(kBrush).home, 0); }

// ---- phase 2: the three listed objects ------------------------------------------------

void Surgery1::takeObject(Vec2 p) {
    if (!paste_.objectUnder(p)) return;
    cycle_.takeUp(kObjects);
    paste_.takeObject(p);
}

void Surgery1::moveObject(Vec2 p) {
    if (paste_.dragObject(p, [this] { objectSettled(); })) phaseDone[kObjects] = true;
}

// The next object is asked for, or after the third the tube.
void Surgery1::objectSettled() {
    if (paste_.settleObject()) phaseDone[kObjects] = toolInHand[kObjects] = false;
    cycle_.scheduleHint(kHintAfterObject);
}

// ---- phase 3: the paste tube ----------------------------------------------------------

void Surgery1::takePaste(Vec2 p) {
    if (!paste_.tubeUnder(p)) return;
    cycle_.takeUp(kPaste);
    paste_.takeTube(p);
}

void Surgery1::movePaste(Vec2 p) {
    if (paste_.dragTube(p, [this] { cycle_.scheduleHint(kHintAfterPaste); }))
        phaseDone[kPaste] = true;
}

// ---- phase 4: cranking ----------------------------------------------------------------

void Surgery1::takeMachine(Vec2 p) {
    if (!paste_.machineUnder(p)) return;
    toolInHand[kMachine] = true;
    inputLocked = true;
    paste_.takeCrank(this);
}

void Surgery1::moveMachine(Vec2 p) {
    if (paste_.dragCrank(p, [this] { cycle_.scheduleHint(kHintAfterPopup); }))
        phaseDone[kMachine] = true;
}

// ---- phase 5: brushing ----------------------------------------------------------------

void Surgery1::takeBrush(Vec2 p) { takeTool(kBrush, p); }

void Surgery1::moveBrush(Vec2 p) {
    if (paste_.dragBrush(p, [this] { cycle_.scheduleHint(kHintAfterBrushing); }))
        phaseDone[kBrushing] = true;
}

void Surgery1::hintBrush() { moveHint(tool(kBrush).home, mouthZone->position()); }
