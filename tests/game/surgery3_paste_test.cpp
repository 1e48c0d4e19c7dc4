// Phases 6 to 11: the sweets, the toothpaste popup, the three objects, the paste cup, the
// crank and brushing.
#include "engine/particles/particle_system.hpp"
#include "surgery3_fixture.hpp"

using engine::Vec2;

namespace s3test {
namespace {

TEST_F(Surgery3Test, OneMoveKnocksOutOneSweetAndThirteenFinishTheSweep) {
    playUntil(S::kCandySweep);
    ASSERT_TRUE(waitUntilReady());
    s->candies[1]->setPosition(s->candies[0]->position());  // two under the tip
    takeAndBring(S::kCandySweep);
    EXPECT_EQ(s->stepCount, 2);
    EXPECT_EQ(s->candies[0]->opacity(), 250);
    EXPECT_EQ(s->candies[1]->opacity(), 255);
    EXPECT_EQ(s->candies[0]->localZOrder(), 1);
    moveAt(s->touchPoint + Vec2{1, 0});
    EXPECT_EQ(s->stepCount, 3);
    for (const engine::Sprite* candy : s->candies)
        if (candy->opacity() == 255) moveAt(candy->position() - kTip[S::kCandySweep]);
    EXPECT_TRUE(s->phaseDone[S::kCandySweep]);
    EXPECT_EQ(s->stepCount, 1);
    EXPECT_EQ(timesPlayed("ballsound.mp3"), 13);
    upAt(s->touchPoint);
    advance(1.05);
    for (const engine::Sprite* candy : s->candies) EXPECT_FALSE(candy->isVisible());
    EXPECT_EQ(tool(S::kCandyRemover).tick->opacity(), 255);
    ASSERT_TRUE(waitUntilReady(1.1));
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->kind, HintKind::Scale);
    EXPECT_EQ(hint()->from, tool(S::kBrush).home);
}

TEST_F(Surgery3Test, OnlyTheHintedPanelRespondsAndAReleasedOneStaysOnTop) {
    playUntil(S::kObjectDrop);
    ASSERT_TRUE(waitUntilReady());
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k + 1);
        const int wanted = s->hintObjectIds[k];
        for (int n = 1; n <= 6; ++n) {
            if (n == wanted) continue;
            engine::Sprite* other = s->objectPanels[static_cast<std::size_t>(n - 1)];
            const Vec2 at = other->position();
            downAt(at);
            moveAt(s->roamingMarker->position());
            upAt(s->roamingMarker->position());
            EXPECT_EQ(other->position(), at);
            EXPECT_FALSE(s->toolInHand[S::kObjectDrop]);
        }
        engine::Sprite* panel = s->objectPanels[static_cast<std::size_t>(wanted - 1)];
        const Vec2 home = panel->position();
        downAt(home);
        moveAt({100, 800});
        upAt({100, 800});
        advance(0.55);
        EXPECT_EQ(panel->position(), home);
        EXPECT_EQ(panel->localZOrder(), 11);
        ASSERT_TRUE(waitUntilReady());
        EXPECT_EQ(hint()->from, home);
        takeAndBring(S::kObjectDrop);
        upAt(s->touchPoint);
        advance(0.6);
        EXPECT_FALSE(panel->isVisible());
        EXPECT_TRUE(s->machineObjects[k]->isVisible());
        ASSERT_TRUE(waitUntilReady());
    }
    EXPECT_EQ(s->roamingMarker->position(), Vec2(416, 192));
    EXPECT_EQ(s->stepCount, 1);
    EXPECT_EQ(currentPhase(), S::kPasteCup);
}

// Cranking in several touches: the count survives, the paste grows at 40 and 70, the
// machine is done at 100; moving off the machine stops the handle at once.
TEST_F(Surgery3Test, CrankingCountsAcrossTouchesAndStopsOffTheMachine) {
    playUntil(S::kMachineCrank);
    ASSERT_TRUE(waitUntilReady());
    downAt(s->pasteMachine->boundingBox().center());
    crank(39);
    EXPECT_EQ(s->pasteFill->pictureName(), "S1PasteAni1.png");
    crank(1);
    EXPECT_EQ(s->pasteFill->pictureName(), "S1PasteAni2.png");
    EXPECT_GT(s->machineHandle->numberOfRunningActions(), 0);
    moveAt({100, 900});
    EXPECT_EQ(s->machineHandle->numberOfRunningActions(), 0);
    EXPECT_FALSE(s->loopSoundOn);
    EXPECT_EQ(s->rubCount, 40);
    upAt({100, 900});
    ASSERT_TRUE(waitUntilReady(0.2));
    EXPECT_EQ(hint(), nullptr);  // no hint once cranking has begun
    downAt(s->pasteMachine->boundingBox().center());
    crank(30);
    EXPECT_EQ(s->pasteFill->pictureName(), "S1PasteAni3.png");
    crank(30);
    EXPECT_TRUE(s->phaseDone[S::kMachineCrank]);
    EXPECT_EQ(s->rubCount, 0);
    for (const engine::Sprite* object : s->machineObjects) EXPECT_FLOAT_EQ(object->scale(), 0);
    EXPECT_EQ(tool(S::kBrush).P->pictureName(), "S1BrushP1.png");
    upAt(s->touchPoint);
    ASSERT_TRUE(waitUntilReady());
    EXPECT_EQ(hint()->from, tool(S::kBrush).home);
}

TEST_F(Surgery3Test, BrushingCountsOnlyOverTheMouthAndResumesAfterARelease) {
    playUntil(S::kBrushing);
    ASSERT_TRUE(waitUntilReady());
    downAt(hint()->from);
    moveAt({700, 900});
    EXPECT_FALSE(s->brushFoam->isVisible());
    EXPECT_EQ(s->rubCount, 0);
    scrub(S::kBrushing, 100, s->mouthBack);
    EXPECT_TRUE(s->brushFoam->isVisible());
    EXPECT_EQ(s->teethDirt[0]->opacity(), 155);
    upAt(s->touchPoint);
    ASSERT_TRUE(waitUntilReady());
    EXPECT_FALSE(s->brushFoam->isVisible());
    EXPECT_EQ(s->rubCount, 100);
    downAt(hint()->from);
    scrub(S::kBrushing, 155, s->mouthBack);
    EXPECT_TRUE(s->phaseDone[S::kBrushing]);
    for (const engine::Sprite* dirt : s->teethDirt) EXPECT_EQ(dirt->opacity(), 0);
    upAt(s->touchPoint);
    advance(0.55);
    EXPECT_EQ(tool(S::kBrush).P->pictureName(), "S1BrushP.png");
    EXPECT_EQ(tool(S::kBrush).tick->opacity(), 255);
}

}  // namespace
}  // namespace s3test
