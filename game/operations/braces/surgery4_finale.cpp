// Operation 4, steps 4 to 6 and the end: the braces kit opens the braces game, and on the
// way back the chosen sticks show on the pins while a clock ticks and the braces straighten
// the teeth; then the pimples are popped and treated, and the patient smiles.
#include <string>

#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/app/globals.hpp"
#include "game/operations/braces/brace_game.hpp"
#include "game/operations/braces/surgery4.hpp"
#include "game/operations/common/completion_effect.hpp"
#include "game/operations/common/node_names.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::kParked;

namespace {
// Opacities that double as state, too close to full to notice on screen. A finished tool is set to
// 250; a pimple goes from 255 untouched to 254 popped to 250 treated. Keep the values distinct and
// falling, because treatPimple tells the pimples left from the treated ones with a greater-than
// test.
constexpr int kWaiting = 250;
constexpr int kUntouched = 255, kPopped = 254, kTreated = 250;

// step 4 and the braces at work
constexpr double kBracesFade = 0.5;
// The tool's sequence reaches afterBraces at 0.5 + 0.1 = 0.6 s, and bracesOff follows 7 s later,
// at 7.6 s. The hint for popping at 8.5 s therefore comes as the one-second drop of the braces is
// ending.
constexpr double kHandAway = 0.5, kBeforeBraces = 0.1, kHintAfterBraces = 8.5;
const Vec2 kClockIn{385, 512}, kClockOut{-385, 512};
const std::array<Vec2, 2> kPinRowsAt{{{390, 568}, {390, 420}}};
// These add up to kBracesOffAfter: 0.7 wait + 0.5 slide in + 5.3 shown + 0.5 slide out = 7 s. The
// ticking starts at 0.7 + 0.5 = 1.2 s, when the clock has arrived, and the hand's turn fills the
// 5.3 s it stands still. Change one and the others have to follow.
constexpr double kClockAfter = 0.7, kClockSlide = 0.5, kClockShown = 5.3;
constexpr double kTickAfter = 1.2, kTurn = 5.3;
constexpr float kFullTurn = 360;
constexpr double kBracesOffAfter = 7, kBracesDrop = 1;
constexpr float kBracesDropBy = 800;

// step 5
const Vec2 kPopperHome{435, 200};
constexpr double kPopFrame = 0.2, kPopperBack = 0.7, kSparkleAfterPop = 0.5;

// step 6
const std::array<Vec2, Surgery4::kPimpleCount> kTreatAt{
    {{517, 670}, {497, 700}, {259, 675}, {275, 700}}};
constexpr float kPour = 180;
// One pour in numbers: the bottle arrives at 0.5 s, pours until 1.5 s and is parked at 2 s, when
// the panel picture returns and the next hint is due. The drop falls from 0.5 to 1.5 s, then the
// pimple fades until 2.5 s, which is when the finale starts.
constexpr double kToPimple = 0.5, kPouring = 1, kBottleBack = 0.5, kTool6Back = 2;
constexpr double kDropAfter = 0.5, kDropFall = 1;
const Vec2 kDropAt{60, 245}, kDropPath{0, 50};
constexpr double kPimpleFadeAfter = 1.5, kPimpleFade = 1;
constexpr double kFinaleAfter = 2.5, kNextPimpleAfter = 2;

// finale
constexpr float kExitSlide = 0.5f, kExitDelay = 0.5f;
constexpr double kThanksAfter = 1, kNextAfter = 1.5;
}  // namespace

// ---- step 4: braces -----------------------------------------------------------------------

void Surgery4::takeBraces(Vec2 p) { takeTool(4, p); }

void Surgery4::returnBraces() { flyHome(hand(4), tool(4)->position(), tool(4)); }

void Surgery4::hintBraces() {
    // The zone has to be moved first, since the hint's end point is read from it on the next line.
    zoneToMouth();
    moveHintTo(4, targetZone->position());
    enable(tool(4));
}

void Surgery4::dragBraces(Vec2 p) {
    hand(4)->setPosition(p);
    probe->setPosition(p);
    if (!probeHits(targetZone)) return;
    // toolInHand and toolTicks count from 0 while tool() and hand() count from 1, so index 3 here
    // belongs to tool 4.
    toolInHand[3] = false;
    Director::get().pushScene(BraceGame::createScene(), kBracesFade);
    // These waits run on this scene's clock, which stands still under the braces game.
    hand(4)->runAction(sequence(delay(kHandAway), place(kParked)));
    // The panel picture returns in the same moment as the hand is parked, so the two are not seen
    // together.
    tool(4)->runAction(sequence(delay(kHandAway), show(), delay(kBeforeBraces),
                                call([this] { afterBraces(); })));
    toolTicks[3]->setVisible(true);
    tool(4)->setOpacity(kWaiting);
    phase = 5;
    cycle_.scheduleHint(kHintAfterBraces);
}

