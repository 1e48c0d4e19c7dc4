// Operation 4, steps 0 to 3: the water, the twelve gum spots, the pin rows and the twelve
// pins, each step's take, drag, give-back and hint.
#include "engine/core/action.hpp"
#include "game/app/globals.hpp"
#include "game/operations/braces/surgery4.hpp"
#include "game/operations/common/checked.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::kParked;

namespace {
// Opacity serves as a switch: takeBoxPin serves the pin box at exactly 255, and 250 closes it
// without a visible change.
constexpr int kEnabled = 255, kWaiting = 250;

// step 0
const Vec2 kSuckAt{270, 270};
const Vec2 kSuckedHome{120, 15};
// One timeline: 0.5 s to the mouth, 2 s of sucking and 0.5 s home make 3 s, when the panel picture
// returns and the next hint is due. The water waits out the first 0.5 s, then shrinks for the same
// 2 s.
constexpr double kToSuck = 0.5, kSuck = 2, kSuckHome = 0.5;
constexpr double kWaterAfter = 0.5, kWaterShrink = 2, kTool1Back = 3, kAfterWater = 3;
// step 1
const Vec2 kGelHome{325, 70};
constexpr double kGumGrow = 0.3, kGelBack = 0.7;
// step 2
constexpr double kSetLeaves = 0.5, kSetSlide = 0.5;
// The box starts at 0.8 s and slides for 0.7 s, so it stands at 1.5 s, the moment of kAfterRows.
// The old tools are gone by 0.5 + 0.5 = 1 s, so the two movements overlap a little.
constexpr float kBoxSlide = 0.7f, kBoxAfter = 0.8f;
constexpr double kAfterRows = 1.5;
// step 3
constexpr double kBoxLeaves = 0.5, kBoxLeave = 0.5;
// Again 0.7 + 0.8 = 1.5 s, matching kAfterPins.
constexpr float kSecondSetSlide = 0.8f, kSecondSetDelay = 0.7f;
constexpr double kAfterPins = 1.5, kAfterPin = 0.5;
}  // namespace

// ---- hints ------------------------------------------------------------------------------

void Surgery4::hintWater() {
    moveHintTo(1, targetZone->position());
    enable(tool(1));
}

void Surgery4::hintGums() {
    // A hidden gum spot is one still to be done. After a give-back in the middle of the step, the
    // arrows therefore mark just the spots that are left.
    for (Sprite* gum : gums)
        if (!gum->isVisible()) Gen.SetJumpInstruction(this, gum->position() + op::kJumpHintAbove, 0);
    enable(tool(2));
}

void Surgery4::hintPinRows() {
    zoneToMouth();
    moveHintTo(3, targetZone->position());
    enable(tool(3));
}

void Surgery4::hintPins() {
    // The arrow uses the gum's position, not the pin's, as pin i goes onto gum i and the gum spot
    // is what the player can see.
    for (std::size_t i = 0; i < pins.size(); ++i)
        if (!pins[i]->isVisible())
            Gen.SetJumpInstruction(this, gums[i]->position() + op::kJumpHintAbove, 0);
    enable(pinBox);
}

// ---- step 0: water ----------------------------------------------------------------------

void Surgery4::takeWater(Vec2 p) { takeTool(1, p); }

void Surgery4::returnWater() { flyHome(hand(1), lowered(kSuckedHome), tool(1)); }

void Surgery4::dragWater(Vec2 p) {
    Sprite* tube = hand(1);
    tube->setPosition(p);
    // The tube's whole box counts, without the tip probe the gel uses. One touch is enough: the
    // tube then leaves the hand and the rest is scripted.
    if (!tube->boundingBox().intersects(targetZone->boundingBox())) return;
    toolInHand[0] = false;
    tool(1)->setOpacity(kWaiting);
    toolTicks[0]->setVisible(true);
    tube->runAction(sequence(moveTo(kToSuck, kSuckAt), call([] { op::playSound("S1Watering.mp3"); }),
                             delay(kSuck), moveTo(kSuckHome, kSuckedHome), place(kParked)));
    // The burst follows the shrinking, at 0.5 + 2 = 2.5 s, just as the tube starts for home.
    water->runAction(sequence(delay(kWaterAfter), scaleTo(kWaterShrink, 0.0f),
                              call([this] { effects_.ParticlePlay(mouthBack->position()); })));
    tool(1)->runAction(sequence(delay(kTool1Back), show()));
    phase = 1;
    cycle_.scheduleHint(kAfterWater);
}

// ---- step 1: gum spots ------------------------------------------------------------------

void Surgery4::takeGums(Vec2 p) { takeTool(2, p); }

void Surgery4::returnGums() { flyHome(hand(2), lowered(kGelHome), tool(2)); }

void Surgery4::dragGums(Vec2 p) {
    hand(2)->setPosition(p);
    probe->setPosition(p + op::tip::kGel);
    for (Sprite* gum : gums) {
        // Visible means already covered, so rubbing over a finished spot neither counts nor
        // replays the sound.
        if (gum->isVisible() || !probeHits(gum)) continue;
        op::playSound("Cream.mp3");
        // Scaled to nothing before it is shown; otherwise the spot would appear at full size and
        // have nothing to grow from.
        gum->setScale(0);
        gum->setVisible(true);
        gum->runAction(scaleTo(kGumGrow, 1.0f));
        ++doneCount;
        break;  // one spot a move
    }
    if (doneCount != kGumCount) return;
    tool(2)->setOpacity(kWaiting);
    // The pins count with the same doneCount in dragPin, so it must be back at 0 before step 3
    // starts.
    doneCount = 0;
    toolTicks[1]->setVisible(true);
    toolInHand[1] = false;
    hand(2)->runAction(sequence(call([this] { effects_.ParticlePlay(mouthBack->position()); }),
                                moveTo(kGelBack, kGelHome), place(kParked)));
    tool(2)->runAction(sequence(delay(kGelBack), show()));
    phase = 2;
    cycle_.scheduleHint(kGelBack);
}

