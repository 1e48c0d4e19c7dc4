// Operation 3, phases 12 to 14 and the end: the x-ray window finds the cracked tooth, the
// six-piece tooth puzzle heals it, the spray takes the allergy spots away; then the tools
// leave, the patient smiles, thanks, and the next button comes in.
#include <string>

#include "engine/core/action.hpp"
#include "engine/core/clipping_node.hpp"
#include "engine/core/draw_node.hpp"
#include "engine/core/random.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/checked.hpp"
#include "game/operations/common/completion_effect.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/operations/germs/surgery3.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::kParked;

namespace {
const Vec2 kXrayTip{0, -70};
const Vec2 kUnderFinger{90, 140};    // the window's lower-left corner, from the finger
const Vec2 kCrackedToothAt{270, 567};
const Vec2 kWindowRestsAt{180, 497};  // on screen, under the device's resting place
const Vec2 kXrayRestsAt{270, 637};
constexpr double kGlide = 0.5, kHome = 0.5;
constexpr double kPopupStep = 0.5, kScatterAfter = 0.5, kHintAfterScatter = 0.5;
constexpr double kPieceGrows = 0.3;
constexpr float kPieceScale = 0.8f;
const std::array<Vec2, Surgery3::kPieceCount> kScatterAt{
    {{193, 393}, {177, 165}, {381, 374}, {384, 161}, {561, 373}, {583, 178}}};
constexpr int kPieceTaken = 250;
constexpr double kPieceSnaps = 0.2, kPlacementAfter = 1;
constexpr const char* kHealedXray = "XRay2";  // "Char%iXRay2.png"
constexpr double kParticleAfterPuzzle = 1, kXrayAwayAfter = 2, kHintAfterXray = 0.5;

const Vec2 kSprayTip{-20, 90};
const Vec2 kFirstSprayAt{440, 415}, kSecondSprayAt{380, 415};
constexpr double kMistShown = 1.5, kSpotFade = 2, kFirstPuffWait = 2, kSecondPuffWait = 2.5;
constexpr double kSetLeavesAfter = 1, kHealAfter = 1, kFinaleAfter = 0.5;
constexpr double kThanksAfter = 1, kNextAfter = 1.5;

// The stencil is no child of the tree, so its glide runs on the clip node.
class WindowGlide : public IntervalAction {
public:
    WindowGlide(double d, DrawNode* window, Vec2 to) : IntervalAction(d), window_(window), to_(to) {}
    void start(Node* target) override {
        IntervalAction::start(target);
        from_ = window_->position();
    }
    void update(float t) override { window_->setPosition(from_ + (to_ - from_) * t); }

private:
    DrawNode* window_;
    Vec2 from_, to_;
};
}  // namespace

// ---- phase 12: the x-ray window ------------------------------------------------------------

void Surgery3::startXray(Vec2 p) {
    takeDragTool(kXray, p);
    xrayFrame->setPosition(p);
    xrayFrame->setVisible(true);
    roamingMarker->setPosition(kCrackedToothAt);
}

void Surgery3::dragXray(Vec2 p) {
    op::OperationTool& xray = tool(kXray);
    xray.follow(p);
    tipMarker->setPosition(p + kXrayTip);
    xrayWindow->setPosition(xrayClip->convertToNodeSpace(convertToWorldSpace(p)) - kUnderFinger);
    xrayFrame->setPosition(p);
    if (!meets(tipMarker, roamingMarker)) return;
    phaseDone[kXrayScan] = true;
    op::playSound("x_ray.mp3");
    const Vec2 rest = xrayClip->convertToNodeSpace(convertToNodeSpace(kWindowRestsAt));
    xrayClip->runAction(std::make_unique<WindowGlide>(kGlide, xrayWindow, rest));
    xrayFrame->runAction(moveTo(kGlide, kXrayRestsAt));
    xray.U->runAction(sequence(moveTo(kGlide, kXrayRestsAt), call([this] { openPuzzle(); })));
}