void Surgery4::afterBraces() {
    for (std::size_t i = 0; i < pinSticks.size(); ++i) {
        // BSTICKNO is read from index 1, so pinSticks[0] takes BSTICKNO[1]; a value of 3 there
        // gives "S4Stick3.png". The read waits until the braces game is over, because the choice
        // is made there.
        pinSticks[i]->setPicture(op::numbered("S4Stick%d.png", BSTICKNO[i + 1]));
        pinSticks[i]->setVisible(true);
    }
    teeth->setPicture("S4Teeth1.png");
    effects_.ParticlePlay(mouthBack->position());
    for (std::size_t i = 0; i < gums.size(); ++i) {
        gums[i]->setVisible(true);
        // Pin i belongs to gum i, the same pairing hintPins uses, so both arrays must keep one
        // order.
        pins[i]->setPosition(gums[i]->position());
    }
    pinRows[1]->setPosition(kPinRowsAt[1]);
    pinRows[0]->setPosition(kPinRowsAt[0]);
    clock->setPosition(kClockOut);
    // Starts fully clear so that the fade-in below, timed like the clock's slide, has something to
    // fade from.
    dimmer->setOpacity(0);
    Gen.ClearInstruction(this);
    clock->runAction(sequence(delay(kClockAfter), moveTo(kClockSlide, kClockIn), delay(kClockShown),
                              moveTo(kClockSlide, kClockOut)));
    dimmer->runAction(sequence(delay(kClockAfter), fadeIn(kClockSlide), delay(kClockShown),
                               fadeOut(kClockSlide)));
    // The sound's id is kept in a member because the call that ends the ticking runs 5.3 s later.
    // Stopping by id leaves other effects playing.
    clockHand->runAction(sequence(
        delay(kTickAfter), call([this] { tickingSoundId = op::playSound("TickingClock.mp3"); }),
        rotateBy(kTurn, kFullTurn),
        call([this] { Director::get().audio().stopEffect(tickingSoundId); })));
    runAction(sequence(delay(kBracesOffAfter), call([this] { bracesOff(); })));
}

void Surgery4::bracesOff() {
    effects_.ParticlePlay(mouthBack->position());
    teeth->setPicture("S4Teeth2.png");
    // Down by 800 plus the tall-layout offset: with an offset of 100 the braces move by {0, -900}.
    // Pins and rows share this one vector, so they fall as one piece.
    const Vec2 away{0, -kBracesDropBy - static_cast<float>(ToolPosI5)};
    for (std::size_t i = 0; i < gums.size(); ++i) {
        gums[i]->setVisible(false);
        pins[i]->runAction(moveBy(kBracesDrop, away));
    }
    pinRows[1]->runAction(moveBy(kBracesDrop, away));
    pinRows[0]->runAction(moveBy(kBracesDrop, away));
}

// ---- pimples ------------------------------------------------------------------------------

Sprite* Surgery4::firstPimpleAt(int opacity) const {
    for (Sprite* pimple : pimples)
        if (pimple->opacity() == opacity) return pimple;
    // No match is a normal answer. Both hints then leave out the moving pointer but still enable
    // their tool.
    return nullptr;
}

void Surgery4::hintPop() {
    zoneToMouth();
    if (Sprite* pimple = firstPimpleAt(kUntouched)) moveHintTo(5, pimple->position());
    enable(tool(5));
}

void Surgery4::hintTreat() {
    zoneToMouth();
    if (Sprite* pimple = firstPimpleAt(kPopped)) moveHintTo(6, pimple->position());
    enable(tool(6));
}

// ---- step 5: popping ------------------------------------------------------------------------

void Surgery4::takePop(Vec2 p) { takeTool(5, p); }

void Surgery4::returnPop() { flyHome(hand(5), lowered(kPopperHome), tool(5)); }

void Surgery4::dragPop(Vec2 p) {
    hand(5)->setPosition(p);
    probe->setPosition(p + op::tip::kPopper);
    // popPimple changes the opacity at once, so a pimple under the moving tool is popped a single
    // time, and the loop can go on after the last one without finding another.
    for (std::size_t i = 0; i < pimples.size(); ++i)  // one sweep may pop several
        if (pimples[i]->opacity() == kUntouched && probeHits(pimples[i])) popPimple(i);
}

