// Phases 0 and 6 to 9 of the cleaning: the spots one by one, touches while a spot is being
// cleaned, the tongue's 255 strokes, the change of tool sets.
#include "surgery1_fixture.hpp"

using engine::Vec2;

namespace s1test {
namespace {

// The remover is released on the spot after each contact, and the next round waits for the scene
// to be ready again. The loop therefore covers six separate cleanings, with the change of tool
// sets checked after the sixth.
TEST_F(Surgery1Test, SixRottenSpotsOneAtATimeThenTheToolSetsChange) {
    playUntil(Surgery1::kRottenSpots);
    clearRecords();
    const op::OperationTool& remover = tool(Surgery1::kDustRemover);
    for (int k = 1; k <= Surgery1::kRottenSpotCount; ++k) {
        ASSERT_TRUE(waitUntilReady()) << "spot " << k;
        engine::Sprite* spot = s->rottenSpots[k - 1];
        // The hint runs from where the remover is to the first spot not yet cleaned.
        ASSERT_EQ(hint()->to, spot->position());
        EXPECT_EQ(hint()->from, remover.U->position());
        takeAndBring(Surgery1::kRottenSpots);
        // First contact dims a spot from 255 to 250, so 250 marks a spot whose cleaning has begun
        // and 255 one that is untouched.
        EXPECT_EQ(spot->opacity(), 250);
        // Spot k is at index k - 1, so starting at index k checks just the spots that come after
        // it.
        for (int other = k; other < Surgery1::kRottenSpotCount; ++other)
            EXPECT_EQ(s->rottenSpots[other]->opacity(), 255) << "one spot per move";
        upAt(s->touchPoint);
        // The cleaning is bracketed: input is still locked 2.45 s after the release, and 0.1 s
        // later the spot is gone.
        advance(2.45);
        EXPECT_TRUE(s->inputLocked);
        advance(0.1);
        EXPECT_FLOAT_EQ(spot->scale(), 0);
        EXPECT_TRUE(spot->childByName("dustParticle")->isVisible());
        // itemCount is the number of the next spot, counted from 1: it reads 2 after the first and
        // 6 after the fifth, then returns to 1 after the sixth.
        EXPECT_EQ(s->itemCount, k == 6 ? 1 : k + 1);
        if (k < 6) {
            // The remover stays on the spot and is taken from there next time.
            EXPECT_TRUE(remover.U->isVisible());
            // The y axis points up, so the tool rests to the right of the spot and below it: for a
            // spot at (500, 400) it is at (602, 264).
            EXPECT_EQ(remover.U->position(), spot->position() + Vec2(102, -136));
        }
    }
    EXPECT_EQ(timesPlayed("S1TeethDst.mp3"), 6);
    // Home, tick, then the first set leaves and the second comes in: about 2.5 s.
    advance(1.1);
    EXPECT_EQ(remover.tick->opacity(), 255);
    EXPECT_EQ(timesPlayed("exit_sfx.mp3"), 1);
    advance(1.5);
    for (Surgery1::Tool t : {Surgery1::kTongueCleaner, Surgery1::kSpray, Surgery1::kGreenDustRemover})
        EXPECT_EQ(tool(t).P->position(), tool(t).home);
    for (Surgery1::Tool t : {Surgery1::kWaterRemover, Surgery1::kBrush, Surgery1::kDustRemover})
        EXPECT_EQ(tool(t).P->position(), tool(t).away);
    ASSERT_TRUE(waitUntilReady(1));
    EXPECT_EQ(hint()->from, tool(Surgery1::kTongueCleaner).home);
}

// Input has to stay closed for the whole cleaning. If a touch got through, it could start spot 2
// early, move the tool or advance itemCount twice for one spot.
TEST_F(Surgery1Test, TouchesWhileASpotIsCleanedDoNothing) {
    // A rotten spot (2.5 s) and a green spot (1.5 s).
    for (int phase : {Surgery1::kRottenSpots, Surgery1::kGreenSpots}) {
        playUntil(phase);
        ASSERT_TRUE(waitUntilReady());
        const op::OperationTool& t =
            tool(phase == Surgery1::kRottenSpots ? Surgery1::kDustRemover : Surgery1::kGreenDustRemover);
        takeAndBring(phase);
        upAt(s->touchPoint);
        advance(0.6);
        // Position and counter are noted once the tool has had 0.6 s to settle, so the later
        // comparisons show changes caused by the touches.
        const Vec2 at = t.U->position();
        const int items = s->itemCount;
        // Taps and drags on the tool itself, on the next spot and on the panel.
        const auto& spots = phase == Surgery1::kRottenSpots
                                ? std::vector<engine::Sprite*>(s->rottenSpots.begin(), s->rottenSpots.end())
                                : std::vector<engine::Sprite*>(s->greenSpots.begin(), s->greenSpots.end());
        // Subtracting the tip offset gives the finger position that would put the working point on
        // spot 2. The drag below ends there too, so with input open it could start that spot.
        for (Vec2 p : {centre(t.U), centre(t.P), spots[1]->position() - kTip[phase]}) {
            downAt(p);
            moveAt(spots[1]->position() - kTip[phase]);
            upAt(p);
            EXPECT_EQ(spots[1]->opacity(), 255);
            EXPECT_EQ(s->itemCount, items);
        }
        // The two waits differ by 1 s because a rotten spot takes 2.5 s and a green one 1.5 s.
        advance(phase == Surgery1::kRottenSpots ? 1.8 : 0.8);
        EXPECT_EQ(s->itemCount, items + 1) << "phase " << phase;
        EXPECT_FALSE(s->inputLocked);
        // Exactly one hint may be showing: the ignored touches must neither remove it nor add
        // another.
        EXPECT_EQ(hintCount(), 1);
        EXPECT_EQ(t.U->position(), at);  // it stayed where it worked
        EXPECT_TRUE(t.U->isVisible());
    }
}

// The remover is picked up where it rested after spot 1, passed over that spot again and then
// dropped away from the spots. Neither step may advance itemCount, which stays at 2.
TEST_F(Surgery1Test, SpotsAlreadyCleanedAreIgnoredAndAToolLetGoInTheAirFliesHome) {
    playUntil(Surgery1::kRottenSpots);
    ASSERT_TRUE(waitUntilReady());
    takeAndBring(Surgery1::kRottenSpots);  // spot 1
    upAt(s->touchPoint);
    ASSERT_TRUE(waitUntilReady());
    const op::OperationTool& remover = tool(Surgery1::kDustRemover);
    downAt(remover.U->position());
    moveAt(s->rottenSpots[0]->position() - kTip[Surgery1::kRottenSpots]);
    // The flag was set by spot 1 and must be clear again for spot 2; passing over a cleaned spot
    // must not set it.
    EXPECT_FALSE(s->phaseDone[Surgery1::kRottenSpots]);
    EXPECT_EQ(s->itemCount, 2);
    moveAt({700, 900});
    upAt({700, 900});
    advance(0.65);
    EXPECT_EQ(remover.U->position(), remover.home);
    EXPECT_TRUE(remover.P->isVisible());
    ASSERT_NE(hint(), nullptr);
    // With the remover home again, the hint starts from there and not from the spot where it last
    // worked, and it still leads to spot 2.
    EXPECT_EQ(hint()->from, remover.home);
    EXPECT_EQ(hint()->to, s->rottenSpots[1]->position());
}

TEST_F(Surgery1Test, TongueNeeds255StrokesOverTheMouth) {
    playUntil(Surgery1::kTongue);
    ASSERT_TRUE(waitUntilReady());
    clearRecords();
    takeAndBring(Surgery1::kTongue);
    // Bringing the cleaner onto the mouth is stroke 1, so 253 more make 254 and leave the dirt at
    // opacity 1. The single stroke further down is the 255th.
    scrub(Surgery1::kTongue, 253, s->mouthBack);
    expectLoopStartedOnce("simplerubs.mp3");
    EXPECT_EQ(s->strokeCount, 254);
    EXPECT_EQ(s->tongueDirt->opacity(), 1);
    EXPECT_FALSE(s->phaseDone[Surgery1::kTongue]);
    scrub(Surgery1::kTongue, 1, s->mouthBack);
    EXPECT_TRUE(s->phaseDone[Surgery1::kTongue]);
    EXPECT_EQ(s->tongueDirt->opacity(), 0);
    // The counter is cleared as the phase ends, before the finger is lifted.
    EXPECT_EQ(s->strokeCount, 0);
    upAt(s->touchPoint);
    advance(1.1);
    EXPECT_EQ(tool(Surgery1::kTongueCleaner).tick->opacity(), 255);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(hint()->from, tool(Surgery1::kSpray).home);
}

// The spray acts after it is let go: the cloud is visible 0.6 s after the release, and by 2.7 s
// the mouth part has faded out completely.
TEST_F(Surgery1Test, SprayFreshensTheMouthThenTheGreenSpotsComeOneByOne) {
    playUntil(Surgery1::kSpraying);
    ASSERT_TRUE(waitUntilReady());
    takeAndBring(Surgery1::kSpraying);
    upAt(s->touchPoint);
    advance(0.6);
    EXPECT_TRUE(s->sprayCloud->isVisible());
    advance(2.1);
    EXPECT_EQ(s->mouthPart->opacity(), 0);
    EXPECT_EQ(timesPlayed("S1spray.mp3"), 1);
    ASSERT_TRUE(waitUntilReady(2));
    for (int k = 1; k <= Surgery1::kGreenSpotCount; ++k) {
        ASSERT_TRUE(waitUntilReady()) << "spot " << k;
        ASSERT_EQ(hint()->to, s->greenSpots[k - 1]->position());
        takeAndBring(Surgery1::kGreenSpots);
        EXPECT_EQ(s->greenSpots[k - 1]->opacity(), 250);
        upAt(s->touchPoint);
        // This wait is just longer than the 1.5 s a green spot takes, so the spot must have shrunk
        // to nothing by then.
        advance(1.6);
        EXPECT_FLOAT_EQ(s->greenSpots[k - 1]->scale(), 0);
    }
    EXPECT_EQ(timesPlayed("S1GrnDst.mp3"), 8);
    EXPECT_TRUE(s->phaseDone[Surgery1::kGreenSpots]);
    // As with the rotten spots, the counter returns to 1 after the last spot instead of running on
    // to 9.
    EXPECT_EQ(s->itemCount, 1);
}

}  // namespace
}  // namespace s1test