// The lock stays set from the x-ray's pick-up to the first puzzle hint.
void Surgery3::openPuzzle() {
    dimmer->runAction(fadeIn(kPopupStep));
    puzzleBoard->runAction(sequence(
        spawn(call([] { op::playSound("ZoomIn2.mp3"); }), easeBackOut(scaleTo(kPopupStep, 1.0f))),
        delay(kScatterAfter), call([this] { scatterPieces(); })));
}

// The pieces get the six scatter points in a random order.
void Surgery3::scatterPieces() {
    cycle_.scheduleHint(kHintAfterScatter);
    std::array<bool, kPieceCount> used{};
    for (Sprite* piece : boardPieces) {
        int j = 0;
        do {
            j = engine::random().uniform(1, kPieceCount);
        } while (used[static_cast<std::size_t>(j - 1)]);
        used[static_cast<std::size_t>(j - 1)] = true;
        const Vec2 onBoard = puzzleBoard->convertToNodeSpace(kScatterAt[static_cast<std::size_t>(j - 1)]);
        piece->setPosition(convertToWorldSpace(onBoard));
        piece->runAction(scaleTo(kPieceGrows, kPieceScale));
    }
}

void Surgery3::returnXray() {
    xrayWindow->setPosition(kParked);
    const op::OperationTool& xray = tool(kXray);
    xrayFrame->runAction(sequence(moveTo(kHome, xray.home), hide()));
    returnDragTool(kXray);
}

void Surgery3::hintXray() { moveHint(tool(kXray).home, mouthMarker->position()); }

// ---- phase 13: the tooth puzzle --------------------------------------------------------

Vec2 Surgery3::boardPieceOnLayer(std::size_t i) const {
    return convertToNodeSpace(puzzleBoard->convertToWorldSpace(boardPieces[i]->position()));
}

// A placed piece stays hidden on the board and cannot be taken again.
void Surgery3::startPiece(Vec2 p) {
    const Vec2 onBoard = puzzleBoard->convertToNodeSpace(convertToWorldSpace(p));
    for (std::size_t i = 0; i < boardPieces.size(); ++i) {
        Sprite* piece = boardPieces[i];
        if (!piece->isVisible() || !hits(piece, onBoard)) continue;
        toolInHand[kToothPuzzle] = true;
        inputLocked = true;
        if (stepCount == 1) Gen.ClearInstruction(this);
        op::playSound("Tap Button.mp3");
        selectedPiece = static_cast<int>(i) + 1;
        piece->setVisible(false);
        piece->setOpacity(kPieceTaken);
        dragPieces[i]->setPosition(p);
        dragPieces[i]->setVisible(true);
        roamingMarker->setPosition(p);  // a tap without a move must not count as a drop
        return;
    }
}

void Surgery3::dragPiece(Vec2 p) {
    if (Sprite* piece = op::at(dragPieces, selectedPiece - 1)) piece->setPosition(p);
    roamingMarker->setPosition(p);
}

// Pieces drop on release, not on the way.
void Surgery3::dropTest() {
    if (phaseDone[kToothPuzzle] || !toolInHand[kToothPuzzle] || selectedPiece < 1) return;
    const auto i = static_cast<std::size_t>(selectedPiece - 1);
    Sprite* target = puzzleTargets[i];
    if (!meets(roamingMarker, target)) return;
    phaseDone[kToothPuzzle] = true;
    op::playSound("Join_bone_Sound.mp3");
    dragPieces[i]->runAction(sequence(
        moveTo(kPieceSnaps, target->position()), hide(), call([this, i, target] {
            if (oneInThree()) show_particle(target->position());
            puzzleFills[i]->setVisible(true);
        }),
        delay(kPlacementAfter), call([this] { placementStep(); })));
}

void Surgery3::placementStep() {
    ++stepCount;
    if (stepCount == kPieceCount + 1) {
        puzzleComplete();
        return;
    }
    phaseDone[kToothPuzzle] = false;
    toolInHand[kToothPuzzle] = false;
    cycle_.scheduleHint(0);
}

