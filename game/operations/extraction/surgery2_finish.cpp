// Operation 2, steps 7 and 8 and the end: the filler seals the four cracks one per pick-up,
// the spray blows the bad breath away, then the tools leave, the patient smiles, the
// completion effect plays and the next button comes into view.
#include "engine/core/action.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/completion_effect.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/operations/extraction/surgery2.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::kParked;

namespace {

constexpr int kHandZ = 10;  // above the chooser, which the placer went under
const std::array<Vec2, Surgery2::kItems> kFillerAt{{{185, 425}, {385, 425}, {195, 278}, {390, 277}}};
const Vec2 kFillerAway{445, 70};
constexpr double kToCrack = 0.5, kFillerRests = 0.5, kFillerHome = 0.5;
constexpr double kFillGrows = 0.5, kFillFadesAfter = 1.5, kFillFade = 0.5;
constexpr double kFillerBack = 1.5, kHintAfterFill = 1.5;
constexpr double kSparkleAfterLastFill = 1.5, kHintAfterLastFill = 2;

const Vec2 kSprayAt{535, 370}, kSprayAway{665, 110};
const Vec2 kSprayLetGo{665, 95};
constexpr double kToBreath = 0.5, kSprayTime = 1.5, kSprayHome = 0.5;
constexpr double kSparkleAfterSpray = 2;
constexpr double kMistAfter = 0.5, kMistShown = 1.5, kMistFrame = 0.1;
constexpr double kBreathFadesAfter = 0.5, kBreathFade = 1.5, kSprayPanelBack = 2.5;

constexpr float kToolsLeave = 0.5f, kToolsLeaveAfter = 0.5f;
constexpr double kThanksAfter = 1, kNextAfter = 1.5;
}  // namespace

// ---- step 7: cracks -------------------------------------------------------------------

void Surgery2::takeFiller(Vec2 p) {
    handTools[5]->setLocalZOrder(kHandZ);
    takeHand(5, p, panelTools[5]);
}

void Surgery2::returnFiller() { flyHome(5, kFillerAway, panelTools[5]); }

void Surgery2::hintFilling() {
    for (const Sprite* crack : cracks) {
        if (crack->opacity() <= kDisabled) continue;
        moveHint(panelTools[5], crack);
        break;
    }
    panelTools[5]->setOpacity(kEnabled);
}

// Only a crack not yet filled takes the filler: a crack still fading out after its fill
// would otherwise be counted twice and leave another one open.
void Surgery2::moveFiller(Vec2 p) {
    handTools[5]->setPosition(p);
    probe->setPosition(p + op::tip::kFiller);
    for (std::size_t i = 0; i < kItems; ++i) {
        if (cracks[i]->opacity() <= kDisabled || !probeMeets(cracks[i])) continue;
        fillCrack(static_cast<int>(i));
        return;
    }
}

void Surgery2::fillCrack(int crack) {
    const auto i = static_cast<std::size_t>(crack);
    handTools[5]->runAction(sequence(moveTo(kToCrack, kFillerAt[i]), delay(kFillerRests),
                                     moveTo(kFillerHome, kFillerAway), place(kParked)));
    fillings[i]->runAction(sequence(delay(kToCrack), call([] { op::playSound("Cream.mp3"); }),
                                    scaleTo(kFillGrows, 1.0f)));
    toolInHand[5] = false;
    cracks[i]->setOpacity(kDisabled);
    for (Sprite* gone : {fillings[i], cracks[i]})
        gone->runAction(sequence(delay(kFillFadesAfter), fadeOut(kFillFade)));
    panelTools[5]->runAction(sequence(delay(kFillerBack), show()));
    if (++doneCount < kItems) {
        phase = kFilling;
        cycle_.scheduleHint(kHintAfterFill);
        return;
    }
    doneCount = 0;
    sparkleAfter(kSparkleAfterLastFill);
    panelTools[5]->setOpacity(kDisabled);
    toolTicks[5]->setVisible(true);
    phase = kSpraying;
    cycle_.scheduleHint(kHintAfterLastFill);
}

// ---- step 8: the spray ----------------------------------------------------------------

void Surgery2::takeSpray(Vec2 p) {
    handTools[6]->setLocalZOrder(kHandZ);
    takeHand(6, p, panelTools[6]);
}

void Surgery2::returnSpray() { flyHome(6, kSprayLetGo, panelTools[6]); }

void Surgery2::hintSpraying() {
    moveHint(panelTools[6], badBreath);
    panelTools[6]->setOpacity(kEnabled);
}

// The spray's own box meets the breath: no probe. The lock stays set from here on.
void Surgery2::moveSpray(Vec2 p) {
    handTools[6]->setPosition(p);
    if (handTools[6]->boundingBox().intersects(badBreath->boundingBox())) sprayBreath();
}

void Surgery2::sprayBreath() {
    sparkleAfter(kSparkleAfterSpray);
    handTools[6]->runAction(sequence(moveTo(kToBreath, kSprayAt),
                                     call([] { op::playSound("S1spray.mp3"); }), delay(kSprayTime),
                                     moveTo(kSprayHome, kSprayAway), place(kParked),
                                     call([this] { endOperation(); })));
    toolTicks[6]->setVisible(true);
    toolInHand[6] = false;
    // The mist animates only while it is seen.
    sprayMist->runAction(sequence(
        delay(kMistAfter), show(), call([this] {
            mistAnimation_ = sprayMist->runAction(
                repeatForever(animate({"S1MthSprayAn1.png", "S1MthSprayAn2.png"}, kMistFrame)));
        }),
        delay(kMistShown), hide(), call([this] { sprayMist->stopAction(mistAnimation_); })));
    badBreath->runAction(sequence(delay(kBreathFadesAfter), fadeOut(kBreathFade)));
    panelTools[6]->runAction(sequence(delay(kSprayPanelBack), show()));
}

// ---- the end --------------------------------------------------------------------------

void Surgery2::endOperation() {
    for (std::size_t i = 3; i < kTools; ++i)
        effects_.ToolExitEffect(panelTools[i], ToolEffects::Bottom, kToolsLeave, kToolsLeaveAfter,
                                i == kTools - 1);
    patient_.stopCrying();
    for (Sprite* gone : {mouthBack, mouthFront, teeth, tongue}) gone->setVisible(false);
    for (Sprite* tooth : badTeeth) tooth->setVisible(false);
    patient_.smile(CharNo);
    runOnLayer(kThanksAfter, [this] { op::playCompletionEffect(this); });
    nextButton->runAction(sequence(delay(kNextAfter), call([this] { buttons_.showNext(); })));
}
