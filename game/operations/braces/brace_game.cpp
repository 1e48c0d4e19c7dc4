// The braces game: build, belts, the wish and its timers, placements, the arches.
#include "game/operations/braces/brace_game.hpp"

#include <string>

#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/core/random.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/node_names.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::indexed;
using op::named;
using op::numbered;
using op::kParked;
using op::kScreenCentre;

namespace {

const Vec2 kWishAt{384, 820};
constexpr int kButtonsZ = 3;
constexpr int kFlyingZ = 10;
const Vec2 kFlyingAway{311184, 65};

// The arches wait below the screen and come up by this much (and T).
constexpr float kArchBelow = -235, kArchRise = 300;
constexpr double kFirstArchAfter = 0.7, kFirstArchRise = 0.8;
constexpr double kArchesChangeAfter = 1, kUpperLeavesAfter = 0.7, kUpperLeaves = 0.5;
constexpr double kLowerComesAfter = 2, kLowerRise = 0.5;
constexpr double kSparkleBeforePop = 1, kPopAfterSparkle = 1;

const std::array<Vec2, BraceGame::kBracketCount> kBracketsAt{
    {{45, 20}, {97, 31}, {148, 36}, {201, 39}, {255, 38}, {307, 29}, {45, 45}, {95, 35},
     {147, 29}, {200, 27}, {255, 28}, {307, 35}}};
const std::array<Vec2, BraceGame::kBracketCount> kTargetsAt{
    {{254, 49}, {307, 60}, {356, 65}, {409, 71}, {463, 65}, {518, 58}, {254, 75}, {305, 63},
     {356, 59}, {409, 58}, {464, 58}, {515, 67}}};
constexpr int kUpperBrackets = 6;

// Belts: the top one runs right to left, the bottom one left to right, a stick a second.
const Vec2 kTopStart{820, 645}, kTopEnd{-200, 645};
const Vec2 kBottomStart{-200, 400}, kBottomEnd{820, 400};
constexpr double kBeltPass = 5, kStickGap = 1, kRecolourEvery = 5;
constexpr int kForever = 10000000;

// The wish: think, then show the new kind; readable from 3.5 s, unlocked at 4 s.
constexpr double kWishFade = 0.5, kThinking = 2, kUnlockAfter = 4, kWishEvery = 8;

constexpr double kFlight = 1;
constexpr float kFlightHeight = 300, kLandedScale = 0.5f;

int randomKind() { return engine::random().uniform(1, BraceGame::kKinds); }

}  // namespace

std::unique_ptr<Scene> BraceGame::createScene() { return sceneWith<BraceGame>("BraceGame"); }

bool BraceGame::init() {
    listenToKeys();
    listenToTouches();
    applyTallLayout(this);

    background = named(Gen.GetSprite(this, 0, "S4BGBG.png", kScreenCentre), "background");
    wishBubble = named(Gen.GetSprite(this, 0, "S4BGPop.png", kWishAt), "wishBubble");
    wishPicture = named(Gen.GetSprite(wishBubble, 0, "S4BGHP_0.png", Gen.GetCenter(wishBubble)),
                        "wishPicture");
    buttons_.build(this, {.z = kButtonsZ,
                          .btnOffset = static_cast<float>(BtnPosI5),
                          .morePressStopsSquash = true,
                          .withNext = false});
    levelButton = buttons_.levelButton;
    moreGamesButton = buttons_.moreGamesButton;

    buildArches();
    buildSticks();
    startBelts();

    inputLocked = true;
    wantedKind = randomKind();
    runWishSequence();
    scheduleOnce("AllTouchSet", [this] { AllTouchSet(0); }, kUnlockAfter);
    schedule("SetAc", [this] { SetAc(0); }, kWishEvery);
    return true;
}

void BraceGame::buildArches() {
    const auto t = static_cast<float>(ToolPosI5);
    upperArch = named(Gen.GetSprite(this, 0, "S4BGPin1.png", {384, kArchBelow - t}), "upperArch");
    lowerArch = named(Gen.GetSprite(this, 0, "S4BGPin2.png", {384, kArchBelow - t}), "lowerArch");
    for (std::size_t n = 0; n < archBrackets.size(); ++n) {
        Sprite* arch = n < kUpperBrackets ? upperArch : lowerArch;
        archBrackets[n] = named(Gen.GetSprite(arch, 0, "S4BGPinOnB1.png"), indexed("archBrackets", n));
        archBrackets[n]->setVisible(false);
        bracketTargets[n] = named(Gen.GetSprite(this, 0, "S4BGPinOnB1.png"), indexed("bracketTargets", n));
        bracketTargets[n]->setVisible(false);
    }
    upperArch->runAction(sequence(delay(kFirstArchAfter), call([] { op::playSound("ZoomIn2.mp3"); }),
                                  easeBackOut(moveBy(kFirstArchRise, {0, kArchRise + t}))));
    for (std::size_t n = 0; n < archBrackets.size(); ++n) {
        archBrackets[n]->setPosition(kBracketsAt[n]);
        bracketTargets[n]->setPosition(kTargetsAt[n]);
    }
    flyingStick = named(Gen.GetSprite(this, 0, "S4BGStick1.png", kFlyingAway, kFlyingZ), "flyingStick");
}

void BraceGame::giveKind(Sprite* stick) {
    const int kind = randomKind();
    stick->setTag(kind);
    stick->setPicture(numbered("S4BGStick%d.png", kind));
}

