// Operation 2, steps 0 to 2: the suction tube clears the water, the tweezers carry the four
// fragments to the tray one at a time, the pliers pull the four bad teeth. After the last
// tooth the first tool set leaves the panel and the second one rises.
#include <string>

#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/checked.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/operations/extraction/surgery2.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::kParked;

namespace {

// The suction tube's own position is moved to kSuckAt, and kSuctionAway is where it flies before
// it is parked.
const Vec2 kSuckAt{270, 270}, kSuctionAway{120, 15};
// The tube's run is 0.5 + 2 + 0.5 = 3 s, which equals kTrayComesAfter. Change one and the panel
// tool would reappear before or after the tube in hand is parked.
constexpr double kToWater = 0.5, kSuck = 2, kSuctionHome = 0.5;
constexpr double kWaterShrinksAfter = 0.5, kWaterShrink = 2;
// The tray starts at 3 s and slides for 0.5 s, so it arrives at 3.5 s, exactly when the hint is
// due.
constexpr double kTrayComesAfter = 3, kTraySlide = 0.5;
const Vec2 kTrayAtMouth{120, 305}, kTrayAway{-250, 305};
constexpr double kHintAfterWater = 3.5;

const Vec2 kTrayZoneAt{145, 325};  // the zone marks the tray while fragments are carried
const Vec2 kTweezersAway{415, 185};
constexpr double kTweezersHome = 0.5, kTrayLeavesAfter = 0.5, kHintAfterFragments = 1;

// One row per bad tooth, found by the tooth's index in badTeeth, so the order of the rows must
// follow that array.
struct PullRow {
    Vec2 approach;
    bool turned;          // the lower teeth are pulled upside down
    const char* gripped;  // the pliers' picture with the tooth in its jaws
};
const std::array<PullRow, Surgery2::kItems> kPulls{{
    {{364, 580}, false, "S2UseTool31.png"},
    {{443, 578}, false, "S2UseTool32.png"},
    {{333, 412}, true, "S2UseTool33.png"},
    {{413, 405}, true, "S2UseTool31.png"},
}};
// A pull lasts 0.5 s of approach, 4 x 0.25 s of rocking and 0.5 s home, 2 s in all.
// kPanelBackAfterPull and kHintAfterPull match that sum.
constexpr double kApproach = 0.5, kRock = 0.25, kPliersHome = 0.5;
constexpr float kRockAngle = 10, kTurned = 180;
const Vec2 kPliersAway{665, 175};
constexpr double kPanelBackAfterPull = 2, kHintAfterPull = 2;
constexpr double kSparkleAfterLastPull = 1.5, kHintAfterLastPull = 3.2;

constexpr double kFirstSetLeavesAfter = 2.3, kFirstSetLeaves = 0.5;
constexpr double kSecondSetRisesAfter = 2.5, kSecondSetRises = 0.7;
constexpr float kSwapDrop = 500;
}  // namespace

// ---- step 0: water --------------------------------------------------------------------

void Surgery2::takeWaterTool(Vec2 p) { takeHand(0, p, panelTools[0]); }

void Surgery2::returnWaterTool() { flyHome(0, kSuctionAway, panelTools[0]); }

void Surgery2::hintWater() {
    moveHint(panelTools[0], targetZone);
    panelTools[0]->setOpacity(kEnabled);
}

void Surgery2::moveWaterTool(Vec2 p) {
    handTools[0]->setPosition(p);
    // The whole picture of the tube counts here, not a probe at its tip as with the other tools.
    if (handTools[0]->boundingBox().intersects(targetZone->boundingBox())) clearWater();
}

void Surgery2::clearWater() {
    // Letting go of the tool in code ends the drag, so later moves cannot start these actions a
    // second time.
    toolInHand[0] = false;
    panelTools[0]->setOpacity(kDisabled);
    toolTicks[0]->setVisible(true);
    handTools[0]->runAction(sequence(moveTo(kToWater, kSuckAt),
                                     call([] { op::playSound("S1Watering.mp3"); }), delay(kSuck),
                                     moveTo(kSuctionHome, kSuctionAway), place(kParked)));
    // The water shrinks from 0.5 to 2.5 s, while the tube is at work, and the particles wait for
    // the end of the shrinking.
    water->runAction(sequence(delay(kWaterShrinksAfter), scaleTo(kWaterShrink, 0.0f),
                              call([this] { effects_.ParticlePlay(mouthBack->position()); })));
    panelTools[0]->runAction(sequence(delay(kTrayComesAfter), show()));
    fragmentTray->runAction(sequence(delay(kTrayComesAfter), moveTo(kTraySlide, kTrayAtMouth)));
    // The phase changes at once, while the animations are still running; the scheduled hint is
    // what restores the next tool's opacity.
    phase = kFragments;
    cycle_.scheduleHint(kHintAfterWater);
}

