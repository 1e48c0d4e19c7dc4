// Surgery1Test: the cleaning scene running alone, with helpers that play its phases the way
// a child would, from the hint hand's points: take the tool where the hint starts, bring
// its working tip where the hint ends.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/action.hpp"
#include "engine/core/sprite.hpp"
#include "engine/particles/particle_system.hpp"
#include "game/operations/cleaning/surgery1.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/toolkit/generator.hpp"
#include "operation_fixture.hpp"

namespace s1test {

using engine::Vec2;

// Where each phase's working tip sits from the finger (the machine and the tap have none).
inline constexpr std::array<Vec2, Surgery1::kPhaseCount> kTip{
    {op::tip::kSuctionTube, {}, {}, op::tip::kPasteTube, {}, op::tip::kBrush, op::tip::kDrill,
     op::tip::kTongueCleaner, op::tip::kSpray, op::tip::kScraper}};

class Surgery1Test : public gametest::OperationTest<Surgery1> {
protected:
    Surgery1Test() : OperationTest(15) {}
    void SetUp() override {
        GameTest::SetUp();
        LEVEL_NO = 1;
        start();
    }

    // A looping work sound starts once and plays on; only a file that could not start is
    // tried again on the next stroke.
    void expectLoopStartedOnce(const std::string& file) const {
        const auto found = starts(file);
        ASSERT_FALSE(found.empty()) << file;
        EXPECT_TRUE(found.front().loop) << file;
        if (found.front().id != 0) {
            EXPECT_EQ(found.size(), 1u) << file;
        }
    }

    [[nodiscard]] const op::OperationTool& tool(Surgery1::Tool t) const { return s->tools[t]; }
    [[nodiscard]] int currentPhase() const {
        for (int i = 0; i < Surgery1::kPhaseCount; ++i)
            if (!s->phaseDone[i]) return i;
        return -1;
    }

    // ---- playing by the hint ---------------------------------------------------------------
    // Takes the tool at the hint's start and brings its tip to the hint's end; no release.
    void takeAndBring(int phase) {
        HintHand* h = hint();
        ASSERT_NE(h, nullptr) << "no hint in phase " << phase;
        const Vec2 from = h->from, to = h->to;
        downAt(from);
        moveAt(to - kTip[phase]);
    }
    // Moves with the tip over `target`'s centre, `strokes` times, nudging so each is a move.
    void scrub(int phase, int strokes, const engine::Node* target) {
        strokesAt(centre(target) - kTip[phase], strokes);
    }
    void crank(int turns) { strokesAt(centre(s->machine), turns); }

    // Plays the current phase to its end, as the hints show it.
    void playPhase() {
        ASSERT_TRUE(waitUntilReady()) << "still locked in phase " << currentPhase();
        const int phase = currentPhase();
        switch (phase) {
            case Surgery1::kPasteStart:
                ASSERT_NE(hint(), nullptr);
                tapAt(hint()->from);
                break;
            case Surgery1::kObjects:
                for (int k = 0; k < 3; ++k) {
                    ASSERT_TRUE(waitUntilReady());
                    takeAndBring(phase);
                    upAt(s->touchPoint);
                }
                break;
            case Surgery1::kMachine:
                downAt(centre(s->machine));
                crank(100);
                upAt(s->touchPoint);
                break;
            case Surgery1::kBrushing:
            case Surgery1::kTongue:
                takeAndBring(phase);
                scrub(phase, 255 - 1, s->mouthBack);  // the bringing move was the first stroke
                upAt(s->touchPoint);
                break;
            case Surgery1::kRottenSpots:
            case Surgery1::kGreenSpots: {
                const int spots = phase == Surgery1::kRottenSpots ? 6 : 8;
                for (int k = 0; k < spots; ++k) {
                    ASSERT_TRUE(waitUntilReady()) << "spot " << k + 1;
                    takeAndBring(phase);
                    upAt(s->touchPoint);
                }
                break;
            }
            default:  // water, paste, spray: one drop
                takeAndBring(phase);
                upAt(s->touchPoint);
                break;
        }
    }
    // Plays every phase before `phase` and waits for its hint.
    void playUntil(int phase) {
        while (currentPhase() >= 0 && currentPhase() < phase) {
            const int before = currentPhase();
            playPhase();
            if (HasFatalFailure()) return;
            if (currentPhase() < 0) return;  // the last spot: the completion follows
            advance(0.1);
            // A phase ends when its flag is set (the spot phases only after their last spot).
            ASSERT_TRUE(waitUntilReady()) << "after phase " << before;
        }
    }
};

}  // namespace s1test
