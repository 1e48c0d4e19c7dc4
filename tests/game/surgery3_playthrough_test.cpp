// One whole germs-and-fillings operation, from the build to the next button.
#include "surgery3_fixture.hpp"

using engine::Vec2;

namespace s3test {
namespace {

TEST_F(Surgery3Test, PlaythroughEndsWithTheNextButtonAndLeavesForTheWaitingRoom) {
    advance(2.1);
    tapAt({700, 700 + 120});  // where the next button will be: nothing there yet
    EXPECT_EQ(hostCount("showInterstitial"), 0);

    playUntil(S::kPhaseCount);
    ASSERT_FALSE(HasFatalFailure());
    for (bool done : s->phaseDone) EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(s->mouthWater->scale(), 0);
    for (const engine::Sprite* cavity : s->cavities) EXPECT_FALSE(cavity->isVisible());
    for (const engine::Sprite* germ : s->mouthGerms) EXPECT_FALSE(germ->isVisible());
    for (const engine::Sprite* candy : s->candies) EXPECT_NE(candy->opacity(), 255);
    for (const engine::Sprite* dirt : s->teethDirt) EXPECT_EQ(dirt->opacity(), 0);
    for (const engine::Sprite* fill : s->puzzleFills) EXPECT_TRUE(fill->isVisible());
    EXPECT_FALSE(s->toothCrack->isVisible());
    EXPECT_EQ(s->xrayPicture->pictureName(), "Char1XRay2.png");
    EXPECT_EQ(s->stepCount, 7);

    // About ten seconds from the spray reaching the mouth to the next button.
    clearRecords();
    advance(6.1);
    for (const op::OperationTool& t : s->tools) EXPECT_EQ(t.tick->opacity(), 255) << t.P->name();
    EXPECT_EQ(s->allergySpots[0]->opacity(), 0);
    EXPECT_EQ(s->allergySpots[1]->opacity(), 0);
    advance(2.0);
    EXPECT_EQ(s->patient->pictureName(), "Char1Normal.png");
    EXPECT_FALSE(s->patientTears->isVisible());
    EXPECT_FALSE(s->tongueUp->isVisible());
    EXPECT_FALSE(s->mouthFront->isVisible());
    advance(1.5);
    EXPECT_EQ(timesPlayed("Thank You.mp3"), 1);
    EXPECT_EQ(timesPlayed("done.mp3"), 1);
    EXPECT_NE(findNode("Surgery3/completionParticle"), nullptr);
    EXPECT_NE(s->nextButton->position(), Vec2(700, 820));
    advance(0.5);
    EXPECT_EQ(s->nextButton->position(), Vec2(700, 820));
    EXPECT_TRUE(s->inputLocked);  // after the spray only the buttons answer

    clearRecords();
    tap(s->nextButton->worldBoundingBox().center());
    EXPECT_EQ(LEVEL_NO, 20);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showInterstitial"});
    ASSERT_FALSE(sceneChanges.empty());
    EXPECT_EQ(sceneChanges.back().scene, "LoadingScreen");
    EXPECT_DOUBLE_EQ(sceneChanges.back().fade, 1.0);
    tap(s->nextButton->worldBoundingBox().center());
    EXPECT_EQ(hostCount("showInterstitial"), 1);
    advance(1.1);
    EXPECT_EQ(stack(), std::vector<std::string>{"LoadingScreen"});
}

}  // namespace
}  // namespace s3test
