// The spray, the ending's timeline and one whole extraction from the build to the next
// button and the way back to the waiting room.
#include "surgery2_fixture.hpp"

namespace s2test {
namespace {

TEST_F(Surgery2Test, SprayEndsTheOperationOnItsOwn) {
    playUntil(Surgery2::kSpraying);
    ASSERT_FALSE(HasFatalFailure());
    take(7);
    // Let go before the breath: back it goes.
    upAt({700, 900});
    EXPECT_FALSE(s->toolInHand[6]);
    ASSERT_TRUE(waitUntilReady(1));
    take(7);
    moveAt(s->badBreath->position());
    EXPECT_TRUE(s->toolTicks[6]->isVisible());
    EXPECT_FALSE(s->toolInHand[6]);
    upAt(s->badBreath->position());  // after the touch, letting go does nothing
    clearRecords();
    advance(0.55);
    EXPECT_TRUE(s->sprayMist->isVisible());
    EXPECT_EQ(timesPlayed("S1spray.mp3"), 1);
    advance(1.5);
    EXPECT_FALSE(s->sprayMist->isVisible());
    EXPECT_EQ(s->badBreath->opacity(), 0);
    EXPECT_EQ(timesPlayed("ParticleSound2.mp3"), 1);
    // Taps on tools do nothing once the breath is gone.
    tapAt(panel(7)->position());
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 0);
    advance(0.5);
    EXPECT_EQ(s->patient->pictureName(), "Char1Normal.png");
    EXPECT_FALSE(s->patientTears->isVisible());
    for (const engine::Sprite* drop : s->tearDrops) {
        EXPECT_FALSE(drop->isVisible());
        EXPECT_EQ(drop->numberOfRunningActions(), 0);
    }
    for (const engine::Sprite* gone : {s->mouthBack, s->mouthFront, s->teeth, s->tongue})
        EXPECT_FALSE(gone->isVisible()) << gone->name();
    for (const engine::Sprite* tooth : s->badTeeth) EXPECT_FALSE(tooth->isVisible());
    advance(1.05);
    EXPECT_EQ(timesPlayed("exit_sfx.mp3"), 1);
    EXPECT_EQ(timesPlayed("Thank You.mp3"), 1);
    EXPECT_EQ(timesPlayed("done.mp3"), 1);
    EXPECT_NE(findNode("Surgery2/completionParticle"), nullptr);
    for (int t = 4; t <= 7; ++t) EXPECT_LT(panel(t)->position().y, -500) << "tool " << t;
    EXPECT_EQ(s->nextButton->position(), Vec2(7000, 820));
    advance(0.5);
    EXPECT_EQ(s->nextButton->position(), Vec2(700, 820));
    EXPECT_EQ(s->nextButton->opacity(), 255);
    EXPECT_TRUE(s->inputLocked);
    EXPECT_EQ(s->phase, Surgery2::kSpraying);
}

TEST_F(Surgery2Test, PlaythroughEndsWithTheNextButtonAndLeavesForTheWaitingRoom) {
    playUntil(Surgery2::kSpraying);
    ASSERT_FALSE(HasFatalFailure());
    playSpray();
    advance(4.1);
    for (const engine::Sprite* tick : s->toolTicks) EXPECT_TRUE(tick->isVisible());
    for (const engine::Sprite* f : s->fragments) EXPECT_FALSE(f->isVisible());
    for (const engine::Sprite* b : s->bloodSpots) EXPECT_EQ(b->opacity(), 0);
    for (const engine::Sprite* c : s->cracks) EXPECT_EQ(c->opacity(), 0);
    for (const engine::Sprite* f : s->fillings) EXPECT_FLOAT_EQ(f->scale(), 1);

    clearRecords();
    tap(s->nextButton->worldBoundingBox().center());
    EXPECT_EQ(LEVEL_NO, 20);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showInterstitial"});
    ASSERT_FALSE(sceneChanges.empty());
    EXPECT_EQ(sceneChanges.back().scene, "LoadingScreen");
    EXPECT_DOUBLE_EQ(sceneChanges.back().fade, 1.0);
    EXPECT_EQ(s->nextButton->opacity(), 254);
    tap(s->nextButton->worldBoundingBox().center());  // answers once
    EXPECT_EQ(hostCount("showInterstitial"), 1);
    advance(1.1);
    EXPECT_EQ(stack(), std::vector<std::string>{"LoadingScreen"});
}

}  // namespace
}  // namespace s2test
