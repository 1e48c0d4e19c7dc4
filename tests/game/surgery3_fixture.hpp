// Surgery3Test: the germs-and-fillings scene running alone, with helpers that play its
// phases the way a child would: from the hint hand's points where there is a hint, and by
// what is on screen where there is none (popup germs, puzzle pieces).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/action.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/operations/germs/surgery3.hpp"
#include "game/toolkit/generator.hpp"
#include "operation_fixture.hpp"

namespace s3test {

using engine::Vec2;
using S = Surgery3;

// Where each phase's working tip sits from the finger (taps and the machine have none).
inline constexpr std::array<Vec2, S::kPhaseCount> kTip{
    {op::tip::kSuctionTube, op::tip::kFillingMachine, {}, op::tip::kMagnifier, {},
     op::tip::kCandyRemover, {}, {}, op::tip::kPasteTube, {}, op::tip::kBrush, op::tip::kXray, {},
     op::tip::kGermSpray}};

class Surgery3Test : public gametest::OperationTest<Surgery3> {
protected:
    Surgery3Test() : OperationTest(20) {}
    void SetUp() override {
        GameTest::SetUp();
        LEVEL_NO = 3;
        start();
    }

    [[nodiscard]] static Vec2 worldCentreOf(const engine::Node* n) {
        return n->worldBoundingBox().center();
    }

    [[nodiscard]] const op::OperationTool& tool(S::Tool t) const { return s->tools[t]; }
    [[nodiscard]] int currentPhase() const {
        for (int i = 0; i < S::kPhaseCount; ++i)
            if (!s->phaseDone[i]) return i;
        return -1;
    }

    // ---- playing ---------------------------------------------------------------------------
    // Takes the tool at the hint's start and brings its tip to `target` (the hint's end when
    // none is given); no release.
    void takeAndBring(int phase, std::optional<Vec2> target = std::nullopt) {
        HintHand* h = hint();
        ASSERT_NE(h, nullptr) << "no hint in phase " << phase + 1;
        const Vec2 from = h->from, to = target.value_or(h->to);
        downAt(from);
        moveAt(to - kTip[phase]);
    }
    void scrub(int phase, int strokes, const engine::Node* target) {
        strokesAt(centre(target) - kTip[phase], strokes);
    }
    void crank(int turns) { strokesAt(centre(s->pasteMachine), turns); }
    // The live germs where they are now; each tap kills what is under it.
    void huntGerms() {
        for (int round = 0; round < 600 && currentPhase() == S::kGermHunt; ++round) {
            const engine::Sprite* live = nullptr;
            for (const engine::Sprite* g : s->popupGerms)
                if (g->opacity() == 255) live = live ? live : g;
            if (!live) return;
            tap(worldCentreOf(live));
        }
    }
    // Piece i (0-based) from the board to its place, released there.
    void placePiece(std::size_t i) {
        down(worldCentreOf(s->boardPieces[i]));
        const Vec2 to = s->puzzleTargets[i]->position();
        moveAt(to + Vec2{-30, 0});
        moveAt(to);
        upAt(to);
    }

    // Plays the current phase to its end.
    void playPhase() {
        ASSERT_TRUE(waitUntilReady()) << "still locked in phase " << currentPhase() + 1;
        const int phase = currentPhase();
        switch (phase) {
            case S::kCrackDrops:
            case S::kPastePopup:
                ASSERT_NE(hint(), nullptr);
                tapAt(hint()->from);
                break;
            case S::kGermHunt:
                huntGerms();
                break;
            case S::kCandySweep:
                takeAndBring(phase);
                for (const engine::Sprite* candy : s->candies) {
                    if (candy->opacity() != 255) continue;
                    moveAt(candy->position() - kTip[phase]);
                }
                upAt(s->touchPoint);
                break;
            case S::kMachineCrank:
                downAt(centre(s->pasteMachine));
                crank(100);
                upAt(s->touchPoint);
                break;
            case S::kBrushing:
                takeAndBring(phase);
                scrub(phase, S::kBrushStrokes - 1, s->mouthBack);
                upAt(s->touchPoint);
                break;
            case S::kXrayScan:
                takeAndBring(phase, Vec2{270, 567});
                upAt(s->touchPoint);
                break;
            case S::kToothPuzzle:
                for (std::size_t i = 0; i < s->boardPieces.size(); ++i) {
                    ASSERT_TRUE(waitUntilReady()) << "piece " << i + 1;
                    placePiece(i);
                }
                break;
            default:  // one drop of a tool or an item
                takeAndBring(phase);
                upAt(s->touchPoint);
                break;
        }
    }
    // Plays every phase before `phase` and waits until that one is ready.
    void playUntil(int phase) {
        while (currentPhase() >= 0 && currentPhase() < phase) {
            const int before = currentPhase();
            playPhase();
            if (HasFatalFailure()) return;
            if (currentPhase() < 0) return;  // the spray: the end follows
            advance(0.1);
            ASSERT_TRUE(waitUntilReady()) << "after phase " << before + 1;
        }
    }
};

}  // namespace s3test
