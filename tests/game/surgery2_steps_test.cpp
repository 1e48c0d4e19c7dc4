// The extraction's steps: water, fragments, pulling, the jar, wiping, new teeth, cracks and
// the spray, each with the counts and rules a child meets.
#include "engine/core/director.hpp"
#include "surgery2_fixture.hpp"

namespace s2test {
namespace {

TEST_F(Surgery2Test, WaterClearsAndTheTrayComesToTheMouth) {
    playWater();
    EXPECT_EQ(s->phase, Surgery2::kFragments);
    EXPECT_TRUE(s->toolTicks[0]->isVisible());
    EXPECT_EQ(panel(1)->opacity(), Surgery2::kDisabled);
    advance(0.5);
    EXPECT_EQ(timesPlayed("S1Watering.mp3"), 1);
    advance(2.6);
    EXPECT_FLOAT_EQ(s->water->scale(), 0);
    EXPECT_EQ(timesPlayed("ParticleSound2.mp3"), 1);
    advance(0.5);
    EXPECT_EQ(s->fragmentTray->position(), Vec2(120, 305));
    ASSERT_TRUE(waitUntilReady(0.5));
    // The drop zone now marks the tray; the hint goes by the first fragment.
    EXPECT_EQ(s->targetZone->position(), Vec2(145, 325));
    EXPECT_FLOAT_EQ(s->targetZone->scale(), 1);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->kind, HintKind::DoubleMove);
    EXPECT_EQ(hint()->via, s->fragments[0]->position());
}

TEST_F(Surgery2Test, TweezersCarryOneFragmentAtATimeAndFillTheTrayInOrder) {
    playUntil(Surgery2::kFragments);
    ASSERT_FALSE(HasFatalFailure());
    take(2);
    // Fragments 3 and 4 are 45 apart: the probe over both takes only the first.
    moveAt(s->fragments[2]->position() - kTweezersTip);
    EXPECT_FALSE(s->fragments[2]->isVisible());
    moveAt(s->fragments[3]->position() - kTweezersTip);
    EXPECT_TRUE(s->fragments[3]->isVisible());
    EXPECT_EQ(hand(2)->opacity(), Surgery2::kOpened);
    EXPECT_EQ(hand(2)->pictureName(), "S2UseTool21.png");
    // Let go while full: nothing happens, the next touch drags them on.
    upAt({600, 700});
    EXPECT_TRUE(s->toolInHand[1]);
    advance(1);
    EXPECT_EQ(hint(), nullptr);
    downAt({600, 700});
    moveAt(s->targetZone->position() - kTweezersTip);
    EXPECT_EQ(s->doneCount, 1);
    EXPECT_TRUE(s->trayFragments[0]->isVisible());
    EXPECT_FALSE(s->trayFragments[1]->isVisible());
    EXPECT_EQ(hand(2)->pictureName(), "S2UseTool2.png");
    for (int i : {4, 1, 2}) {
        moveAt(s->fragments[i - 1]->position() - kTweezersTip);
        moveAt(s->targetZone->position() - kTweezersTip);
    }
    EXPECT_EQ(s->phase, Surgery2::kPulling);
    EXPECT_EQ(s->doneCount, 0);
    for (const engine::Sprite* f : s->trayFragments) EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(s->toolTicks[1]->isVisible());
    EXPECT_EQ(timesPlayed("Twizzer.mp3"), 8);
    advance(1.1);
    EXPECT_EQ(s->fragmentTray->position(), Vec2(-250, 305));
    EXPECT_FALSE(s->inputLocked);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->to, s->badTeeth[0]->position());
}

TEST_F(Surgery2Test, TeethArePulledInAnyOrderAndTheToolSetsSwap) {
    playUntil(Surgery2::kPulling);
    ASSERT_FALSE(HasFatalFailure());
    pull(3);
    EXPECT_FALSE(s->toolInHand[2]);
    advance(0.5);
    EXPECT_FALSE(s->badTeeth[2]->isVisible());
    EXPECT_EQ(hand(3)->pictureName(), "S2UseTool33.png");
    const auto loops = starts("pliers_work.mp3");
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_TRUE(loops[0].loop);
    advance(1.05);
    EXPECT_TRUE(stopped(loops[0].id));
    // Locked for 2 s after a pull; the hint then shows the lowest tooth still in.
    EXPECT_TRUE(s->inputLocked);
    ASSERT_TRUE(waitUntilReady(0.5));
    EXPECT_FLOAT_EQ(hand(3)->rotation(), 0);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->to, s->badTeeth[0]->position());
    // The picture is the plain pliers again at the next pick-up.
    take(3);
    EXPECT_EQ(hand(3)->pictureName(), "S2UseTool3.png");
    upAt({700, 900});
    for (int i : {4, 1, 2}) pull(i);
    EXPECT_EQ(s->phase, Surgery2::kJar);
    EXPECT_TRUE(s->toolTicks[2]->isVisible());
    advance(3.1);
    EXPECT_TRUE(s->inputLocked);
    advance(0.2);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(panel(1)->position(), Vec2(65, -720));
    EXPECT_EQ(panel(4)->position(), Vec2(150, -15));
    EXPECT_EQ(panel(7)->position(), Vec2(665, 0));
    EXPECT_EQ(hint()->kind, HintKind::Scale);
}

