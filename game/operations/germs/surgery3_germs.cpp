// Operation 3, phases 1 to 5 (tool set A): suck out the water, fill the two cavities (each
// filling opens the cracked tooth's close-up, which takes four drops), find the germs with
// the magnifier and tap the four popup germs away.
#include <string>

#include "engine/core/action.hpp"
#include "engine/core/random.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/checked.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/operations/germs/surgery3.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace {
// Working tips, from the finger.

constexpr double kToSpot = 0.5, kHome = 0.5;
constexpr double kHintAfterTool = 1;

const Vec2 kOnCavity{87, -78};  // where the handpiece rests, from the cavity
constexpr double kCavityFills = 2, kBeforePopup = 0.5;
constexpr double kPopupStep = 0.5;
constexpr double kDropperAfter = 1, kHintOnDropper = 2;
const Vec2 kDropperIn{530, 770};
const Vec2 kDropperAway{530, 1200};  // plus T
const Vec2 kDropFrom{511, 705}, kDropTo{436, 507};
constexpr int kDropZ = 10;
constexpr double kDropFall = 0.5, kDropShrink = 0.2, kPartShows = 0.5;
constexpr double kHintAfterDrop = 0.5, kCavityDoneAfter = 1, kHintAfterCavity = 0.5;
constexpr int kFillingStep = 2;  // the tray's opacity counts the filled cavities

const Vec2 kScanAt{396, 281};
constexpr double kScanPulse = 0.2;
constexpr float kScanScale = 0.8f;
constexpr double kGermsAfterOpen = 0.5, kUnlockAfterGerms = 2;
// Indexed like popupGerms: germ i ends its jump at entry i.
const std::array<Vec2, Surgery3::kGermCount> kGermTargets{
    {{218, 400}, {315, 380}, {424, 370}, {522, 380}}};
constexpr int kWaitLow = 1, kWaitHigh = 2, kJumpLow = 100, kJumpHigh = 150;
constexpr int kJumpsLow = 1, kJumpsHigh = 2;
constexpr double kGermJump = 1.5, kGermSpin = 1;
// Any value other than 255 marks a germ as dead, since startGermHunt takes 255 as alive. One this
// close to 255 still leaves the germ visible for its fading fall.
constexpr int kGermDead = 250;
const Vec2 kGermFalls{0, -200};
constexpr double kGermFall = 2, kCloseAfter = 1, kTickAfter = 0.5, kSetLeavesAfter = 0.5;
constexpr double kSetBAfter = 1;

float dropperAwayY() { return kDropperAway.y + static_cast<float>(ToolPosI5); }
}  // namespace

// ---- phase 1: suction ------------------------------------------------------------------

void Surgery3::startSuction(Vec2 p) { takeDragTool(kSuction, p); }

void Surgery3::dragSuction(Vec2 p) {
    op::OperationTool& suction = tool(kSuction);
    suction.follow(p);
    // The tube's tip sits at a fixed offset from the finger. Until it meets the marker in the
    // mouth, each move just carries the tool along and tests again.
    if (!tipAt(p + op::tip::kSuctionTube, mouthMarker)) return;
    // The phase counts as done at first contact, before the water is gone. The next hint waits for
    // the callback of suckWater.
    phaseDone[kSuck] = true;
    suction.suckWater(mouthWater, [this] {
        show_particle(mouthBack->position());
        cycle_.scheduleHint(kHintAfterTool);
    });
}

void Surgery3::returnSuction() { returnDragTool(kSuction); }

void Surgery3::hintSuction() { moveHint(tool(kSuction).home, mouthMarker->position()); }

// ---- phase 2: filling, once per cavity --------------------------------------------------

void Surgery3::startFilling(Vec2 p) { takeDragTool(kFillingMachine, p); }

void Surgery3::dragFilling(Vec2 p) {
    tool(kFillingMachine).follow(p);
    tipMarker->setPosition(p + op::tip::kFillingMachine);
    // At most one cavity is taken per move, the lowest index first. Full opacity means unfilled,
    // as fillCavity later sets a treated cavity to 0.
    for (std::size_t i = 0; i < cavities.size(); ++i) {
        if (cavities[i]->opacity() == 255 && meets(tipMarker, cavities[i])) {
            fillCavity(i);
            return;
        }
    }
}

