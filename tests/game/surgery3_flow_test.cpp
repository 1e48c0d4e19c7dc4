// The germs-and-fillings scene's shared flow: build and names, the tall layout, the first
// hint, pick-up of the current tool only, the early release, the popup at any moment.
#include "engine/core/draw_node.hpp"
#include "engine/particles/particle_system.hpp"
#include "surgery3_fixture.hpp"

using engine::Vec2;

namespace s3test {
namespace {

TEST_F(Surgery3Test, EveryMemberNodeCanBeFoundByItsName) {
    const char* paths[] = {
        "Surgery3/background", "Surgery3/chair", "Surgery3/levelButton",
        "Surgery3/moreGamesButton", "Surgery3/nextButton", "Surgery3/patient/patientTears",
        "Surgery3/patient/tearDrops[2]", "Surgery3/patient/patientBlink", "Surgery3/mouthBack",
        "Surgery3/mouthGerms[4]", "Surgery3/tongueUp", "Surgery3/allergySpots[2]",
        "Surgery3/mouthWater", "Surgery3/teeth", "Surgery3/teethDirt[4]", "Surgery3/candies[13]",
        "Surgery3/cavities[2]", "Surgery3/toothCrack", "Surgery3/mouthFront",
        "Surgery3/toolPanel", "Surgery3/suctionTray/suctionTrayShadow",
        "Surgery3/suctionTray/suctionTick", "Surgery3/suctionInHand",
        "Surgery3/fillingMachineTray", "Surgery3/magnifierInHand", "Surgery3/candyRemoverTray",
        "Surgery3/brushInHand/brushFoam", "Surgery3/xrayTray", "Surgery3/sprayInHand/sprayMist",
        "Surgery3/xrayFrame", "Surgery3/xrayClip/xrayPicture", "Surgery3/dimmer",
        "Surgery3/crackPopup/crackCloseUp", "Surgery3/crackPopup/crackPopupParts[4]",
        "Surgery3/dropper", "Surgery3/germPopup", "Surgery3/germPopupTongue",
        "Surgery3/popupGerms[4]", "Surgery3/pastePopup/hintStrip",
        "Surgery3/pastePopup/hintObjects[3]", "Surgery3/pasteMachine/machineObjects[3]",
        "Surgery3/pasteMachine/machineHandle", "Surgery3/objectPanels[6]",
        "Surgery3/pastePanel", "Surgery3/pasteFill", "Surgery3/puzzleBoard/puzzlePicture",
        "Surgery3/puzzlePicture/puzzleFills[6]", "Surgery3/puzzleTargets[6]",
        "Surgery3/puzzleBoard/boardPieces[6]", "Surgery3/dragPieces[6]",
        "Surgery3/mouthMarker", "Surgery3/roamingMarker", "Surgery3/tipMarker"};
    for (const char* path : paths) EXPECT_NE(findNode(path), nullptr) << path;
    EXPECT_EQ(findNode("Surgery3/candies[14]"), nullptr);
    EXPECT_EQ(s->candies[0], findNode("Surgery3/candies[1]"));
    EXPECT_EQ(s->xrayWindow->name(), "xrayWindow");
}

TEST_F(Surgery3Test, TallLayoutLowersToolsAndRaisesButtons) {
    EXPECT_FLOAT_EQ(s->scaleY(), 0.8f);
    EXPECT_EQ(s->levelButton->position(), Vec2(70, 940));
    EXPECT_EQ(s->toolPanel->position(), Vec2(384, -60));
    EXPECT_EQ(tool(S::kSuction).home, Vec2(119, -10));
    EXPECT_EQ(tool(S::kSpray).home, Vec2(666, 20));
    EXPECT_EQ(tool(S::kSuction).P->position(), Vec2(119, -630));  // below the screen
    EXPECT_EQ(s->dropper->position(), Vec2(530, 1320));
    EXPECT_FLOAT_EQ(tool(S::kCandyRemover).P->scaleX(), -1);
    EXPECT_FLOAT_EQ(s->allergySpots[1]->scaleX(), -1);
    // The x-ray picture's centre falls on the patient.
    EXPECT_EQ(s->xrayPicture->parent()->convertToWorldSpace(s->xrayPicture->position()),
              s->convertToWorldSpace({384, 390}));
}

TEST_F(Surgery3Test, PatientPicturesCarryTheChosenPatient) {
    CharNo = 3;
    restart();
    runScene(Surgery3::createScene());
    s = screen<Surgery3>();
    EXPECT_EQ(s->patient->pictureName(), "Char3Sit.png");
    EXPECT_EQ(s->patientTears->pictureName(), "Char3Tear.png");
    EXPECT_EQ(s->patientBlink->pictureName(), "Char3SitEB.png");
    EXPECT_EQ(s->xrayPicture->pictureName(), "Char3XRay1.png");
}

TEST_F(Surgery3Test, HintNumbersAreDistinctAndShownInOrder) {
    for (int seed = 1; seed <= 20; ++seed) {
        restart();
        engine::random().seed(static_cast<unsigned>(seed));
        runScene(Surgery3::createScene());
        s = screen<Surgery3>();
        const auto ids = s->hintObjectIds;
        EXPECT_NE(ids[0], ids[1]);
        EXPECT_NE(ids[0], ids[2]);
        EXPECT_NE(ids[1], ids[2]);
        for (std::size_t k = 0; k < 3; ++k) {
            const std::string n = std::to_string(ids[k]);
            EXPECT_EQ(s->hintObjects[k]->pictureName(), "S1HintObjIn" + n + ".png");
            EXPECT_EQ(s->machineObjects[k]->pictureName(), "S1MchnInObj" + n + ".png");
        }
    }
}

TEST_F(Surgery3Test, ToolsComeInAfterOneSecondAndTheFirstHintOneSecondLater) {
    advance(0.9);
    EXPECT_TRUE(s->inputLocked);
    EXPECT_EQ(timesPlayed("entry_sfx.mp3"), 0);
    advance(0.2);
    EXPECT_EQ(timesPlayed("entry_sfx.mp3"), 1);
    advance(0.5);
    EXPECT_EQ(tool(S::kMagnifier).P->position(), tool(S::kMagnifier).home);
    EXPECT_EQ(tool(S::kCandyRemover).P->position(), tool(S::kCandyRemover).away);
    EXPECT_TRUE(s->inputLocked);
    advance(0.5);
    EXPECT_FALSE(s->inputLocked);
    ASSERT_NE(hint(), nullptr);
    EXPECT_EQ(hint()->from, tool(S::kSuction).home);
    EXPECT_EQ(hint()->to, s->mouthMarker->position());
}

TEST_F(Surgery3Test, OnlyTheCurrentToolCanBeTaken) {
    ASSERT_TRUE(waitUntilReady());
    tap(worldCentreOf(tool(S::kMagnifier).P));
    EXPECT_FALSE(s->toolInHand[S::kGermScan]);
    EXPECT_TRUE(tool(S::kMagnifier).P->isVisible());
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(hintCount(), 1);
}

TEST_F(Surgery3Test, ATouchWhileTheToolsSlideInStartsNothingAndWaitsForTheHint) {
    advance(1.2);
    tap(worldCentreOf(tool(S::kSuction).P));
    EXPECT_FALSE(s->toolInHand[S::kSuck]);
    frames(2);
    EXPECT_TRUE(s->returnPending);  // the release asked for a return that finds nothing
    ASSERT_TRUE(waitUntilReady());
    EXPECT_FALSE(s->returnPending);
}

TEST_F(Surgery3Test, AToolLetGoEarlyFliesHomeAndTheHintReturnsHalfASecondLater) {
    ASSERT_TRUE(waitUntilReady());
    const op::OperationTool& suction = tool(S::kSuction);
    downAt(hint()->from);
    EXPECT_TRUE(s->toolInHand[S::kSuck]);
    EXPECT_FALSE(suction.P->isVisible());
    EXPECT_TRUE(suction.U->isVisible());
    EXPECT_EQ(hintCount(), 0);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 1);
    moveAt({600, 900});
    upAt({600, 900});
    advance(0.45);
    EXPECT_TRUE(suction.U->isVisible());
    EXPECT_EQ(hintCount(), 0);
    advance(0.1);
    EXPECT_FALSE(suction.U->isVisible());
    EXPECT_TRUE(suction.P->isVisible());
    EXPECT_EQ(suction.U->position(), suction.home);
    EXPECT_FALSE(s->toolInHand[S::kSuck]);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(hintCount(), 1);
}

// The popup opens over a tool in hand, from the level button or the back key, and "no"
// gives the scene back exactly as it was.
TEST_F(Surgery3Test, ThePopupFromTheLevelButtonOrTheBackKeyResumesExactly) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey ? "back key" : "level button");
        restart();
        runScene(Surgery3::createScene());
        s = screen<Surgery3>();
        is_keyback_clicked = false;
        ASSERT_TRUE(waitUntilReady());
        downAt(hint()->from);
        moveAt({600, 900});  // in the air, far from the mouth
        const Vec2 held = tool(S::kSuction).U->position();
        clearRecords();
        if (backKey) {
            keyBack();
        } else {
            tap(worldCentreOf(s->levelButton));
        }
        frames(2);
        EXPECT_EQ(stack(), (std::vector<std::string>{"Surgery3", "Ad_Popup"}));
        EXPECT_EQ(is_keyback_clicked, backKey);
        EXPECT_EQ(hostCount("hideBanner"), 1);
        advance(3);  // the scene stands still underneath
        EXPECT_EQ(tool(S::kSuction).U->position(), held);
        tapNode("Ad_Popup/noButton");
        advance(1.2);
        EXPECT_EQ(stack(), std::vector<std::string>{"Surgery3"});
        EXPECT_TRUE(s->toolInHand[S::kSuck]);
        EXPECT_EQ(tool(S::kSuction).U->position(), held);
    }
}

