// Surgery4Test: the gums-and-braces scene running alone, with helpers that play its steps
// the way a child would: take the enabled tool and bring its working tip onto the spots. The
// braces game in the middle is played by tapping sticks of the wished kind.
#pragma once

#include <string>

#include "engine/core/director.hpp"
#include "engine/core/sprite.hpp"
#include "game/operations/braces/brace_game.hpp"
#include "game/operations/braces/surgery4.hpp"
#include "game/operations/common/tool_layout.hpp"
#include "game/toolkit/generator.hpp"
#include "operation_fixture.hpp"

namespace s4test {

using engine::Vec2;

// Working tips from the finger, in layer points.
inline constexpr Vec2 kGelTip = op::tip::kGel;
inline constexpr Vec2 kPinAbove = op::tip::kPinInHand;
inline constexpr Vec2 kPopperTip = op::tip::kPopper;

class Surgery4Test : public gametest::OperationTest<Surgery4> {
protected:
    Surgery4Test() : OperationTest(20) {}
    void SetUp() override {
        GameTest::SetUp();
        LEVEL_NO = 4;
        start();
    }

    [[nodiscard]] engine::Sprite* panel(int i) const { return s->panelTools[static_cast<std::size_t>(i - 1)]; }
    [[nodiscard]] engine::Sprite* handOf(int i) const { return s->handTools[static_cast<std::size_t>(i - 1)]; }
    [[nodiscard]] Vec2 boxPinWorld(std::size_t j) const {
        return s->pinBox->convertToWorldSpace(s->boxPins[j]->position());
    }

    // ---- steps, played from the panel ------------------------------------------------------
    void playWater() {
        ASSERT_TRUE(waitUntilReady());
        downAt(panel(1)->position());
        moveAt(s->targetZone->position());
        upAt(s->targetZone->position());
    }
    // Treats the first `count` hidden gums with one stroke each; no release.
    void treatGums(int count) {
        downAt(panel(2)->position());
        for (engine::Sprite* gum : s->gums) {
            if (count == 0) break;
            if (gum->isVisible()) continue;
            moveAt(gum->position() - kGelTip);
            --count;
        }
    }
    void playGums() {
        ASSERT_TRUE(waitUntilReady());
        treatGums(Surgery4::kGumCount);
        upAt({0, 0});
    }
    void playPinRows() {
        ASSERT_TRUE(waitUntilReady());
        downAt(panel(3)->position());
        moveAt(s->targetZone->position());
        upAt(s->targetZone->position());
    }
    // Takes the first pin left in the box and drops it on the first spot without one.
    void setOnePin() {
        ASSERT_TRUE(waitUntilReady());
        for (std::size_t j = 0; j < s->boxPins.size(); ++j) {
            if (!s->boxPins[j]->isVisible()) continue;
            down(boxPinWorld(j));
            break;
        }
        ASSERT_TRUE(s->pinInHand);
        for (engine::Sprite* pin : s->pins) {
            if (pin->isVisible()) continue;
            moveAt(pin->position() - kPinAbove);
            break;
        }
        upAt({0, 0});
    }
    void playPins() {
        for (int i = 0; i < Surgery4::kGumCount; ++i) {
            setOnePin();
            if (HasFatalFailure()) return;
        }
    }
    void bringBraces() {
        ASSERT_TRUE(waitUntilReady());
        downAt(panel(4)->position());
        moveAt(s->targetZone->position());
    }
    void playUntilBraces() {
        playWater();
        playGums();
        playPinRows();
        playPins();
    }

    // ---- the braces game ---------------------------------------------------------------------
    [[nodiscard]] static BraceGame* braces() { return screen<BraceGame>("BraceGame"); }
    // Taps a stick of the wished kind once the wish shows (at most `limit` seconds).
    bool placeStick(double limit = 30) {
        BraceGame* g = braces();
        if (!g) return false;
        const int before = g->placedCount;
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (!g->inputLocked) {
                for (auto* belt : {&g->topSticks, &g->bottomSticks})
                    for (engine::Sprite* stick : *belt) {
                        const Vec2 at = stick->worldBoundingBox().center();
                        if (stick->isVisible() && stick->tag() == g->wantedKind && at.x > 80 &&
                            at.x < 690) {
                            tap(at);
                            if (g->placedCount > before) return true;
                        }
                    }
            }
            frames(1);
        }
        return false;
    }
    bool playBraces() {
        for (int n = 0; n < BraceGame::kBracketCount; ++n)
            if (!placeStick()) return false;
        advance(2.5);  // the last flight, the sparkle and the pop
        return braces() == nullptr;
    }
};

}  // namespace s4test
