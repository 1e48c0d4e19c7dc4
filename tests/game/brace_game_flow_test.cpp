// The braces game over a scene beneath it: the arches, the belts, the wish and its locks,
// right and wrong taps, the change of arches, the end, the popup.
#include "engine/core/director.hpp"
#include "game/operations/braces/brace_game.hpp"
#include "game_fixture.hpp"

using engine::Vec2;

namespace {

class BraceGameTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        runScene(std::make_unique<engine::Scene>("Below"));
        engine::Director::get().pushScene(BraceGame::createScene());
        frames(1);
        g = screen<BraceGame>("BraceGame");
        ASSERT_NE(g, nullptr);
    }

    // A stick well inside the screen, of the wished kind or (wanted false) of another.
    engine::Sprite* stickOnScreen(bool wanted) const {
        for (auto* belt : {&g->topSticks, &g->bottomSticks})
            for (engine::Sprite* stick : *belt) {
                const Vec2 at = stick->worldBoundingBox().center();
                if (stick->isVisible() && at.x > 80 && at.x < 690 &&
                    (stick->tag() == g->wantedKind) == wanted)
                    return stick;
            }
        return nullptr;
    }
    // Waits (at most `limit` s) for such a stick and taps it; false when none came.
    bool tapStick(bool wanted, double limit = 30) {
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            if (!g->inputLocked)
                if (engine::Sprite* stick = stickOnScreen(wanted)) {
                    tap(stick->worldBoundingBox().center());
                    return true;
                }
            frames(1);
        }
        return false;
    }
    void placeSticks(int n) {
        for (int i = 0; i < n; ++i) {
            const int before = g->placedCount;
            ASSERT_TRUE(tapStick(true)) << "placement " << before + 1;
            ASSERT_EQ(g->placedCount, before + 1);
        }
    }

    BraceGame* g = nullptr;
};

TEST_F(BraceGameTest, BuildsArchesBeltsAndAWish) {
    EXPECT_EQ(g->upperArch->position(), Vec2(384, -355));
    EXPECT_EQ(findNode("BraceGame/upperArch/archBrackets[6]"), g->archBrackets[5]);
    EXPECT_EQ(findNode("BraceGame/lowerArch/archBrackets[7]"), g->archBrackets[6]);
    EXPECT_EQ(findNode("BraceGame/nextButton"), nullptr);
    for (auto* belt : {&g->topSticks, &g->bottomSticks})
        for (engine::Sprite* stick : *belt)
            EXPECT_EQ(stick->pictureName(), "S4BGStick" + std::to_string(stick->tag()) + ".png");
    advance(1.5);
    EXPECT_EQ(g->upperArch->position(), Vec2(384, 65));
    EXPECT_EQ(timesPlayed("ZoomIn2.mp3"), 1);
    advance(2.1);
    EXPECT_EQ(g->wishPicture->pictureName(), "S4BGHP_" + std::to_string(g->wantedKind) + ".png");
    // Sticks follow each other a second apart on both belts.
    EXPECT_NEAR(g->topSticks[0]->position().x - g->topSticks[1]->position().x, -1020.0 / 5, 0.5);
    EXPECT_NEAR(g->bottomSticks[0]->position().x - g->bottomSticks[1]->position().x, 1020.0 / 5, 0.5);
}

TEST_F(BraceGameTest, SticksAnswerNothingWhileTheWishChanges) {
    advance(3.8);
    ASSERT_TRUE(g->inputLocked);
    for (bool wanted : {true, false})
        if (engine::Sprite* stick = stickOnScreen(wanted)) tap(stick->worldBoundingBox().center());
    EXPECT_EQ(timesPlayed("tapincorrect.mp3"), 0);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 0);
    EXPECT_EQ(g->placedCount, 0);
}

TEST_F(BraceGameTest, AWrongTapOnlySoundsAndTheWishStillChangesAtEightSeconds) {
    advance(4);
    ASSERT_TRUE(tapStick(false, 3.5));
    EXPECT_EQ(timesPlayed("tapincorrect.mp3"), 1);
    EXPECT_FALSE(g->inputLocked);
    const double now = engine::Director::get().time();
    advance(8 - now - 1.0 / 60);
    EXPECT_FALSE(g->inputLocked);
    frames(1);
    EXPECT_TRUE(g->inputLocked) << "the 8 s change";
    advance(4);
    EXPECT_FALSE(g->inputLocked);
}