// stepCount stays at 7: nothing counts after the puzzle.
void Surgery3::puzzleComplete() {
    toothCrack->setVisible(false);
    xrayPicture->setPicture("Char" + std::to_string(CharNo) + kHealedXray + ".png");
    dimmer->runAction(fadeOut(kPopupStep));
    puzzleBoard->runAction(spawn(call([] { op::playSound("ZoomOut1.mp3"); }),
                                 easeBackIn(scaleTo(kPopupStep, 0.0f))));
    scheduleOnce("puzzleParticle", [this] { show_particle(toothCrack->position()); },
                 kParticleAfterPuzzle);
    scheduleOnce("putXrayAway", [this] { putXrayAway(); }, kXrayAwayAfter);
}

void Surgery3::putXrayAway() {
    xrayWindow->setPosition(kParked);
    op::OperationTool& xray = tool(kXray);
    xrayFrame->runAction(sequence(moveTo(kHome, xray.home), hide()));
    xray.flyHome();
    xray.tick->runAction(sequence(delay(kHome), call([&xray] { xray.tickOff(); })));
    cycle_.scheduleHint(kHintAfterXray);
}

void Surgery3::returnPiece() {
    if (op::at(dragPieces, selectedPiece - 1) == nullptr) return;
    const auto i = static_cast<std::size_t>(selectedPiece - 1);
    dragPieces[i]->runAction(sequence(moveTo(kHome, boardPieceOnLayer(i)), hide()));
    boardPieces[i]->runAction(sequence(delay(kHome), show()));
}

// Only the first placement is shown; the picture shows where the others go.
void Surgery3::hintPiece() {
    if (stepCount == 1) moveHint(boardPieceOnLayer(0), puzzleTargets[0]->position());
}

// ---- phase 14: the spray, and the end --------------------------------------------------

void Surgery3::startSpray(Vec2 p) { takeDragTool(kSpray, p); }

void Surgery3::dragSpray(Vec2 p) {
    tool(kSpray).follow(p);
    roamingMarker->setPosition(p + kSprayTip);
    if (!meets(roamingMarker, mouthMarker)) return;
    phaseDone[kSpraying] = true;
    sprayMouth();
}

void Surgery3::sprayMouth() {
    op::OperationTool& spray = tool(kSpray);
    auto puff = [this] {
        op::playSound("S1spray.mp3");
        sprayMist->runAction(sequence(show(), delay(kMistShown), hide()));
    };
    spray.U->runAction(sequence(
        moveTo(kGlide, kFirstSprayAt), call([this, puff] {
            puff();
            allergySpots[0]->runAction(fadeOut(kSpotFade));
        }),
        delay(kFirstPuffWait), moveTo(kGlide, kSecondSprayAt), call([this, puff, &spray] {
            puff();
            allergySpots[1]->runAction(fadeOut(kSpotFade));
            spray.U->setScaleX(-1);  // the other side of the mouth
        }),
        delay(kSecondPuffWait), moveTo(kHome, spray.home), hide(), call([this, &spray] {
            spray.P->setVisible(true);
            spray.tickOff();
            show_particle(mouthBack->position());
        }),
        delay(kSetLeavesAfter), call([this] { leaveSet(true); }),
        delay(kHealAfter), call([this] { healPatient(); }),
        delay(kFinaleAfter), call([this] { runFinale(); })));
}

void Surgery3::returnSpray() { returnDragTool(kSpray); }

void Surgery3::hintSpray() { moveHint(tool(kSpray).home, mouthMarker->position()); }

// The blink goes on; tears and the open mouth go.
void Surgery3::healPatient() {
    patient_.stopCrying();
    teeth->setVisible(false);
    tongueUp->setVisible(false);
    mouthBack->setVisible(false);
    mouthFront->setVisible(false);
    patient_.smile(CharNo);
}

void Surgery3::runFinale() {
    scheduleOnce("thanks", [this] { op::playCompletionEffect(this); }, kThanksAfter);
    nextButton->runAction(sequence(delay(kNextAfter), call([this] { buttons_.showNext(); })));
}
