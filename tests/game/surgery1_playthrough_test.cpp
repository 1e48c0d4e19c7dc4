// One whole cleaning, from the build to the next button, played by the hints.
#include "surgery1_fixture.hpp"

using engine::Vec2;

namespace s1test {
namespace {

TEST_F(Surgery1Test, PlaythroughEndsWithTheNextButtonAndLeavesForTheWaitingRoom) {
    // Before the end the next button is out of sight and a tap there does nothing.
    advance(2.1);
    tapAt({700, 820});
    EXPECT_EQ(hostCount("showInterstitial"), 0);

    playUntil(Surgery1::kPhaseCount);
    ASSERT_FALSE(HasFatalFailure());
    for (bool done : s->phaseDone) EXPECT_TRUE(done);
    EXPECT_EQ(s->brushDirt->opacity(), 0);
    EXPECT_EQ(s->tongueDirt->opacity(), 0);
    for (const engine::Sprite* spot : s->rottenSpots) EXPECT_FLOAT_EQ(spot->scale(), 0);
    advance(2.6);  // the green spot is scraped and the remover goes home
    for (const engine::Sprite* spot : s->greenSpots) EXPECT_FLOAT_EQ(spot->scale(), 0);
    for (const op::OperationTool& t : s->tools) EXPECT_EQ(t.tick->opacity(), 255) << t.P->name();

    // The completion: the tools leave, the patient smiles, thanks, then the next button.
    clearRecords();
    advance(1.1);
    EXPECT_EQ(s->patient->pictureName(), "Char1Normal.png");
    EXPECT_FALSE(s->tears->isVisible());
    EXPECT_FALSE(s->teeth->isVisible());
    EXPECT_FALSE(s->mouthFront->isVisible());
    advance(1.5);
    EXPECT_EQ(timesPlayed("Thank You.mp3"), 1);
    EXPECT_EQ(timesPlayed("done.mp3"), 1);
    EXPECT_NE(findNode("Surgery1/completionParticle"), nullptr);
    advance(0.6);
    EXPECT_EQ(s->nextButton->position(), Vec2(700, 820));
    EXPECT_EQ(s->nextButton->opacity(), 255);

    clearRecords();
    tap(s->nextButton->worldBoundingBox().center());
    EXPECT_EQ(LEVEL_NO, 20);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showInterstitial"});
    ASSERT_FALSE(sceneChanges.empty());
    EXPECT_EQ(sceneChanges.back().scene, "LoadingScreen");
    EXPECT_EQ(sceneChanges.back().op, engine::SceneOp::Replace);
    EXPECT_DOUBLE_EQ(sceneChanges.back().fade, 1.0);
    // A second press does nothing: the button answers once.
    EXPECT_EQ(s->nextButton->opacity(), 254);
    tap(s->nextButton->worldBoundingBox().center());
    EXPECT_EQ(hostCount("showInterstitial"), 1);
    advance(1.1);
    EXPECT_EQ(stack(), std::vector<std::string>{"LoadingScreen"});
}

}  // namespace
}  // namespace s1test
