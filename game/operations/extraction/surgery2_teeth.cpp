// Operation 2, steps 3 to 6: the jar opens, the swab wipes the four blood spots, then four
// times the placer goes to a gap and the child picks the new tooth's design in the popup.
// Designs with a video badge open with a video advertisement first.
#include <cstdio>
#include <string>

#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/core/log.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/operations/extraction/surgery2.hpp"
#include "game/platform/host.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::kParked;

namespace {

const Vec2 kLidOff{-35, -10};  // in the jar's coordinates
constexpr double kLidJump = 0.5, kHintAfterLid = 0.5;
constexpr float kLidJumpHeight = 100;

constexpr float kSwabProbeScale = 0.6f;  // kept from the first swab on
constexpr int kWipeStep = 5;
constexpr int kLastTrace = 10;  // below this a spot is wiped clean at once
const Vec2 kSwabAway{100, 100};
constexpr double kSwabHome = 0.7;

const std::array<Vec2, Surgery2::kItems> kPlacerAt{{{365, 360}, {445, 360}, {330, 200}, {410, 190}}};
constexpr double kToGap = 0.5, kPlacerRests = 0.5, kPlacerPanelBack = 1;
constexpr int kUnderChooserZ = 1, kHandZ = 10;
const Vec2 kPlacerAway{300, 75};
constexpr double kPopupAfter = 0.5, kPopupZoom = 0.5, kHintAfterGap = 1;

constexpr double kChoicePulse = 0.2;
constexpr float kChoicePressed = 0.8f;
constexpr double kHintAfterChoice = 1, kSparkleAfterLastChoice = 1;

std::string newTooth(int gap, int design) {
    char file[32];
    std::snprintf(file, sizeof file, "S2UseTeeth%d%d.png", gap, design);
    return file;
}
}  // namespace

// ---- step 3: the jar ------------------------------------------------------------------

// Not a pick-up: the lid jumps off and the swab is ready half a second later.
void Surgery2::tapJar(Vec2) {
    jarLid->runAction(jumpTo(kLidJump, kLidOff, kLidJumpHeight, 1));
    phase = kWiping;
    cycle_.scheduleHint(kHintAfterLid);
}

void Surgery2::hintJar() {
    Gen.SetScaleInstruction(this, panelTools[3]->position(), 0);
    panelTools[3]->setOpacity(kEnabled);
}

// ---- step 4: wiping -------------------------------------------------------------------

void Surgery2::takeSwab(Vec2 p) {
    probe->setScale(kSwabProbeScale);
    takeHand(3, p, swab);  // the jar stays on the panel
}

void Surgery2::returnSwab() {
    silenceRubbing();
    flyHome(3, kSwabAway, swab);
}

void Surgery2::hintWiping() {
    for (const Sprite* spot : bloodSpots) {
        if (spot->opacity() == 0) continue;
        moveHint(panelTools[3], spot);
        break;
    }
    panelTools[3]->setOpacity(kOpened);
}

void Surgery2::moveSwab(Vec2 p) {
    handTools[3]->setPosition(p);
    probe->setPosition(p + op::tip::kSwab);
    bool inGap = false;
    for (const Sprite* gap : badTeeth) inGap = inGap || probeMeets(gap);  // hidden or not
    if (inGap && !loopSoundOn) {
        loopSoundOn = true;
        loopSoundId = op::playSound("simplerubs.mp3", true);
    } else if (!inGap && loopSoundOn) {
        silenceRubbing();
    }
    for (std::size_t i = 0; i < kItems; ++i)
        if (bloodSpots[i]->opacity() != 0 && probeMeets(bloodSpots[i])) wipeSpot(static_cast<int>(i));
}

void Surgery2::wipeSpot(int spot) {
    Sprite* blood = bloodSpots[static_cast<std::size_t>(spot)];
    if (blood->opacity() >= kLastTrace) {
        blood->setOpacity(blood->opacity() - kWipeStep);
        return;
    }
    handTools[3]->setPicture("S2UseTool41.png");
    blood->setOpacity(0);
    for (const Sprite* s : bloodSpots)
        if (s->opacity() != 0) return;
    wipingDone();
}

void Surgery2::wipingDone() {
    silenceRubbing();
    sparkleAfter(0);
    toolTicks[3]->runAction(sequence(delay(kSwabHome), show()));
    toolInHand[3] = false;
    handTools[3]->runAction(sequence(moveTo(kSwabHome, kSwabAway), place(kParked)));
    swab->runAction(sequence(delay(kSwabHome), show()));
    phase = kPlacing;
    cycle_.scheduleHint(kSwabHome);
}

// ---- step 5: the placer at a gap ------------------------------------------------------