void BraceGame::buildSticks() {
    for (std::size_t k = 0; k < topSticks.size(); ++k) {
        topSticks[k] = named(Gen.GetSprite(this, 0, "S4BGStick1.png", kTopStart), indexed("topSticks", k));
        bottomSticks[k] =
            named(Gen.GetSprite(this, 0, "S4BGStick1.png", kBottomStart), indexed("bottomSticks", k));
        giveKind(topSticks[k]);
        giveKind(bottomSticks[k]);
    }
}

// Each stick takes a new kind every pass, just as it jumps back to its belt's start.
void BraceGame::startBelts() {
    for (std::size_t k = 0; k < topSticks.size(); ++k) {
        const double start = kStickGap * static_cast<double>(k);
        for (Sprite* stick : {topSticks[k], bottomSticks[k]})
            stick->runAction(sequence(
                delay(start),
                repeat(sequence(delay(kRecolourEvery), call([this, stick] { giveKind(stick); })),
                       kForever)));
    }
    for (std::size_t k = 0; k < topSticks.size(); ++k) {
        const double start = kStickGap * static_cast<double>(k);
        topSticks[k]->runAction(sequence(
            delay(start),
            repeat(sequence(show(), moveTo(kBeltPass, kTopEnd), engine::place(kTopStart)), kForever)));
        bottomSticks[k]->runAction(sequence(
            delay(start), repeat(sequence(show(), moveTo(kBeltPass, kBottomEnd),
                                          engine::place(kBottomStart)),
                                 kForever)));
    }
}

// ---- the wish --------------------------------------------------------------------------

void BraceGame::runWishSequence() {
    wishPicture->runAction(sequence(
        fadeOut(kWishFade), call([this] { wishPicture->setPicture("S4BGHP_0.png"); }),
        fadeIn(kWishFade), delay(kThinking), fadeOut(kWishFade),
        call([this] { wishPicture->setPicture(numbered("S4BGHP_%d.png", wantedKind)); }),
        fadeIn(kWishFade)));
}

void BraceGame::newWish() {
    inputLocked = true;
    wantedKind = randomKind();  // may be the same again
    runWishSequence();
    scheduleOnce("AllTouchSet", [this] { AllTouchSet(0); }, kUnlockAfter);
}

void BraceGame::SetAc(float) { newWish(); }

void BraceGame::AllTouchSet(float) { inputLocked = false; }

// ---- touches -----------------------------------------------------------------------------

bool BraceGame::onTouchBegan(Vec2 world) {
    const Vec2 p = convertToNodeSpace(world);
    buttons_.touch(p);
    for (std::size_t k = 0; k < topSticks.size(); ++k) {
        Sprite* stick = nullptr;
        if (!inputLocked && topSticks[k]->boundingBox().contains(p))
            stick = topSticks[k];
        else if (!inputLocked && bottomSticks[k]->boundingBox().contains(p))
            stick = bottomSticks[k];
        if (!stick) continue;
        if (stick->tag() != wantedKind)
            op::playSound("tapincorrect.mp3");
        else
            place(stick);  // locks the input: no other stick is taken
    }
    return true;
}

void BraceGame::onKeyReleased(Key key) {
    if (key == Key::Back) buttons_.openBackKeyPopup();
}

void BraceGame::place(Sprite* stick) {
    op::playSound("Tap Button.mp3");
    stick->setVisible(false);
    unschedule("SetAc");
    unschedule("AllTouchSet");
    // A right tap restarts the wish's period: the next change comes 8 s after it.
    newWish();
    schedule("SetAc", [this] { SetAc(0); }, kWishEvery);

    const int n = ++placedCount;
    const int kind = stick->tag();
    const std::size_t i = static_cast<std::size_t>(n - 1);
    flyingStick->setPosition(stick->position());
    flyingStick->setPicture(numbered("S4BGStick%d.png", kind));
    flyingStick->setScale(1);
    flyingStick->runAction(sequence(spawn(jumpTo(kFlight, bracketTargets[i]->position(), kFlightHeight, 1),
                                          scaleTo(kFlight, kLandedScale)),
                                    engine::place(kParked)));
    archBrackets[i]->setPicture(numbered("S4BGPinOnB%d.png", kind));
    archBrackets[i]->runAction(
        sequence(delay(kFlight), call([] { op::playSound("Cream.mp3"); }), show()));
    BSTICKNO[n] = kind;
    if (n == kUpperBrackets) changeArches();
    if (n == kBracketCount) finish();
}

void BraceGame::changeArches() {
    const auto t = static_cast<float>(ToolPosI5);
    upperArch->runAction(sequence(delay(kArchesChangeAfter),
                                  call([this] { ParticlePlay(upperArch->position()); }),
                                  delay(kUpperLeavesAfter),
                                  easeBackIn(moveBy(kUpperLeaves, {0, -kArchRise - t}))));
    lowerArch->runAction(sequence(delay(kLowerComesAfter), call([] { op::playSound("ZoomIn2.mp3"); }),
                                  easeBackOut(moveBy(kLowerRise, {0, kArchRise + t}))));
}

// The twelfth stick: the input stays locked, and the scene closes for operation 4.
void BraceGame::finish() {
    unschedule("SetAc");
    unschedule("AllTouchSet");
    lowerArch->runAction(sequence(delay(kSparkleBeforePop),
                                  call([this] { ParticlePlay(lowerArch->position()); }),
                                  delay(kPopAfterSparkle), call([] { Director::get().popScene(); })));
}

void BraceGame::ParticlePlay(Vec2 point) const { effects_.ParticlePlay(point); }