void Surgery4::popPimple(std::size_t i) {
    pimples[i]->setOpacity(kPopped);
    pimples[i]->runAction(animate({"S4Pimp1.png", "S4Pimp2.png", "S4Pimp3.png"}, kPopFrame));
    op::playSound("Tap Button.mp3");
    // Leaves until all four pimples stand at 254; the code below then runs once, for the last one.
    // The animation swaps pictures and does not disturb this count.
    for (const Sprite* pimple : pimples)
        if (pimple->opacity() != kPopped) return;
    toolInHand[4] = false;
    hand(5)->runAction(sequence(moveTo(kPopperBack, kPopperHome), place(kParked)));
    tool(5)->runAction(sequence(delay(kPopperBack), show()));
    tool(5)->setOpacity(kWaiting);
    toolTicks[4]->setVisible(true);
    runAction(sequence(delay(kSparkleAfterPop),
                       call([this] { effects_.ParticlePlay(mouthBack->position()); })));
    phase = 6;
    // Timed with the popper's flight: the hint for the next tool comes when the hand has landed.
    cycle_.scheduleHint(kPopperBack);
}

// ---- step 6: treating ---------------------------------------------------------------------

void Surgery4::takeTreat(Vec2 p) { takeTool(6, p); }

void Surgery4::returnTreat() { flyHome(hand(6), tool(6)->position(), tool(6)); }

void Surgery4::dragTreat(Vec2 p) {
    hand(6)->setPosition(p);
    for (std::size_t i = 0; i < pimples.size(); ++i) {
        // The bottle's whole box is tested, not a tip probe as with the popper, so any part of the
        // bottle reaching a popped pimple will do.
        if (pimples[i]->opacity() != kPopped ||
            !hand(6)->boundingBox().intersects(pimples[i]->boundingBox()))
            continue;
        treatPimple(i);
        return;  // one pimple a move
    }
}

void Surgery4::treatPimple(std::size_t i) {
    // The bottle leaves the player's hand here and pours by itself, so it must be taken up again
    // for each pimple.
    toolInHand[5] = false;
    // Set before the loop below, which would otherwise count this pimple as still to do.
    pimples[i]->setOpacity(kTreated);
    Sprite* bottle = hand(6);
    bottle->runAction(sequence(
        spawn(moveTo(kToPimple, kTreatAt[i]), rotateTo(kToPimple, kPour)), delay(kPouring),
        spawn(moveTo(kBottleBack, tool(6)->position()), rotateTo(kBottleBack, 0)), place(kParked)));
    tool(6)->runAction(sequence(delay(kTool6Back), show()));
    // The drop is put back at its starting point once hidden, because moveBy is relative: without
    // that, each pour would begin 50 further on.
    toolDrop->runAction(sequence(delay(kDropAfter), show(), call([] { op::playSound("drop.mp3"); }),
                                 moveBy(kDropFall, kDropPath), hide(), place(kDropAt)));
    pimples[i]->runAction(sequence(delay(kPimpleFadeAfter), fadeOut(kPimpleFade)));
    for (const Sprite* pimple : pimples) {
        // Treated pimples stand at 250 and later fade to 0, so a test for above 250 finds just
        // those still to treat. Testing for "not 250" would count the faded ones again.
        if (pimple->opacity() > kTreated) {
            // The phase stays at 6 so that hintTreat runs again and points at the next popped
            // pimple.
            phase = 6;
            cycle_.scheduleHint(kNextPimpleAfter);
            return;
        }
    }
    // The last one: the input stays locked for good.
    toolTicks[5]->setVisible(true);
    tool(6)->setOpacity(kWaiting);
    runAction(sequence(delay(kFinaleAfter), call([this] { finale(); })));
}

// ---- the end ------------------------------------------------------------------------------

void Surgery4::finale() {
    for (int i = 4; i <= 6; ++i)
        effects_.ToolExitEffect(tool(i), ToolEffects::Bottom, kExitSlide, kExitDelay, i == 6);
    patient_.stopCrying();
    // The open mouth is made of separate sprites over the face, so all three must go for the smile
    // to show.
    mouthBack->setVisible(false);
    mouthFront->setVisible(false);
    teeth->setVisible(false);
    patient_.smile(CharNo);
    runAction(sequence(delay(kThanksAfter), call([this] { op::playCompletionEffect(this); })));
    // Half a second after the completion effect starts: 1.5 s against 1 s.
    nextButton->runAction(sequence(delay(kNextAfter), call([this] { buttons_.showNext(); })));
}
