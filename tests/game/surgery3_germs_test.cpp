// Phases 1 to 5: suction, the two fillings with their close-ups of the cracked tooth, the
// magnifier and the germ hunt.
#include "surgery3_fixture.hpp"

using engine::Vec2;

namespace s3test {
namespace {

TEST_F(Surgery3Test, SuctionDrainsTheWaterAndTicksOff) {
    playUntil(S::kFilling);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FLOAT_EQ(s->mouthWater->scale(), 0);
    EXPECT_EQ(tool(S::kSuction).tick->opacity(), 255);
    EXPECT_EQ(timesPlayed("S1Watering.mp3"), 1);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->to, s->cavities[0]->position());
}

// The water drains for two seconds while the tube stays at the mouth, as in operation 1.
TEST_F(Surgery3Test, SuctionTakesTwoSecondsToDrainTheWater) {
    ASSERT_TRUE(waitUntilReady());
    takeAndBring(S::kSuck);
    ASSERT_TRUE(s->phaseDone[S::kSuck]);
    advance(0.5 + 1.0);  // at the spot, then half the draining
    EXPECT_NEAR(s->mouthWater->scale(), 0.5f, 0.05f);
    EXPECT_TRUE(tool(S::kSuction).U->isVisible());
    advance(1.0);
    EXPECT_FLOAT_EQ(s->mouthWater->scale(), 0);
    EXPECT_FALSE(tool(S::kSuction).P->isVisible());  // the tube is still on its way home
}

// Each cavity: the handpiece rests at the tooth, the close-up opens, four drops fill it.
TEST_F(Surgery3Test, EachCavityTakesFourDropsAndTheTrayCountsTheFillings) {
    playUntil(S::kFilling);
    const op::OperationTool& machine = tool(S::kFillingMachine);
    struct Case {
        int trayAfter;
        bool ticked;
        Vec2 hintTo;  // after the close-up
    };
    const Case cases[] = {{253, false, s->cavities[1]->position()},
                          {251, true, tool(S::kMagnifier).home}};
    for (std::size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(c + 1);
        ASSERT_TRUE(waitUntilReady());
        takeAndBring(S::kFilling);
        EXPECT_TRUE(s->phaseDone[S::kFilling]);
        upAt(s->touchPoint);
        advance(1.05);
        const Vec2 resting = s->cavities[c]->position() + Vec2{87, -78};
        EXPECT_EQ(machine.U->position(), resting);
        EXPECT_TRUE(machine.U->isVisible());
        for (int drop = 1; drop <= 4; ++drop) {
            ASSERT_TRUE(waitUntilReady()) << "drop " << drop;
            ASSERT_NE(hint(), nullptr);
            EXPECT_EQ(hint()->kind, HintKind::Scale);
            tapAt(hint()->from);
            EXPECT_TRUE(s->inputLocked);
            tapAt(hint() ? hint()->from : s->dropper->position());  // too early: nothing
            advance(0.5);
            EXPECT_TRUE(s->crackPopupParts[static_cast<std::size_t>(drop - 1)]->isVisible());
        }
        EXPECT_FALSE(s->cavities[c]->isVisible());
        EXPECT_EQ(s->cavities[c]->opacity(), 0);
        ASSERT_TRUE(waitUntilReady());
        EXPECT_EQ(machine.P->opacity(), cases[c].trayAfter);
        EXPECT_EQ(machine.tick->opacity(), cases[c].ticked ? 255 : 0);
        for (const engine::Sprite* part : s->crackPopupParts) EXPECT_FALSE(part->isVisible());
        ASSERT_NE(hint(), nullptr);
        EXPECT_EQ(hint()->from, cases[c].ticked ? cases[c].hintTo : machine.home);
        if (!cases[c].ticked) {
            EXPECT_EQ(hint()->to, cases[c].hintTo);
        }
    }
    EXPECT_EQ(currentPhase(), S::kGermScan);
    EXPECT_EQ(timesPlayed("Join_bone_Sound.mp3"), 8);
}

TEST_F(Surgery3Test, TheTipOverBothCavitiesFillsTheFirstOnly) {
    playUntil(S::kFilling);
    ASSERT_TRUE(waitUntilReady());
    s->cavities[1]->setPosition(s->cavities[0]->position() + Vec2{10, 0});
    takeAndBring(S::kFilling);
    advance(2.1);
    EXPECT_FALSE(s->cavities[0]->isVisible());
    EXPECT_TRUE(s->cavities[1]->isVisible());
    EXPECT_EQ(s->cavities[1]->opacity(), 255);
}

TEST_F(Surgery3Test, WithSoundOffTheDropperComesAndGoesSilently) {
    for (int music : {1, 0}) {
        SCOPED_TRACE(music);
        restart();
        MUSIC = music;
        runScene(Surgery3::createScene());
        s = screen<Surgery3>();
        playUntil(S::kFilling);
        ASSERT_TRUE(waitUntilReady());
        takeAndBring(S::kFilling);
        upAt(s->touchPoint);
        clearRecords();
        for (int drop = 0; drop < 4; ++drop) {
            ASSERT_TRUE(waitUntilReady());
            tapAt(hint()->from);
        }
        advance(3);
        EXPECT_EQ(timesPlayed("exit_sfx.mp3"), music);
        EXPECT_EQ(timesPlayed("drop.mp3"), 4);
        EXPECT_EQ(timesPlayed("ZoomOut1.mp3"), 1);
    }
}

TEST_F(Surgery3Test, TheGermViewUnlocksThreeSecondsInAndOverlappingGermsDieTogether) {
    playUntil(S::kGermScan);
    ASSERT_TRUE(waitUntilReady());
    takeAndBring(S::kGermScan);
    upAt(s->touchPoint);
    advance(0.9);  // the magnifier settles, the view starts opening
    EXPECT_EQ(s->popupGerms[0]->opacity(), 0);
    advance(1.0);
    EXPECT_EQ(s->popupGerms[0]->opacity(), 255);
    tap(worldCentreOf(s->popupGerms[0]));
    EXPECT_EQ(s->popupGerms[0]->opacity(), 255);  // still locked
    advance(2.1);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(hint(), nullptr);  // the germs are the hint

    // Germs 1 and 2 under one finger.
    for (std::size_t i : {0u, 1u}) s->popupGerms[i]->stopAllActions();
    s->popupGerms[1]->setPosition(s->popupGerms[0]->position());
    clearRecords();
    tap(worldCentreOf(s->popupGerms[0]));
    EXPECT_EQ(s->stepCount, 3);
    EXPECT_EQ(timesPlayed("kill_becteriya.mp3"), 2);
    for (std::size_t i : {0u, 1u}) {
        EXPECT_LE(s->popupGerms[i]->opacity(), 250);  // and fading
        EXPECT_EQ(s->popupGerms[i]->pictureName(), "S3BectGerm2_" + std::to_string(i + 1) + ".png");
        EXPECT_FALSE(s->mouthGerms[i]->isVisible());
    }
    EXPECT_TRUE(s->mouthGerms[2]->isVisible());
}

TEST_F(Surgery3Test, TheLastGermSendsSetAOffAndBringsSetB) {
    playUntil(S::kCandySweep);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(s->stepCount, 1);
    EXPECT_EQ(tool(S::kMagnifier).tick->opacity(), 255);
    for (S::Tool t : {S::kSuction, S::kFillingMachine, S::kMagnifier})
        EXPECT_EQ(tool(t).P->position(), tool(t).away);
    for (S::Tool t : {S::kCandyRemover, S::kBrush, S::kXray, S::kSpray})
        EXPECT_EQ(tool(t).P->position(), tool(t).home);
    EXPECT_FLOAT_EQ(s->germPopup->scale(), 0);
    EXPECT_EQ(s->dimmer->opacity(), 0);
}

// The trays of set B slide in before their first hint: they wait for it.
TEST_F(Surgery3Test, SetBWaitsForItsFirstHint) {
    playUntil(S::kGermHunt);
    ASSERT_TRUE(waitUntilReady());
    huntGerms();
    ASSERT_TRUE(s->phaseDone[S::kGermHunt]);
    bool tookEarly = false;
    for (int i = 0; i < 60 * 6 && s->inputLocked; ++i) {
        if (tool(S::kCandyRemover).P->position() == tool(S::kCandyRemover).home) {
            tap(worldCentreOf(tool(S::kCandyRemover).P));
            tookEarly = tookEarly || s->toolInHand[S::kCandySweep];
        }
        frames(1);
    }
    EXPECT_FALSE(tookEarly);
    EXPECT_FALSE(s->inputLocked);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->from, tool(S::kCandyRemover).home);
}

}  // namespace
}  // namespace s3test