TEST_F(BraceGameTest, ARightTapFliesToTheBracketAndRestartsTheWishPeriod) {
    placeSticks(1);
    const double tapped = engine::Director::get().time();
    EXPECT_TRUE(g->inputLocked);
    EXPECT_EQ(BSTICKNO[1], g->archBrackets[0]->pictureName()[10] - '0');
    EXPECT_FALSE(g->archBrackets[0]->isVisible());
    advance(1);
    EXPECT_TRUE(g->archBrackets[0]->isVisible());
    EXPECT_EQ(timesPlayed("Cream.mp3"), 1);
    EXPECT_EQ(g->flyingStick->position(), Vec2(100000, 100000));
    advance(3);
    EXPECT_FALSE(g->inputLocked);
    // No change at the old 8 s mark when it falls short of 8 s after the tap.
    const double sinceTap = engine::Director::get().time() - tapped;
    advance(8 - sinceTap - 2.0 / 60);
    EXPECT_FALSE(g->inputLocked);
    advance(3.0 / 60);
    EXPECT_TRUE(g->inputLocked);
}

TEST_F(BraceGameTest, AfterSixTheLowerArchComesUpAndTakesTheNextSticks) {
    placeSticks(6);
    advance(2.5);
    EXPECT_EQ(g->upperArch->position(), Vec2(384, -355));
    EXPECT_EQ(g->lowerArch->position(), Vec2(384, 65));
    placeSticks(1);
    advance(0.5);
    const Vec2 target = g->bracketTargets[6]->position();
    advance(0.5 - 2.0 / 60);  // the tap's own frames count too
    EXPECT_LE(g->flyingStick->position().distance(target), 40);  // one frame of the fall
}

TEST_F(BraceGameTest, TheTwelfthStickLocksForGoodAndThenTheSceneCloses) {
    placeSticks(12);
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(BSTICKNO[n], g->archBrackets[static_cast<std::size_t>(n - 1)]->pictureName()[10] - '0');
    advance(2 - 2.0 / 60);
    EXPECT_EQ(runningName(), "BraceGame");
    advance(3.0 / 60);
    EXPECT_EQ(stack(), std::vector<std::string>{"Below"});
    EXPECT_EQ(sceneChanges.back().op, engine::SceneOp::Pop);
}

TEST_F(BraceGameTest, TheTwelfthStickCancelsTheWishTimers) {
    placeSticks(11);
    ASSERT_TRUE(tapStick(true));
    frames(1);
    EXPECT_TRUE(g->inputLocked);
    EXPECT_FALSE(g->isScheduled("SetAc"));
    EXPECT_FALSE(g->isScheduled("AllTouchSet"));
}

TEST_F(BraceGameTest, BackKeyAndLevelButtonPushThePopupAndNoResumes) {
    const auto stopAllsSoFar = [this] {
        int n = 0;
        for (const auto& e : audio.events()) n += e.kind == engine::AudioEvent::Kind::SoundStopAll;
        return n;
    };
    for (bool backKey : {true, false}) {
        is_keyback_clicked = false;
        advance(1);
        const Vec2 stickAt = g->topSticks[0]->position();
        if (backKey)
            keyBack();
        else
            tap(g->convertToWorldSpace(g->levelButton->position()));
        ASSERT_EQ(runningName(), "Ad_Popup");
        EXPECT_EQ(is_keyback_clicked, backKey);
        EXPECT_EQ(stopAllsSoFar(), backKey ? 1 : 2) << "both ways silence the scene";
        advance(3);
        EXPECT_LE(g->topSticks[0]->position().distance(stickAt), 10) << "the belts wait";
        tapNode("Ad_Popup/noButton");
        EXPECT_EQ(runningName(), "BraceGame");
    }
    EXPECT_EQ(hostCount("hideBanner"), 2);
}

}  // namespace