// The handpiece arrives at time 0.5, rests until 1.0 and then opens the close-up, which is full
// size at 1.5. The cavity vanishes at 2, so the change happens while the close-up is open.
void Surgery3::fillCavity(std::size_t i) {
    Sprite* cavity = cavities[i];
    cavity->runAction(sequence(delay(kCavityFills), call([cavity] {
                                   cavity->setOpacity(0);
                                   cavity->setVisible(false);
                               })));
    // Set for this cavity's round; cavityDone clears it again so that the second cavity can be
    // filled.
    phaseDone[kFilling] = true;
    op::playSound("pliers_work.mp3");
    tool(kFillingMachine).U->runAction(sequence(moveTo(kToSpot, cavity->position() + kOnCavity),
                                                delay(kBeforePopup),
                                                call([this] { openCrackPopup(); })));
}

// The handpiece stays at the tooth, and the lock stays set, until the close-up is done.
void Surgery3::openCrackPopup() {
    dimmer->runAction(fadeIn(kPopupStep));
    crackPopup->runAction(spawn(call([] { op::playSound("ZoomIn2.mp3"); }),
                                easeBackOut(scaleTo(kPopupStep, 1.0f))));
    // The dropper starts at time 1, after the close-up has reached full size at 0.5, and settles
    // at 1.5. The hint comes at 2, when the dropper stands where hintDropper points.
    dropper->runAction(sequence(delay(kDropperAfter), call([] {
                                    if (MUSIC == 1) op::playSound("entry_sfx.mp3");
                                }),
                                easeBackOut(moveTo(kPopupStep, kDropperIn))));
    cycle_.scheduleHint(kHintOnDropper);
}

void Surgery3::returnFilling() { returnDragTool(kFillingMachine); }

void Surgery3::hintFilling() {
    // Points at the first cavity still open. With both filled the loop ends without showing a
    // hint.
    for (const Sprite* cavity : cavities) {
        if (cavity->opacity() == 255 && cavity->isVisible()) {
            moveHint(tool(kFillingMachine).home, cavity->position());
            return;
        }
    }
}

// ---- phase 3: four drops on the cracked tooth ------------------------------------------

void Surgery3::startDropper(Vec2 p) {
    // A tap beside the dropper changes nothing, so the phase stays open for another try.
    if (!hits(dropper, p)) return;
    // Marked done for this single drop, and input is locked while it falls. dropStep reopens the
    // phase if more drops are needed.
    phaseDone[kCrackDrops] = true;
    inputLocked = true;
    Gen.ClearInstruction(this);
    op::playSound("drop.mp3");
    Sprite* drop = Gen.GetSprite(this, 0, "S3TethPopDrp.png", kDropFrom, kDropZ);
    drop->setName("drop");
    drop->runAction(sequence(moveTo(kDropFall, kDropTo), scaleTo(kDropShrink, 0.0f), removeSelf()));
    // stepCount runs from 1, the array from 0: the first drop reveals part 0, the fourth part 3.
    Sprite* part = op::at(crackPopupParts, stepCount - 1);
    if (part == nullptr) return;
    // The part appears after 0.5, just as the drop lands and begins to shrink. dropStep follows on
    // the part's own action, so it runs once the part is visible.
    part->runAction(sequence(delay(kPartShows), show(), call([this] { dropStep(); })));
}

void Surgery3::dropStep() {
    op::playSound("Join_bone_Sound.mp3");
    // Four drops take the count from 1 to 5, which equals kCrackParts + 1. It then returns to 1,
    // because the second cavity's drops and later the germs and sweets use the same counter. After
    // the fourth drop kCrackDrops stays true until cavityDone.
    ++stepCount;
    if (oneInThree()) show_particle(crackPopup->position());
    if (stepCount == kCrackParts + 1) {
        stepCount = 1;
        closeCrackPopup();
    } else {
        phaseDone[kCrackDrops] = false;
        cycle_.scheduleHint(kHintAfterDrop);
    }
}

