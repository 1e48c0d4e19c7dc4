// Operation 2, what every step shares: the hint step as the tool cycle runs it, how a tool
// is taken and how it flies home when let go early.
#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/common/room_layout.hpp"
#include "game/operations/extraction/surgery2.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;
using op::kParked;

// cycle_ is given this name as its hintStep, so the two must stay the same.
void Surgery2::AllTouchSet(float) { cycle_.showHint(); }

void Surgery2::takeHand(int tool, Vec2 p, Sprite* hideNode) {
    hideNode->setVisible(false);
    handTools[static_cast<std::size_t>(tool)]->setPosition(p);
}

// Both actions start together and last kFlyHome, so the panel picture appears as the hand picture
// is parked. kSteps offers the step again after the same time.
void Surgery2::flyHome(int tool, Vec2 to, Sprite* showAgain) {
    handTools[static_cast<std::size_t>(tool)]->runAction(
        sequence(moveTo(kFlyHome, lowered(to)), place(kParked)));
    showAgain->runAction(sequence(delay(kFlyHome), show()));
}

void Surgery2::silenceRubbing() {
    // Clearing the flag lets the next stroke start the loop again.
    loopSoundOn = false;
    Director::get().audio().stopEffect(loopSoundId);
}

void Surgery2::moveHint(const Node* from, const Node* to) {
    Gen.SetMoveInstruction(this, from->position(), to->position(), 0);
}

bool Surgery2::probeMeets(const Node* item) const { return markers_.meets(item); }

void Surgery2::runOnLayer(double after, std::function<void()> fn) {
    runAction(sequence(delay(after), call(std::move(fn))));
}

// The mouth's position is read when the wait ends, not at the call.
void Surgery2::sparkleAfter(double after) {
    runOnLayer(after, [this] { effects_.ParticlePlay(mouthBack->position()); });
}

// For design points only: a position read from a panel tool already includes T and would be
// lowered twice.
Vec2 Surgery2::lowered(Vec2 p) const { return p - Vec2{0, static_cast<float>(ToolPosI5)}; }
