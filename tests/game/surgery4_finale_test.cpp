// Operation 4, steps 4 to 6 and the end: the braces game over the scene, the clock while
// the braces work, the pimples, the finale and one whole playthrough.
#include <cmath>
#include <functional>

#include "engine/core/action.hpp"
#include "surgery4_fixture.hpp"

using engine::Vec2;

namespace s4test {
namespace {

class Surgery4FinaleTest : public Surgery4Test {
protected:
    // Plays up to the braces; the braces game is closed as its twelfth stick would close it.
    void returnFromBraces() {
        playUntilBraces();
        bringBraces();
        upAt({0, 0});
        advance(0.5);
        ASSERT_EQ(stack(), (std::vector<std::string>{"Surgery4", "BraceGame"}));
        for (int n = 1; n <= 12; ++n) BSTICKNO[n] = (n % 6) + 1;
        engine::Director::get().popScene();
        ASSERT_EQ(runningName(), "Surgery4");
    }
    void playPop() {
        ASSERT_TRUE(waitUntilReady());
        downAt(panel(5)->position());
        for (engine::Sprite* pimple : s->pimples) moveAt(pimple->position() - kPopperTip);
        upAt({0, 0});
    }
    void treatOne(std::size_t i) {
        ASSERT_TRUE(waitUntilReady());
        downAt(panel(6)->position());
        moveAt(s->pimples[i]->position());
        upAt({0, 0});
    }
};

// Each pick-up clears its hint hands: twelve for the gel and for a box pin, which are taken
// while a hand may stand on every open spot, one for every other tool. Hands put up beside
// the step's own show how many go; each step is then played as usual.
TEST_F(Surgery4FinaleTest, OnlyTheGelAndTheBoxPinsClearTwelveHintHands) {
    constexpr int kShown = 13;
    struct Case {
        const char* step;
        int cleared;
        std::function<void()> take;
        std::function<void()> play;
    };
    const auto fromPanel = [this](int i) { return [this, i] { downAt(panel(i)->position()); }; };
    const Case cases[] = {
        {"water", 1, fromPanel(1), [this] { playWater(); }},
        {"gums", 12, fromPanel(2), [this] { playGums(); }},
        {"pin rows", 1, fromPanel(3), [this] { playPinRows(); }},
        {"pins", 12, [this] { down(boxPinWorld(0)); }, [this] { playPins(); }},
        {"braces", 1, fromPanel(4), [this] {
             bringBraces();
             upAt({0, 0});
             advance(0.5);
             for (int n = 1; n <= 12; ++n) BSTICKNO[n] = (n % 6) + 1;
             engine::Director::get().popScene();  // as the twelfth stick would
         }},
        {"pimples", 1, fromPanel(5), [this] { playPop(); }},
        {"ointment", 1, fromPanel(6), [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        ASSERT_TRUE(waitUntilReady());
        ASSERT_LE(hintCount(), kShown);
        while (hintCount() < kShown) Gen.SetJumpInstruction(s, {100, 100}, 0);
        c.take();
        EXPECT_TRUE(s->inputLocked) << "taken";
        EXPECT_EQ(hintCount(), kShown - c.cleared);
        upAt({700, 900});  // let go early: the same step comes again
        ASSERT_TRUE(waitUntilReady());
        while (hintCount() > 0) Gen.ClearInstruction(s);
        c.play();
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST_F(Surgery4FinaleTest, BracesKitOpensTheBracesGameAndTheSceneWaitsUnderIt) {
    playUntilBraces();
    bringBraces();
    ASSERT_EQ(sceneChanges.size(), 1u);
    EXPECT_EQ(sceneChanges[0].op, engine::SceneOp::Push);
    EXPECT_EQ(sceneChanges[0].scene, "BraceGame");
    EXPECT_DOUBLE_EQ(sceneChanges[0].fade, 0.5);
    EXPECT_EQ(s->phase, 5);
    EXPECT_TRUE(s->toolTicks[3]->isVisible());
    advance(20);
    EXPECT_TRUE(s->inputLocked) << "the hint waits for the return";
    EXPECT_FALSE(s->pinSticks[0]->isVisible());
}

TEST_F(Surgery4FinaleTest, AfterTheBracesTheClockTicksAndTheTeethStraighten) {
    returnFromBraces();
    // The hand's last frame of waiting and the last 0.1 s.
    for (int i = 0; i < 12 && !s->pinSticks[0]->isVisible(); ++i) frames(1);
    for (std::size_t i = 0; i < s->pinSticks.size(); ++i) {
        EXPECT_TRUE(s->pinSticks[i]->isVisible());
        EXPECT_EQ(s->pinSticks[i]->pictureName(), "S4Stick" + std::to_string(((i + 1) % 6) + 1) + ".png");
    }
    const double start = engine::Director::get().time();
    auto tickingAt = [&](engine::AudioEvent::Kind kind) {
        for (const auto& e : audio.events())
            if (e.kind == kind && (kind != engine::AudioEvent::Kind::Sound || e.file == "TickingClock.mp3"))
                return e.time - start;
        return -1.0;
    };
    advance(1.0);
    EXPECT_EQ(tickingAt(engine::AudioEvent::Kind::Sound), -1.0);
    advance(0.3);
    EXPECT_NEAR(tickingAt(engine::AudioEvent::Kind::Sound), 1.2, 0.02);
    EXPECT_EQ(s->clock->position(), Vec2(385, 512));
    advance(5.3);
    EXPECT_NEAR(tickingAt(engine::AudioEvent::Kind::SoundStop), 6.5, 0.02);
    EXPECT_EQ(s->teeth->pictureName(), "S4Teeth1.png");
    advance(0.5);
    EXPECT_EQ(s->teeth->pictureName(), "S4Teeth2.png");
    EXPECT_FALSE(s->gums[0]->isVisible());
    EXPECT_EQ(s->clock->position(), Vec2(-385, 512));
    advance(0.6);
    EXPECT_TRUE(s->inputLocked);
    advance(0.4);
    EXPECT_EQ(s->pins[0]->position(), Vec2(287, 566 - 920));
    EXPECT_EQ(s->pinRows[0]->position(), Vec2(390, 568 - 920));
    EXPECT_FALSE(s->inputLocked) << "step 5 is offered about 8 s after the return";
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->to, s->pimples[0]->position());
}

TEST_F(Surgery4FinaleTest, OneSweepPopsTwoPimplesButTheOintmentTreatsOneAMove) {
    returnFromBraces();
    ASSERT_TRUE(waitUntilReady());
    downAt(panel(5)->position());
    s->pimples[1]->setPosition(s->pimples[0]->position());
    moveAt(s->pimples[0]->position() - kPopperTip);
    EXPECT_EQ(s->pimples[0]->opacity(), 254);
    EXPECT_EQ(s->pimples[1]->opacity(), 254);
    EXPECT_EQ(s->pimples[2]->opacity(), 255);
    for (engine::Sprite* pimple : s->pimples) moveAt(pimple->position() - kPopperTip);
    upAt({0, 0});
    EXPECT_EQ(s->phase, 6);
    advance(0.6);
    EXPECT_EQ(s->pimples[2]->pictureName(), "S4Pimp3.png");
    EXPECT_TRUE(s->pimples[2]->flippedX()) << "the mirrored pimple pops mirrored";

    ASSERT_TRUE(waitUntilReady());
    downAt(panel(6)->position());
    moveAt(s->pimples[0]->position());  // over the two that now lie together
    EXPECT_EQ(s->pimples[0]->opacity(), 250);
    EXPECT_EQ(s->pimples[1]->opacity(), 254);
    upAt({0, 0});
    EXPECT_FALSE(s->toolInHand[5]);
    advance(2);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->to, s->pimples[1]->position());
    advance(1);
    EXPECT_EQ(s->pimples[0]->opacity(), 0);
}

TEST_F(Surgery4FinaleTest, LettingTheOintmentGoKeepsPoppedPimplesForTheNextHint) {
    returnFromBraces();
    playPop();
    treatOne(0);
    treatOne(1);
    ASSERT_TRUE(waitUntilReady());
    downAt(panel(6)->position());
    moveAt({700, 900});
    upAt({700, 900});
    EXPECT_EQ(s->pimples[2]->opacity(), 254);
    advance(0.7);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->to, s->pimples[2]->position());
    // Pimples fading out can never be treated again.
    downAt(panel(6)->position());
    moveAt(s->pimples[0]->position());
    moveAt(s->pimples[1]->position());
    EXPECT_TRUE(s->toolInHand[5]);
    EXPECT_EQ(s->pimples[2]->opacity(), 254);
    upAt({0, 0});
}

TEST_F(Surgery4FinaleTest, TheFinaleComesTwoAndAHalfSecondsAfterTheLastPimple) {
    returnFromBraces();
    playPop();
    for (std::size_t i = 0; i < 4; ++i) treatOne(i);
    EXPECT_TRUE(s->toolTicks[5]->isVisible());
    advance(2.4);
    EXPECT_TRUE(s->teeth->isVisible());
    advance(0.1);
    EXPECT_FALSE(s->teeth->isVisible());
    EXPECT_FALSE(s->patientTears->isVisible());
    EXPECT_EQ(s->patient->pictureName(), "Char1Normal.png");
    advance(1);
    EXPECT_EQ(timesPlayed("Thank You.mp3"), 1);
    EXPECT_NE(s->findByName("completionParticle"), nullptr);
    EXPECT_EQ(s->nextButton->position(), Vec2(7000, 820));
    advance(0.5);
    EXPECT_EQ(s->nextButton->position(), Vec2(700, 820));
    EXPECT_EQ(panel(6)->position().y, -500 - 120);
    advance(5);
    downAt(panel(6)->position() + Vec2(0, 620));
    EXPECT_TRUE(s->inputLocked);
    EXPECT_FALSE(s->toolInHand[5]) << "nothing can be taken after the finale";
    upAt({0, 0});

    tap(w(s->nextButton->position()));
    EXPECT_EQ(LEVEL_NO, 20);
    ASSERT_FALSE(sceneChanges.empty());
    EXPECT_EQ(sceneChanges.back().scene, "LoadingScreen");
    EXPECT_EQ(hostCount("showInterstitial"), 1);
}

TEST_F(Surgery4Test, PlaysThroughTheBracesGameToTheNextButton) {
    playUntilBraces();
    bringBraces();
    upAt({0, 0});
    ASSERT_TRUE(playBraces());
    EXPECT_EQ(runningName(), "Surgery4");
    for (int n = 1; n <= 12; ++n) {
        EXPECT_GE(BSTICKNO[n], 1);
        EXPECT_LE(BSTICKNO[n], 6);
    }
    frames(7);
    EXPECT_EQ(s->pinSticks[11]->pictureName(), "S4Stick" + std::to_string(BSTICKNO[12]) + ".png");
    ASSERT_TRUE(waitUntilReady());
    downAt(panel(5)->position());
    for (engine::Sprite* pimple : s->pimples) moveAt(pimple->position() - kPopperTip);
    upAt({0, 0});
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(waitUntilReady());
        downAt(panel(6)->position());
        moveAt(s->pimples[i]->position());
        upAt({0, 0});
    }
    advance(4.5);
    EXPECT_EQ(s->nextButton->opacity(), 255);
    EXPECT_EQ(s->nextButton->position(), Vec2(700, 820));
}

}  // namespace
}  // namespace s4test
