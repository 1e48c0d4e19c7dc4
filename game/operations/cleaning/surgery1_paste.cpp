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
const Vec2 kPasteTip{50, 0};
const Vec2 kBrushTip{-150, 20};
const Vec2 kPasteZoneLow{416, 192};  // the tube goes under the machine, lower than the objects
const Vec2 kCrankHintFrom{555, 240}, kCrankHintTo{555, 200};
constexpr int kObjectCount = 3;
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
    if (!hitsBox(paste_.panelFor(itemCount), p)) return;
    cycle_.takeUp(kObjects);
    paste_.takePanel(itemCount, p);
}

void Surgery1::moveObject(Vec2 p) {
    paste_.panelFor(itemCount)->setPosition(p);
    if (!probeAt(p, machineZone)) return;
    phaseDone[kObjects] = true;
    paste_.dropPanel(itemCount, [this] { objectSettled(); });
}

void Surgery1::objectSettled() {
    show_particle(machine->position());
    const bool last = itemCount == kObjectCount;
    itemCount += 1;
    if (last) {
        itemCount = 1;
        machineZone->setPosition(kPasteZoneLow);
    } else {
        phaseDone[kObjects] = false;
        toolInHand[kObjects] = false;
    }
    cycle_.scheduleHint(kHintAfterObject);
}

void Surgery1::returnObject() { paste_.returnPanel(itemCount); }

void Surgery1::hintObject() { moveHint(paste_.panelHome(itemCount), machineZone->position()); }

// ---- phase 3: the paste tube ----------------------------------------------------------

void Surgery1::takePaste(Vec2 p) {
    if (!hitsBox(pasteTube, p)) return;
    cycle_.takeUp(kPaste);
    paste_.takeTube(p);
}

void Surgery1::movePaste(Vec2 p) {
    pasteInHand->setPosition(p);
    if (!probeAt(p + kPasteTip, machineZone)) return;
    phaseDone[kPaste] = true;
    paste_.seatFill([this] {
        show_particle(machine->position());
        cycle_.scheduleHint(kHintAfterPaste);
    });
}

void Surgery1::returnPaste() { paste_.returnTube(); }

void Surgery1::hintPaste() { moveHint(pasteTube->position(), machineZone->position()); }

// ---- phase 4: cranking ----------------------------------------------------------------

void Surgery1::takeMachine(Vec2 p) {
    if (!hitsBox(machine, p)) return;
    toolInHand[kMachine] = true;
    inputLocked = true;
    if (strokeCount == 0) Gen.ClearInstruction(this);
}

void Surgery1::moveMachine(Vec2 p) {
    if (paste_.crank(hitsBox(machine, p), strokeCount, loopSoundOn)) machineDone();
}

void Surgery1::machineDone() {
    paste_.stopRunning(loopSoundOn);
    strokeCount = 0;
    tool(kBrush).P->setPicture("S1BrushP1.png");  // the brush now carries paste
    phaseDone[kMachine] = true;
    show_particle(machine->position());
    paste_.close(darkOverlay, [this] { cycle_.scheduleHint(kHintAfterPopup); });
}

void Surgery1::returnMachine() { paste_.stopRunning(loopSoundOn); }

// Once cranking has begun the child knows the way: no hint until the paste is made.
void Surgery1::hintMachine() {
    if (strokeCount == 0) moveHint(kCrankHintFrom, kCrankHintTo);
}

// ---- phase 5: brushing ----------------------------------------------------------------

void Surgery1::takeBrush(Vec2 p) { takeTool(kBrush, p); }

void Surgery1::moveBrush(Vec2 p) {
    tool(kBrush).follow(p);
    if (probeAt(p + kBrushTip, mouthBack)) {
        brushFoam->setVisible(true);
        if (scrub(brushDirt, "S1teeth-brush.mp3")) brushingDone();
    } else {
        // The foam goes off the mouth even when the scrub sound could not start.
        brushFoam->setVisible(false);
        if (loopSoundOn) stopLoopSound();
    }
}

void Surgery1::brushingDone() {
    brushFoam->setVisible(false);
    op::stopAllSounds();
    phaseDone[kBrushing] = true;
    strokeCount = 0;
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

void Surgery1::returnBrush() {
    brushFoam->setVisible(false);
    stopLoopSound();
    flyToolHome(kBrush);
}

void Surgery1::hintBrush() { moveHint(tool(kBrush).home, mouthZone->position()); }