// The popup stops a work loop with every effect and the scene forgets it was sounding: the
// first stroke after "no" starts the loop again, and the crank's handle, which stands
// meanwhile, turns again with it. The tool is still in hand (its finger's end never came).
TEST_F(Surgery3Test, TheFirstStrokeAfterThePopupsNoSoundsAgain) {
    struct Case {
        int phase;
        const char* sound;
    };
    const Case cases[] = {{S::kMachineCrank, "S1MchnRun.mp3"}, {S::kBrushing, "S1teeth-brush.mp3"}};
    for (const Case& c : cases) {
        restart();
        runScene(Surgery3::createScene());
        s = screen<Surgery3>();
        playUntil(c.phase);
        ASSERT_FALSE(HasFatalFailure());
        const bool crank = c.phase == S::kMachineCrank;
        const auto work = [&] {
            if (crank)
                this->crank(2);
            else
                scrub(c.phase, 2, s->mouthBack);
        };
        for (PopupBy by : {PopupBy::BackKey, PopupBy::LevelButton}) {
            SCOPED_TRACE(std::string(c.sound) + ", " + nameOf(by));
            ASSERT_TRUE(waitUntilReady());
            if (crank)
                downAt(centre(s->pasteMachine));
            else
                takeAndBring(c.phase);
            work();
            const Vec2 held = s->touchPoint;
            const std::size_t started = starts(c.sound).size();
            ASSERT_TRUE(s->loopSoundOn);
            popupThenNo(by);
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_FALSE(s->loopSoundOn);
            const std::string handleAt = s->machineHandle->pictureName();
            advance(1);
            EXPECT_EQ(s->machineHandle->pictureName(), handleAt) << "the handle stands";
            downAt(held);
            work();
            EXPECT_EQ(starts(c.sound).size(), started + 1);
            EXPECT_TRUE(s->loopSoundOn);
            if (!crank) {
                EXPECT_TRUE(s->brushFoam->isVisible());
            }
            if (crank) {
                advance(0.5);
                EXPECT_NE(s->machineHandle->pictureName(), handleAt) << "the handle turns";
            }
            upAt(s->touchPoint);
            advance(0.2);
        }
    }
}

TEST_F(Surgery3Test, OtherKeysAreIgnored) {
    keyOther();
    EXPECT_EQ(stack(), std::vector<std::string>{"Surgery3"});
    EXPECT_FALSE(is_keyback_clicked);
}

TEST_F(Surgery3Test, MoreGamesOpensTheStorePageAndStillLetsThePhaseSeeTheTouch) {
    ASSERT_TRUE(waitUntilReady());
    tap(worldCentreOf(s->moreGamesButton));
    EXPECT_EQ(openedUrls(), std::vector<std::string>{more_link});
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
}

TEST_F(Surgery3Test, ShowIndicationWithEveryPhaseDoneClearsTheLockAndShowsNothing) {
    ASSERT_TRUE(waitUntilReady());
    Gen.ClearInstruction(s);
    s->phaseDone.fill(true);
    s->inputLocked = true;
    s->show_indication(0);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(hintCount(), 0);
}

}  // namespace
}  // namespace s3test