// ---- step 1: fragments ----------------------------------------------------------------

void Surgery2::takeTweezers(Vec2 p) { takeHand(1, p, panelTools[1]); }

// Tweezers holding a fragment stay where they were let go; the next touch drags them on.
bool Surgery2::tweezersFull() const { return handTools[1]->opacity() != kEnabled; }

void Surgery2::returnTweezers() { flyHome(1, kTweezersAway, panelTools[1]); }

// This does more than show the hint: it moves the shared target zone from the water to the tray.
// Until it has run, moveTweezers would test drops against the old place.
void Surgery2::hintFragments() {
    targetZone->setPosition(kTrayZoneAt);
    targetZone->setScale(1);
    for (const Sprite* fragment : fragments) {
        // Carried fragments are hidden, so the first visible one is the next to point at.
        if (!fragment->isVisible()) continue;
        Gen.SetDoubleMoveInstruction(this, panelTools[1]->position(), fragment->position(),
                                     targetZone->position(), 0);
        break;
    }
    panelTools[1]->setOpacity(kEnabled);
}

// The tweezers' opacity says whether they hold a fragment.
void Surgery2::moveTweezers(Vec2 p) {
    Sprite* tweezers = handTools[1];
    tweezers->setPosition(p);
    probe->setPosition(p + op::tip::kTweezers);
    for (Sprite* fragment : fragments) {
        // The opacity is tested again for each fragment, because the body changes it. If the probe
        // meets fragments 0 and 1 at once, 0 is taken, the opacity becomes kOpened and 1 is
        // skipped.
        if (tweezers->opacity() != kEnabled || !fragment->isVisible() || !probeMeets(fragment))
            continue;
        fragment->setVisible(false);
        tweezers->setOpacity(kOpened);
        tweezers->setPicture("S2UseTool21.png");
        op::playSound("Twizzer.mp3");
    }
    // This runs in the same move as the pick-up, so a drop needs no further touch if the probe
    // already meets the tray zone.
    if (tweezers->opacity() != kOpened || !probeMeets(targetZone)) return;
    tweezers->setOpacity(kEnabled);
    ++doneCount;
    tweezers->setPicture("S2UseTool2.png");
    // The count has already gone up, so the first drop shows tray picture 0 and the fourth picture
    // 3, whichever fragment was carried.
    if (Sprite* shown = op::at(trayFragments, doneCount - 1)) shown->setVisible(true);  // in drop order
    op::playSound("Twizzer.mp3");
    if (doneCount == kItems) fragmentsDone();
}

void Surgery2::fragmentsDone() {
    // The pulling step counts its teeth with the same counter and needs it to start from zero.
    doneCount = 0;
    effects_.ParticlePlay(mouthBack->position());
    toolTicks[1]->setVisible(true);
    toolInHand[1] = false;
    panelTools[1]->setOpacity(kDisabled);
    handTools[1]->runAction(sequence(moveTo(kTweezersHome, kTweezersAway), place(kParked)));
    panelTools[1]->runAction(sequence(delay(kTweezersHome), show()));
    // The tray waits 0.5 s and slides for 0.5 s, so it has left by the time the hint comes at 1 s.
    fragmentTray->runAction(sequence(delay(kTrayLeavesAfter), moveTo(kTraySlide, kTrayAway)));
    phase = kPulling;
    cycle_.scheduleHint(kHintAfterFragments);
}

// ---- step 2: bad teeth ----------------------------------------------------------------

// It may still show the tooth it pulled last.
void Surgery2::takePliers(Vec2 p) {
    handTools[2]->setPicture("S2UseTool3.png");
    takeHand(2, p, panelTools[2]);
}