TEST_F(Surgery2Test, JarOpensThenTheSwabWipesEachSpotInFiftyOneMoves) {
    playUntil(Surgery2::kJar);
    ASSERT_FALSE(HasFatalFailure());
    tapAt(panel(4)->position());
    EXPECT_EQ(s->phase, Surgery2::kWiping);
    EXPECT_TRUE(panel(4)->isVisible());
    advance(0.5);
    EXPECT_EQ(s->jarLid->position(), Vec2(-35, -10));
    ASSERT_TRUE(waitUntilReady(0.1));
    EXPECT_EQ(panel(4)->opacity(), Surgery2::kOpened);
    take(4);
    EXPECT_FALSE(s->swab->isVisible());
    EXPECT_FLOAT_EQ(s->probe->scale(), 0.6f);
    rub(1, 50);
    EXPECT_EQ(s->bloodSpots[0]->opacity(), 5);
    // Holding still wipes nothing: only moves count.
    frames(30);
    EXPECT_EQ(s->bloodSpots[0]->opacity(), 5);
    rub(1, 1);
    EXPECT_EQ(s->bloodSpots[0]->opacity(), 0);
    EXPECT_EQ(hand(4)->pictureName(), "S2UseTool41.png");
    // The rubbing loop started once in the gaps and stops when the swab leaves them.
    const auto rubs = starts("simplerubs.mp3");
    ASSERT_EQ(rubs.size(), 1u);
    EXPECT_TRUE(rubs[0].loop);
    moveAt({700, 900});
    EXPECT_TRUE(stopped(rubs[0].id));
    EXPECT_FALSE(s->loopSoundOn);
    for (int i = 2; i <= 4; ++i) rub(i, 51);
    EXPECT_EQ(s->phase, Surgery2::kPlacing);
    EXPECT_FALSE(s->toolInHand[3]);
    advance(0.7);
    EXPECT_TRUE(s->toolTicks[3]->isVisible());
    EXPECT_TRUE(s->swab->isVisible());
    EXPECT_EQ(panel(4)->opacity(), Surgery2::kOpened);  // the swab stays takeable
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->to, s->badTeeth[0]->position());
}

TEST_F(Surgery2Test, LettingGoOfTheSwabStopsTheRubbing) {
    playUntil(Surgery2::kWiping);
    ASSERT_FALSE(HasFatalFailure());
    take(4);
    rub(2, 3);
    const auto rubs = starts("simplerubs.mp3");
    ASSERT_EQ(rubs.size(), 1u);
    upAt({700, 900});
    EXPECT_TRUE(stopped(rubs[0].id));
    EXPECT_EQ(s->bloodSpots[1]->opacity(), 240);
    ASSERT_TRUE(waitUntilReady(1));
    // A half-wiped spot is still the hint's target when it is the lowest.
    EXPECT_EQ(hint()->to, s->bloodSpots[0]->position());
}

