// Surgery2Test: the extraction scene running alone, with helpers that play its steps the way
// a child would: take the tool on the panel, bring its working tip onto the item.
#pragma once

#include <functional>

#include <string>
#include <vector>

#include "engine/core/sprite.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/operations/extraction/surgery2.hpp"
#include "game/toolkit/generator.hpp"
#include "operation_fixture.hpp"

namespace s2test {

using engine::Vec2;

// Where each tool's working point sits from the finger (the suction tube and the spray
// work with their whole picture).
inline constexpr Vec2 kTweezersTip = op::tip::kTweezers;
inline constexpr Vec2 kPliersTip = op::tip::kPliers;
inline constexpr Vec2 kSwabTip = op::tip::kSwab;
inline constexpr Vec2 kPlacerTip = op::tip::kPlacer;
inline constexpr Vec2 kFillerTip = op::tip::kFiller;

class Surgery2Test : public gametest::OperationTest<Surgery2> {
protected:
    Surgery2Test() : OperationTest(10) {}
    void SetUp() override {
        GameTest::SetUp();
        LEVEL_NO = 2;
        start();
    }

    [[nodiscard]] engine::Sprite* panel(int tool) const { return s->panelTools[tool - 1]; }
    [[nodiscard]] engine::Sprite* hand(int tool) const { return s->handTools[tool - 1]; }
    void take(int tool) { downAt(panel(tool)->position()); }

    [[nodiscard]] bool stopped(unsigned id) const {
        for (const auto& e : audio.events())
            if (e.kind == engine::AudioEvent::Kind::SoundStop && e.id == id) return true;
        return false;
    }

    // ---- the steps, played by a child who knows where each tool works ----------------------
    void playWater() {
        ASSERT_TRUE(waitUntilReady());
        take(1);
        moveAt(s->targetZone->position());
        upAt(s->targetZone->position());
    }
    void playFragments() {
        ASSERT_TRUE(waitUntilReady());
        take(2);
        for (const engine::Sprite* fragment : s->fragments) {
            moveAt(fragment->position() - kTweezersTip);
            moveAt(s->targetZone->position() - kTweezersTip);
        }
        upAt(s->targetZone->position() - kTweezersTip);
    }
    void pull(int tooth) {
        ASSERT_TRUE(waitUntilReady());
        take(3);
        const Vec2 at = s->badTeeth[tooth - 1]->position() - kPliersTip;
        moveAt(at);
        upAt(at);
    }
    void playPulling() {
        for (int i = 1; i <= 4; ++i) pull(i);
    }
    void playJar() {
        ASSERT_TRUE(waitUntilReady());
        tapAt(panel(4)->position());
    }
    // `moves` strokes over the spot, each a real move.
    void rub(int spot, int moves) {
        strokesAt(s->bloodSpots[spot - 1]->position() - kSwabTip, moves);
    }
    void playWiping() {
        ASSERT_TRUE(waitUntilReady());
        take(4);
        for (int i = 1; i <= 4; ++i) rub(i, 51);
        upAt({700, 900});
    }
    void place(int gap) {
        ASSERT_TRUE(waitUntilReady());
        take(5);
        const Vec2 at = s->badTeeth[gap - 1]->position() - kPlacerTip;
        moveAt(at);
        upAt(at);
    }
    void tapDesign(int design) {
        tap(s->toothChoices[design - 1]->worldBoundingBox().center());
    }
    void setTooth(int gap, int design) {
        place(gap);
        ASSERT_TRUE(waitUntilReady());
        tapDesign(design);
    }
    void playTeeth() {
        for (int gap = 1; gap <= 4; ++gap) {
            setTooth(gap, 1);
            if (HasFatalFailure()) return;
        }
    }
    void fill(int crack) {
        ASSERT_TRUE(waitUntilReady());
        take(6);
        const Vec2 at = s->cracks[crack - 1]->position() - kFillerTip;
        moveAt(at);
        upAt(at);
    }
    void playFilling() {
        for (int i = 1; i <= 4; ++i) fill(i);
    }
    void playSpray() {
        ASSERT_TRUE(waitUntilReady());
        take(7);
        moveAt(s->badBreath->position());
        upAt(s->badBreath->position());
    }
    // Plays every step before `step` and waits for its hint step.
    void playUntil(int step) {
        const std::function<void()> plays[] = {
            [this] { playWater(); },   [this] { playFragments(); }, [this] { playPulling(); },
            [this] { playJar(); },     [this] { playWiping(); },    [this] { playTeeth(); },
            [this] { playTeeth(); },   [this] { playFilling(); }};
        for (int k = 0; k < step && k < 8; ++k) {
            if (k == Surgery2::kChoosing) continue;  // played with the placer
            plays[k]();
            if (HasFatalFailure()) return;
        }
        ASSERT_TRUE(waitUntilReady());
        ASSERT_EQ(s->phase, step);
    }
};

}  // namespace s2test