// ---- step 2: pin rows --------------------------------------------------------------------

void Surgery4::takePinRows(Vec2 p) { takeTool(3, p); }

void Surgery4::returnPinRows() { flyHome(hand(3), tool(3)->position(), tool(3)); }

void Surgery4::dragPinRows(Vec2 p) {
    hand(3)->setPosition(p);
    probe->setPosition(p);
    if (!probeHits(targetZone)) return;
    op::playSound("Cream.mp3");
    effects_.ParticlePlay(mouthBack->position());
    toolInHand[2] = false;
    pinRows[1]->setVisible(true);
    pinRows[0]->setVisible(true);
    tool(3)->setOpacity(kWaiting);
    // No flight home here: the hand is parked and the panel picture shown at once, as the whole
    // set slides away half a second later.
    hand(3)->setPosition(kParked);
    tool(3)->setVisible(true);
    toolTicks[2]->setVisible(true);
    for (int i = 1; i <= 3; ++i)
        tool(i)->runAction(sequence(delay(kSetLeaves),
                                    easeBackIn(moveBy(kSetSlide, {0, -op::kOffPanel}))));
    // The box waits kOffPanel below its place, so its goal is worked out from where it stands now.
    // That makes this a one-time step: a second run would send it too high.
    effects_.ToolEntryEffect(pinBox, pinBox->position() + Vec2{0, op::kOffPanel},
                             ToolEffects::Bottom, kBoxSlide, kBoxAfter, true);
    phase = 3;
    cycle_.scheduleHint(kAfterRows);
}

// ---- step 3: pins -----------------------------------------------------------------------

// Every touch asks the box, after the buttons and the tools whatever they did. The point is
// taken into the box's own coordinates.
void Surgery4::takeBoxPin(Vec2 world) {
    // The bounding boxes of the box's pins are in the box's coordinates, so a layer point would
    // miss them, and by a different amount once the box has moved.
    const Vec2 inBox = pinBox->convertToNodeSpace(world);
    for (std::size_t j = 0; j < boxPins.size(); ++j) {
        Sprite* pin = boxPins[j];
        // This runs after the buttons and tools have had the touch, so it must check for itself
        // that input is open, that the box is in use and that the pin has not been taken.
        if (inputLocked || pinBox->opacity() != kEnabled || !pin->isVisible() ||
            !pin->boundingBox().contains(inBox))
            continue;
        cycle_.takeUp(kPin);
        pin->setVisible(false);
        heldPin->setPosition(convertToNodeSpace(world));
        // The tag counts from 1: taking boxPins[4] stores 5, and boxPinTaken subtracts 1 to find
        // it again for the way back.
        heldPin->setTag(static_cast<int>(j + 1));
        return;
    }
}

// The box pin that was taken: the held pin's tag numbers it.
Sprite* Surgery4::boxPinTaken() const { return op::at(boxPins, heldPin->tag() - 1); }

// Back to its own place in the box, expressed in the layer's coordinates.
void Surgery4::returnPin() {
    Sprite* pin = boxPinTaken();
    if (pin == nullptr) return;
    flyHome(heldPin, convertToNodeSpace(pinBox->convertToWorldSpace(pin->position())), pin);
}

void Surgery4::dragPin(Vec2 p) {
    heldPin->setPosition(p + op::tip::kPinInHand);
    for (Sprite* pin : pins) {
        // Hidden pins already have their places, so their boxes can be tested before they show. If
        // the held pin touches two, the first in array order gets it.
        if (pin->isVisible() || !heldPin->boundingBox().intersects(pin->boundingBox())) continue;
        pinInHand = false;
        heldPin->setPosition(kParked);
        // The pin taken from the box stays hidden; it is used up, and this one appears in its
        // stead.
        pin->setVisible(true);
        ++doneCount;
        op::playSound("Cream.mp3");
        if (doneCount == kGumCount) {
            effects_.ParticlePlay(mouthBack->position());
            pinBox->runAction(sequence(delay(kBoxLeaves),
                                       easeBackIn(moveBy(kBoxLeave, {0, -op::kOffPanel}))));
            // Closes the box to takeBoxPin right away, although it stays in view for another half
            // second before leaving.
            pinBox->setOpacity(kWaiting);
            for (int i = 4; i <= 6; ++i)
                effects_.ToolEntryEffect(tool(i), tool(i)->position() + Vec2{0, op::kOffPanel},
                                         ToolEffects::Bottom, kSecondSetSlide, kSecondSetDelay,
                                         i == 6);
            phase = 4;
            cycle_.scheduleHint(kAfterPins);
        } else {
            // Same phase again, so that hintPins marks the gums still without a pin.
            phase = 3;
            cycle_.scheduleHint(kAfterPin);
        }
        return;
    }
}