TEST_F(Surgery2Test, PlacerOpensTheChooserAndLockedDesignsUnlockFirst) {
    playUntil(Surgery2::kPlacing);
    ASSERT_FALSE(HasFatalFailure());
    place(2);
    EXPECT_EQ(s->phase, Surgery2::kChoosing);
    EXPECT_EQ(s->toothChooser->tag(), 2);
    advance(0.5);
    EXPECT_EQ(timesPlayed("ZoomIn2.mp3"), 1);
    ASSERT_TRUE(waitUntilReady(1));
    EXPECT_FLOAT_EQ(s->toothChooser->scale(), 1);
    EXPECT_EQ(s->dimmer->opacity(), 255);
    EXPECT_EQ(s->toothChooser->opacity(), Surgery2::kEnabled);
    EXPECT_EQ(hint(), nullptr);
    // A badge: the video, the design unlocked, nothing else.
    clearRecords();
    tapDesign(5);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showApplovinVedioAds"});
    EXPECT_FALSE(s->videoBadges[4]->isVisible());
    EXPECT_EQ(TEETHLOCK[5], 1);
    EXPECT_FALSE(s->badTeeth[1]->isVisible());
    EXPECT_EQ(s->phase, Surgery2::kChoosing);
    // The second tap sets it into the gap.
    tapDesign(5);
    EXPECT_EQ(s->badTeeth[1]->pictureName(), "S2UseTeeth25.png");
    EXPECT_TRUE(s->badTeeth[1]->isVisible());
    EXPECT_EQ(s->phase, Surgery2::kPlacing);
    EXPECT_TRUE(s->inputLocked);
    tapDesign(1);  // the chooser is closing
    EXPECT_EQ(s->badTeeth[1]->pictureName(), "S2UseTeeth25.png");
    advance(1);
    EXPECT_FLOAT_EQ(s->toothChooser->scale(), 0);
    EXPECT_EQ(timesPlayed("ZoomOut1.mp3"), 1);
    ASSERT_TRUE(waitUntilReady(0.1));
    EXPECT_EQ(hint()->to, s->badTeeth[0]->position());
    // The placer serves only open gaps: over the new tooth it does nothing.
    take(5);
    moveAt(s->badTeeth[1]->position() - kPlacerTip);
    EXPECT_EQ(s->phase, Surgery2::kPlacing);
    EXPECT_TRUE(s->toolInHand[4]);
    upAt({700, 900});
    // A later build of the scene shows no badge on the unlocked design.
    restart();
    start();
    EXPECT_FALSE(s->videoBadges[4]->isVisible());
    EXPECT_TRUE(s->videoBadges[3]->isVisible());
}

TEST_F(Surgery2Test, FourthNewToothTicksThePlacerAndEnablesTheFiller) {
    playUntil(Surgery2::kPlacing);
    ASSERT_FALSE(HasFatalFailure());
    for (int gap : {4, 3, 1}) setTooth(gap, 1);
    EXPECT_EQ(s->phase, Surgery2::kPlacing);
    setTooth(2, 1);  // the same design may go into every gap
    EXPECT_EQ(s->phase, Surgery2::kFilling);
    EXPECT_TRUE(s->toolTicks[4]->isVisible());
    for (int g = 1; g <= 4; ++g)
        EXPECT_EQ(s->badTeeth[g - 1]->pictureName(), "S2UseTeeth" + std::to_string(g) + "1.png");
    ASSERT_TRUE(waitUntilReady(1.1));
    EXPECT_EQ(panel(6)->opacity(), Surgery2::kEnabled);
    EXPECT_EQ(hint()->to, s->cracks[0]->position());
}

TEST_F(Surgery2Test, FillerFillsOneCrackPerPickUpAndNeverTheSameTwice) {
    playUntil(Surgery2::kFilling);
    ASSERT_FALSE(HasFatalFailure());
    fill(3);
    EXPECT_EQ(s->cracks[2]->opacity(), Surgery2::kDisabled);
    EXPECT_EQ(s->doneCount, 1);
    advance(0.5);
    EXPECT_EQ(timesPlayed("Cream.mp3"), 1);
    ASSERT_TRUE(waitUntilReady(1.1));
    EXPECT_EQ(hand(6)->position(), Vec2(100000, 100000));  // to the crack, a rest, away
    EXPECT_EQ(hint()->to, s->cracks[0]->position());
    // 1.5 s after the fill the crack is still fading: it takes the filler no more.
    take(6);
    moveAt(s->cracks[2]->position() - kFillerTip);
    EXPECT_TRUE(s->toolInHand[5]);
    EXPECT_EQ(s->doneCount, 1);
    upAt({700, 900});
    advance(1);
    EXPECT_EQ(s->cracks[2]->opacity(), 0);
    EXPECT_EQ(s->fillings[2]->opacity(), 0);
    for (int i : {1, 2, 4}) fill(i);
    EXPECT_EQ(s->phase, Surgery2::kSpraying);
    EXPECT_TRUE(s->toolTicks[5]->isVisible());
    EXPECT_EQ(panel(6)->opacity(), Surgery2::kDisabled);
    ASSERT_TRUE(waitUntilReady(2.1));
    EXPECT_EQ(hint()->to, s->badBreath->position());
}

// The jar still hands out the swab once the blood is gone; letting it go does not take the
// operation back to wiping: the placer's step and its hint come again.
TEST_F(Surgery2Test, TheSwabLetGoAfterWipingLeavesThePlacersStep) {
    playUntil(Surgery2::kPlacing);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(panel(4)->opacity(), Surgery2::kOpened);
    take(4);
    ASSERT_TRUE(s->toolInHand[3]);
    upAt({700, 900});
    EXPECT_EQ(s->phase, Surgery2::kPlacing);
    ASSERT_TRUE(waitUntilReady(1));
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->from, panel(5)->position());
    EXPECT_EQ(hint()->to, s->badTeeth[0]->position());
}

}  // namespace
}  // namespace s2test