void Surgery2::returnPliers() { flyHome(2, kPliersAway, panelTools[2]); }

void Surgery2::hintPulling() {
    for (const Sprite* tooth : badTeeth) {
        if (!tooth->isVisible()) continue;
        moveHint(panelTools[2], tooth);
        break;
    }
    panelTools[2]->setOpacity(kEnabled);
}

void Surgery2::movePliers(Vec2 p) {
    const Vec2 jaws = p + op::tip::kPliers;
    // The pliers are drawn at the offset point, together with the probe, whereas the tweezers are
    // drawn at the touch itself.
    handTools[2]->setPosition(jaws);
    probe->setPosition(jaws);
    for (std::size_t i = 0; i < kItems; ++i) {
        // Pulled teeth are hidden and no longer count. If the jaws meet two teeth, the one with
        // the lower index is pulled and the loop ends.
        if (!badTeeth[i]->isVisible() || !probeMeets(badTeeth[i])) continue;
        pullTooth(static_cast<int>(i));
        return;
    }
}

void Surgery2::pullTooth(int tooth) {
    const auto i = static_cast<std::size_t>(tooth);
    // The callbacks below run later and keep this reference; that works because it refers to the
    // file-level table, not to a local copy.
    const PullRow& row = kPulls[i];
    Sprite* pliers = handTools[2];
    toolInHand[2] = false;  // the rest of this drag and its release do nothing
    ActionPtr approach = moveTo(kApproach, row.approach);
    // Move and turn run side by side, so an upside-down approach still takes 0.5 s and the timing
    // sums hold for both rows of teeth.
    if (row.turned) approach = spawn(std::move(approach), rotateTo(kApproach, kTurned));
    pliers->runAction(sequence(
        std::move(approach), call([this, pliers, i, &row] {
            // The tooth is hidden in the same instant as the pliers' picture gains one, so it
            // seems to pass into the jaws.
            pliers->setPicture(row.gripped);
            badTeeth[i]->setVisible(false);
            // The sound loops, so its id is kept for the callback that stops it after the 1 s of
            // rocking.
            loopSoundId = op::playSound("pliers_work.mp3", true);
        }),
        rotateBy(kRock, -kRockAngle), rotateBy(kRock, kRockAngle), rotateBy(kRock, -kRockAngle),
        rotateBy(kRock, kRockAngle),
        call([this] { Director::get().audio().stopEffect(loopSoundId); }),
        moveTo(kPliersHome, kPliersAway), place(kParked), call([pliers, &row] {
            // The rocking adds up to zero, which leaves these pliers at 180 degrees. They are
            // straightened only once parked, so the turn is not seen.
            if (row.turned) pliers->setRotation(0);
        })));
    panelTools[2]->runAction(sequence(delay(kPanelBackAfterPull), show()));
    // The tooth is counted at the start of the animation, 0.5 s before it is hidden. The hint
    // comes at 2 s and so no longer finds it visible.
    toothPulled();
}

void Surgery2::toothPulled() {
    // Pulls one to three stay in this phase; the fourth makes the count 4 and goes on to the tool
    // change.
    if (++doneCount < kItems) {
        phase = kPulling;
        cycle_.scheduleHint(kHintAfterPull);
        return;
    }
    doneCount = 0;
    panelTools[2]->setOpacity(kDisabled);
    toolTicks[2]->setVisible(true);
    sparkleAfter(kSparkleAfterLastPull);
    swapToolSets();
    phase = kJar;
    cycle_.scheduleHint(kHintAfterLastPull);
}

// Tools 4 to 7 rise from 500 below their homes, where the build left them.
void Surgery2::swapToolSets() {
    // The moves are relative, so they work from whatever home each tool has. The pliers' panel
    // picture is shown again at 2 s, just before it sinks with the others.
    for (std::size_t i = 0; i < 3; ++i)
        panelTools[i]->runAction(sequence(delay(kFirstSetLeavesAfter),
                                          easeBackIn(moveBy(kFirstSetLeaves, {0, -kSwapDrop}))));
    for (std::size_t i = 3; i < kTools; ++i)
        panelTools[i]->runAction(sequence(delay(kSecondSetRisesAfter),
                                          easeBackOut(moveBy(kSecondSetRises, {0, kSwapDrop}))));
}
