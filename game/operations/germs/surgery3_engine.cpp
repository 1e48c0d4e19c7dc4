// Operation 3: what every phase shares: the touch handlers and hint step as the tool cycle
// runs them, hit tests, the two tool sets, the reward burst.
#include "engine/core/action.hpp"
#include "engine/core/random.hpp"
#include "game/app/globals.hpp"
#include "game/operations/common/completion_effect.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/operations/germs/surgery3.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace {
constexpr int kRewardZ = 10;
constexpr double kHintAfterEntry = 1;

// The seven tools split into two sets, three here and four in kSetB. Both ToolEntryActions and
// leaveSet loop over these lists, so a tool left out of both would neither slide in nor slide out.
constexpr std::array<Surgery3::Tool, 3> kSetA{
    Surgery3::kSuction, Surgery3::kFillingMachine, Surgery3::kMagnifier};
constexpr std::array<Surgery3::Tool, 4> kSetB{
    Surgery3::kCandyRemover, Surgery3::kBrush, Surgery3::kXray, Surgery3::kSpray};
}  // namespace

// ---- touches and the cycle's steps ---------------------------------------------------

bool Surgery3::onTouchBegan(Vec2 world) { return cycle_.touchBegan(world); }
void Surgery3::onTouchMoved(Vec2 world) { cycle_.touchMoved(world); }
void Surgery3::onTouchEnded(Vec2 world) { cycle_.touchEnded(world); }

void Surgery3::onKeyReleased(Key key) {
    if (key == Key::Back) buttons_.openBackKeyPopup();
}

void Surgery3::moveBack(float) { cycle_.giveBack(); }
void Surgery3::show_indication(float) { cycle_.showHint(); }

void Surgery3::moveHint(Vec2 from, Vec2 to) { Gen.SetMoveInstruction(this, from, to, 0); }

void Surgery3::pulseHint(Vec2 at) { Gen.SetScaleInstruction(this, at, 0); }

// ---- shared pieces of the phases ------------------------------------------------------

bool Surgery3::hits(const Node* node, Vec2 p) { return node->boundingBox().contains(p); }

// The two boxes are compared as they stand, with no conversion between parents, so both nodes need
// positions in the same coordinate space.
bool Surgery3::meets(const Node* probe, const Node* target) {
    return probe->boundingBox().intersects(target->boundingBox());
}

// Not a pure test: it moves the shared tipMarker to the tip, and the size of that marker's box
// decides how near counts as touching.
bool Surgery3::tipAt(Vec2 tip, const Node* target) {
    tipMarker->setPosition(tip);
    return meets(tipMarker, target);
}

void Surgery3::takeDragTool(Tool t, Vec2 p) { tool(t).takeUp(p); }

void Surgery3::returnDragTool(Tool t) { tool(t).flyHome(); }

// Stops every sound rather than just the loop, and clears loopSoundOn in the same step so that the
// flag matches what is heard.
void Surgery3::stopLoopSound() {
    op::stopAllSounds();
    loopSoundOn = false;
}

bool Surgery3::oneInThree() const { return engine::random().uniform(1, 3) == 1; }

void Surgery3::show_particle(Vec2 point) { op::playRewardBurst(this, point, kRewardZ); }

// ---- tool sets -------------------------------------------------------------------------

void Surgery3::ToolEntryActions(float) {
    op::playSound("entry_sfx.mp3");
    // killGerm sets this flag with the last germ. Until then the call brings in set A, afterwards
    // set B.
    if (phaseDone[kGermHunt]) {
        for (Tool t : kSetB) tool(t).slideIn();
    } else {
        for (Tool t : kSetA) tool(t).slideIn();
    }
    cycle_.scheduleHint(kHintAfterEntry);
}

// The caller names the set because the flags can't tell: when set A leaves, phaseDone[kGermHunt]
// is already true, and the test used in ToolEntryActions would pick set B.
void Surgery3::leaveSet(bool setB) {
    op::playSound("exit_sfx.mp3");
    if (setB) {
        for (Tool t : kSetB) tool(t).slideOut();
    } else {
        for (Tool t : kSetA) tool(t).slideOut();
    }
}