// One chain on the dropper times the whole exit: it starts to leave at 0.5 and is gone at 1.0, the
// close-up begins shrinking at 1.5 and is closed at 2.0, and cavityDone runs at 2.5. Stopping the
// dropper's actions midway would leave the phase unfinished.
void Surgery3::closeCrackPopup() {
    dropper->runAction(sequence(
        delay(kPopupStep), call([] {
            if (MUSIC == 1) op::playSound("exit_sfx.mp3");
        }),
        easeBackIn(moveTo(kPopupStep, {kDropperAway.x, dropperAwayY()})), delay(kPopupStep),
        call([this] {
            dimmer->runAction(fadeOut(kPopupStep));
            crackPopup->runAction(spawn(call([] { op::playSound("ZoomOut1.mp3"); }),
                                        easeBackIn(scaleTo(kPopupStep, 0.0f))));
        }),
        delay(kCavityDoneAfter), call([this] { cavityDone(); })));
}

// Prepares a second round by default: both phases are reopened, the tool counts as put down and
// the crack's parts are hidden for the next close-up. If this was the last cavity, the branch
// below sets the two phase flags again.
void Surgery3::cavityDone() {
    show_particle(crackPopup->position());
    phaseDone[kFilling] = false;
    toolInHand[kFilling] = false;
    phaseDone[kCrackDrops] = false;
    for (Sprite* part : crackPopupParts) part->setVisible(false);
    op::OperationTool& machine = tool(kFillingMachine);
    machine.flyHome();
    // The tray's opacity is the count of filled cavities: 255 becomes 253 after the first and 251,
    // kFillingsDone, after the second. Any other change to this opacity would upset the count.
    machine.P->setOpacity(machine.P->opacity() - kFillingStep);
    if (machine.P->opacity() == kFillingsDone) {
        machine.tick->runAction(sequence(delay(kTickAfter), call([&machine] { machine.tickOff(); })));
        phaseDone[kFilling] = true;
        phaseDone[kCrackDrops] = true;
    }
    cycle_.scheduleHint(kHintAfterCavity);
}

void Surgery3::hintDropper() { pulseHint(dropper->position()); }

// ---- phase 4: the magnifier finds the germs ---------------------------------------------

void Surgery3::startMagnifier(Vec2 p) { takeDragTool(kMagnifier, p); }

void Surgery3::dragMagnifier(Vec2 p) {
    op::OperationTool& magnifier = tool(kMagnifier);
    magnifier.follow(p);
    if (!tipAt(p + op::tip::kMagnifier, mouthMarker)) return;
    phaseDone[kGermScan] = true;
    op::playSound("bacteria_detector.mp3");
    // The glide takes 0.5 and the shrink and regrowth 0.2 each, so the germ view opens at 0.9.
    magnifier.U->runAction(sequence(moveTo(kToSpot, kScanAt), scaleTo(kScanPulse, kScanScale),
                                    scaleTo(kScanPulse, 1.0f), call([this] { openGermPopup(); })));
}

// The magnifier stays over the mouth until the germ view closes.
void Surgery3::openGermPopup() {
    dimmer->runAction(fadeIn(kPopupStep));
    germPopupTongue->runAction(easeBackOut(scaleTo(kPopupStep, 1.0f)));
    // The view is open at 0.5, the germs start at 1.0 and taps count from 3.0. A germ that drew
    // the shortest wait leaves at 2.0 and lands at 3.5, so it can be hit while still rising.
    germPopup->runAction(sequence(
        spawn(call([] { op::playSound("ZoomIn2.mp3"); }), easeBackOut(scaleTo(kPopupStep, 1.0f))),
        delay(kGermsAfterOpen), call([this] { startPopupGerms(); }), delay(kUnlockAfterGerms),
        call([this] {
            inputLocked = false;  // the hunt has no hint: the germs are the hint
            returnPending = false;
        })));
}