// The placer drops under the chooser at each gap; it is lifted back when taken.
void Surgery2::takePlacer(Vec2 p) {
    handTools[4]->setLocalZOrder(kHandZ);
    takeHand(4, p, panelTools[4]);
}

void Surgery2::returnPlacer() { flyHome(4, kPlacerAway, panelTools[4]); }

void Surgery2::hintPlacing() {
    for (const Sprite* gap : badTeeth) {
        if (gap->isVisible()) continue;
        moveHint(panelTools[4], gap);
        break;
    }
    panelTools[4]->setOpacity(kEnabled);
}

void Surgery2::movePlacer(Vec2 p) {
    handTools[4]->setPosition(p);
    probe->setPosition(p + op::tip::kPlacer);
    for (std::size_t i = 0; i < kItems; ++i) {
        if (badTeeth[i]->isVisible() || !probeMeets(badTeeth[i])) continue;
        serveGap(static_cast<int>(i));
        return;
    }
}

void Surgery2::serveGap(int gap) {
    const auto i = static_cast<std::size_t>(gap);
    Sprite* placer = handTools[4];
    toolInHand[4] = false;
    panelTools[4]->setOpacity(kDisabled);
    placer->runAction(sequence(moveTo(kToGap, kPlacerAt[i]),
                               call([placer] { placer->setLocalZOrder(kUnderChooserZ); }),
                               delay(kPlacerRests), place(kParked)));
    panelTools[4]->runAction(sequence(delay(kPlacerPanelBack), show()));
    toothChooser->runAction(sequence(delay(kPopupAfter), call([] { op::playSound("ZoomIn2.mp3"); }),
                                     easeBackOut(scaleTo(kPopupZoom, 1.0f))));
    dimmer->runAction(sequence(delay(kPopupAfter), fadeIn(kPopupZoom)));
    toothChooser->setTag(gap + 1);
    phase = kChoosing;
    cycle_.scheduleHint(kHintAfterGap);
}

// ---- step 6: the design ---------------------------------------------------------------

void Surgery2::hintChoosing() { toothChooser->setOpacity(kEnabled); }

// Every touch comes here, whatever the buttons and tools did. The point is taken into the
// layer and back, then into the chooser's own coordinates; a closed chooser (scale 0) is
// never asked, so its transform is never inverted.
void Surgery2::touchChooser(Vec2 touch) {
    const Vec2 world = convertToWorldSpace(convertToNodeSpace(touch));
    for (std::size_t j = 0; j < kDesigns; ++j) {
        if (inputLocked || toothChooser->opacity() != kEnabled) return;
        const Vec2 q = toothChooser->convertToNodeSpace(world);
        if (!toothChoices[j]->boundingBox().contains(q)) continue;
        if (videoBadges[j]->isVisible())
            unlockDesign(static_cast<int>(j));
        else
            chooseDesign(static_cast<int>(j));
    }
}

// The design is free from this tap on, whatever the advertisement does.
void Surgery2::unlockDesign(int design) {
    const auto j = static_cast<std::size_t>(design);
    kroShowApplovinVideoAds();
    videoBadges[j]->setVisible(false);
    TEETHLOCK[j + 1] = 1;
}

void Surgery2::chooseDesign(int design) {
    const int gap = toothChooser->tag();
    if (gap < 1 || gap > kItems) {
        log("Surgery2: the tooth chooser is open for no gap (tag " + std::to_string(gap) +
            "), the choice is ignored");
        return;
    }
    const auto j = static_cast<std::size_t>(design);
    op::playSound("Tap Button.mp3");
    toothChoices[j]->runAction(
        sequence(scaleTo(kChoicePulse, kChoicePressed), scaleTo(kChoicePulse, 1.0f)));
    Gen.ClearInstruction(this);
    inputLocked = true;
    toothChooser->setOpacity(kDisabled);
    Sprite* tooth = badTeeth[static_cast<std::size_t>(gap - 1)];
    tooth->setPicture(newTooth(gap, design + 1));
    tooth->setVisible(true);
    toothChooser->runAction(sequence(delay(kPopupAfter), call([] { op::playSound("ZoomOut1.mp3"); }),
                                     easeBackIn(scaleTo(kPopupZoom, 0.0f))));
    dimmer->runAction(sequence(delay(kPopupAfter), fadeOut(kPopupZoom)));
    for (const Sprite* t : badTeeth) {
        if (t->isVisible()) continue;
        phase = kPlacing;
        cycle_.scheduleHint(kHintAfterChoice);
        return;
    }
    toolTicks[4]->setVisible(true);
    phase = kFilling;
    cycle_.scheduleHint(kHintAfterChoice);
    sparkleAfter(kSparkleAfterLastChoice);
}