// Each germ rises from behind the tongue to its place, then hops there, forever.
void Surgery3::startPopupGerms() {
    for (std::size_t i = 0; i < popupGerms.size(); ++i) {
        Sprite* germ = popupGerms[i];
        // Full opacity is what startGermHunt reads as alive.
        germ->setOpacity(255);
        // The random values are drawn once per germ, while its action is built. Every repeat
        // reuses the same wait, height and number of jumps; the germs differ from one another, not
        // from hop to hop.
        const int wait = engine::random().uniform(kWaitLow, kWaitHigh);
        const auto height = static_cast<float>(engine::random().uniform(kJumpLow, kJumpHigh));
        const int jumps = engine::random().uniform(kJumpsLow, kJumpsHigh);
        // Germs 0 and 2 squash and stretch, which lasts 0.45 plus a pause of 1; germs 1 and 3 make
        // one full turn in 1. Both are shorter than the 1.5 of the jump, so the jump sets the
        // length of a round.
        ActionPtr dance = i % 2 == 0
            ? sequence(scaleTo(0.15, 0.4f, 1.0f), scaleTo(0.15, 1.0f, 0.4f), scaleTo(0.15, 1.0f),
                       delay(1))
            : ActionPtr(rotateBy(kGermSpin, 360));
        // The jump goes to a fixed place, not by an offset. The first round therefore carries the
        // germ up, and later rounds begin and end at the same spot.
        germ->runAction(repeatForever(sequence(
            delay(wait),
            spawn(jumpTo(kGermJump, kGermTargets[i], height, jumps),
                  call([] { op::playSound("Becteriya_monster.mp3"); }), std::move(dance)))));
    }
}

void Surgery3::returnMagnifier() { returnDragTool(kMagnifier); }

void Surgery3::hintMagnifier() { moveHint(tool(kMagnifier).home, mouthMarker->position()); }

// ---- phase 5: the germ hunt -------------------------------------------------------------

// Every germ under the finger dies, however many there are.
void Surgery3::startGermHunt(Vec2 p) {
    for (std::size_t i = 0; i < popupGerms.size(); ++i) {
        // Killing the last germ starts the closing of the view, so the loop stops there.
        if (phaseDone[kGermHunt]) return;
        if (popupGerms[i]->opacity() == 255 && hits(popupGerms[i], p)) killGerm(i);
    }
}

// Popup germ i and mouth germ i are a pair: the one in the mouth is hidden at once, while the
// popup one changes its picture and falls.
void Surgery3::killGerm(std::size_t i) {
    op::playSound("Tap Button.mp3");
    mouthGerms[i]->stopAllActions();
    mouthGerms[i]->setVisible(false);
    Sprite* germ = popupGerms[i];
    // The endless hop has to stop first, or its jumps would keep pulling the germ back during the
    // fall. The lowered opacity then keeps a second tap from counting it twice.
    germ->stopAllActions();
    germ->setOpacity(kGermDead);
    germ->setPicture("S3BectGerm2_" + std::to_string(i + 1) + ".png");
    germ->runAction(spawn(moveBy(kGermFall, kGermFalls), fadeOut(kGermFall)));
    ++stepCount;
    op::playSound("kill_becteriya.mp3");
    if (stepCount == kGermCount + 1) {
        stepCount = 1;
        // Set before the view closes, since ToolEntryActions reads this flag later to bring in set
        // B.
        phaseDone[kGermHunt] = true;
        closeGermPopup();
    }
}

void Surgery3::closeGermPopup() {
    // Locked again until tool set B's first hint: its trays come in before that hint does.
    inputLocked = true;
    if (oneInThree()) show_particle(germPopup->position());
    dimmer->runAction(sequence(delay(kCloseAfter), fadeOut(kPopupStep)));
    germPopupTongue->runAction(
        sequence(delay(kCloseAfter), easeBackIn(scaleTo(kPopupStep, 0.0f))));
    // A reference into the member array tools, so the delayed calls below can hold it for as long
    // as the layer exists.
    op::OperationTool& magnifier = tool(kMagnifier);
    // After a pause of 1 the view shrinks until 1.5, and the magnifier flies home until 2.0. Set A
    // leaves at 2.5 and set B enters at 3.5.
    germPopup->runAction(sequence(
        delay(kCloseAfter),
        spawn(call([] { op::playSound("ZoomOut1.mp3"); }), easeBackIn(scaleTo(kPopupStep, 0.0f))),
        call([this, &magnifier] {
            show_particle(germPopup->position());
            magnifier.tick->runAction(
                sequence(delay(kTickAfter), call([&magnifier] { magnifier.tickOff(); })));
            magnifier.U->runAction(sequence(moveTo(kHome, magnifier.home), hide()));
            // The tray picture reappears after the same 0.5 the flight takes, so it replaces the
            // flying magnifier at the moment that one hides.
            magnifier.P->runAction(sequence(
                delay(kHome), show(), delay(kSetLeavesAfter), call([this] {
                    leaveSet(false);
                    scheduleOnce("ToolEntryActions", [this] { ToolEntryActions(0); }, kSetBAfter);
                })));
        })));
}
