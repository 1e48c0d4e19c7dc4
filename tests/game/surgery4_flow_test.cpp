// The gums-and-braces scene: build and names, the tall layout, the first hint, pick-up of
// the enabled tool only, tools let go early, the buttons, the popup at any moment.
#include "engine/core/action.hpp"
#include "surgery4_fixture.hpp"

using engine::Vec2;

namespace s4test {
namespace {

TEST_F(Surgery4Test, EveryMemberNodeCanBeFoundByItsName) {
    const char* paths[] = {
        "Surgery4/background", "Surgery4/chair", "Surgery4/levelButton",
        "Surgery4/moreGamesButton", "Surgery4/nextButton", "Surgery4/probe",
        "Surgery4/targetZone", "Surgery4/patient/patientTears", "Surgery4/patient/tearDrops[1]",
        "Surgery4/patient/tearDrops[2]", "Surgery4/patient/patientBlink", "Surgery4/mouthBack",
        "Surgery4/water", "Surgery4/pimples[1]", "Surgery4/pimples[4]", "Surgery4/teeth",
        "Surgery4/gums[1]", "Surgery4/gums[12]", "Surgery4/pinRows[1]", "Surgery4/pinRows[2]",
        "Surgery4/pins[12]/pinSticks[12]", "Surgery4/mouthFront", "Surgery4/toolPanel",
        "Surgery4/panelTools[1]/toolShadows[1]", "Surgery4/panelTools[6]/toolTicks[6]",
        "Surgery4/handTools[1]", "Surgery4/handTools[6]/toolDrop", "Surgery4/heldPin",
        "Surgery4/pinBox/boxPins[1]", "Surgery4/pinBox/boxPins[12]", "Surgery4/dimmer",
        "Surgery4/clock/clockHand"};
    for (const char* path : paths) EXPECT_NE(findNode(path), nullptr) << path;
    EXPECT_EQ(findNode("Surgery4/gums[13]"), nullptr);
    EXPECT_EQ(s->pins[0], findNode("Surgery4/pins[1]"));
    EXPECT_TRUE(s->pimples[2]->flippedX());
    EXPECT_TRUE(s->pimples[3]->flippedX());
    EXPECT_FALSE(s->pimples[1]->flippedX());
}

TEST_F(Surgery4Test, TallLayoutLowersToolsAndBoxAndRaisesButtons) {
    EXPECT_FLOAT_EQ(s->scaleY(), 0.8f);
    EXPECT_EQ(s->levelButton->position(), Vec2(70, 940));
    EXPECT_EQ(s->nextButton->position(), Vec2(7000, 820));
    EXPECT_EQ(s->toolPanel->position(), Vec2(384, -60));
    EXPECT_EQ(s->pinBox->position(), Vec2(384, -495));
    // Tools 4 to 6 wait 500 + 120 below their homes until the pins are set.
    EXPECT_EQ(panel(4)->position(), Vec2(118, -534));
    EXPECT_EQ(panel(6)->opacity(), 250);
    advance(1.5);
    EXPECT_EQ(panel(1)->position(), Vec2(65, -220));
    EXPECT_EQ(panel(3)->position(), Vec2(595, -22));
    EXPECT_EQ(timesPlayed("entry_sfx.mp3"), 1);  // one sound for the three slides
    EXPECT_EQ(s->toolTicks[0]->position(), Vec2(225, 550));
}

TEST_F(Surgery4Test, FirstHintComesAfterOneAndAHalfSeconds) {
    advance(1.0);
    downAt(panel(1)->position());
    EXPECT_FALSE(s->toolInHand[0]) << "locked before the first hint";
    upAt(panel(1)->position());
    advance(0.45);
    EXPECT_EQ(hint(), nullptr);
    EXPECT_EQ(panel(1)->opacity(), 250);
    advance(0.05);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(panel(1)->opacity(), 255);
    ASSERT_NE(hint(), nullptr);
    // The hint starts as the slide ends, from where the tool is in that frame.
    EXPECT_LE(hint()->from.distance(panel(1)->position()), 2);
    EXPECT_EQ(hint()->to, Vec2(300, 450));
}

TEST_F(Surgery4Test, OnlyTheEnabledToolCanBeTakenAndItLocksTheRest) {
    ASSERT_TRUE(waitUntilReady());
    downAt(panel(2)->position());
    EXPECT_FALSE(s->toolInHand[1]);
    upAt(panel(2)->position());
    downAt(panel(1)->position());
    EXPECT_TRUE(s->toolInHand[0]);
    EXPECT_TRUE(s->inputLocked);
    EXPECT_FALSE(panel(1)->isVisible());
    EXPECT_EQ(handOf(1)->position(), panel(1)->position());
    EXPECT_EQ(hint(), nullptr);
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 1);
}

// A tool let go early flies to its table point, shows again 0.7 s later, the step stays.
TEST_F(Surgery4Test, ToolsLetGoEarlyFlyBackAndTheStepIsOfferedAgain) {
    struct Case {
        int step;
        int toolNo;
        bool toPanel;  // flies to its own panel point, else to flyTo
        Vec2 flyTo;
    };
    const Case cases[] = {{0, 1, false, {120, -105}}, {1, 2, false, {325, -50}}, {2, 3, true, {}}};
    const Vec2 away{700, 900};
    for (const Case& c : cases) {
        restart();
        runScene(Surgery4::createScene());
        s = screen<Surgery4>("Surgery4");
        if (c.step >= 1) playWater();
        if (c.step >= 2) playGums();
        ASSERT_TRUE(waitUntilReady()) << "step " << c.step;
        ASSERT_EQ(s->phase, c.step);
        const Vec2 home = panel(c.toolNo)->position();
        const Vec2 flyTo = c.toPanel ? home : c.flyTo;
        downAt(home);
        moveAt(away);  // nowhere near the work
        upAt(away);
        EXPECT_FALSE(s->toolInHand[static_cast<std::size_t>(c.toolNo - 1)]);
        EXPECT_EQ(s->phase, c.step);
        advance(0.7 - 1.0 / 60);
        const float oneFrame = away.distance(flyTo) / 42 + 1;  // 0.7 s is 42 frames
        EXPECT_LE(handOf(c.toolNo)->position().distance(flyTo), oneFrame) << "step " << c.step;
        EXPECT_FALSE(panel(c.toolNo)->isVisible());
        frames(1);
        EXPECT_TRUE(panel(c.toolNo)->isVisible()) << "step " << c.step;
        EXPECT_FALSE(s->inputLocked) << "step " << c.step;
        EXPECT_EQ(handOf(c.toolNo)->position(), Vec2(100000, 100000)) << "step " << c.step;
        ASSERT_NE(hint(), nullptr);
        if (c.step != 1) {
            EXPECT_EQ(hint()->from, home);
        }
    }
}

TEST_F(Surgery4Test, LevelButtonAndBackKeyOpenThePopupAndTheFlightResumes) {
    for (bool backKey : {false, true}) {
        restart();
        is_keyback_clicked = false;
        runScene(Surgery4::createScene());
        s = screen<Surgery4>("Surgery4");
        ASSERT_TRUE(waitUntilReady());
        downAt(panel(1)->position());
        moveAt({600, 850});
        upAt({600, 850});  // the tool flies home: the popup comes over the flight
        if (backKey) {
            keyBack();
        } else {
            tap(w(s->levelButton->position()));
        }
        ASSERT_EQ(runningName(), "Ad_Popup") << backKey;
        EXPECT_EQ(is_keyback_clicked, backKey);
        EXPECT_GE(hostCount("hideBanner"), 1);
        const Vec2 during = handOf(1)->position();
        advance(2);
        EXPECT_EQ(handOf(1)->position(), during) << "the scene stands still under the popup";
        tapNode("Ad_Popup/noButton");
        ASSERT_EQ(runningName(), "Surgery4");
        advance(0.8);
        EXPECT_TRUE(panel(1)->isVisible());
        EXPECT_FALSE(s->inputLocked);
        EXPECT_EQ(s->phase, 0);
    }
}

TEST_F(Surgery4Test, MoreGamesAnswersWhileAToolIsHeldAndItsSquashStops) {
    ASSERT_TRUE(waitUntilReady());
    downAt(panel(1)->position());
    upAt({0, 0});
    tap(w(s->moreGamesButton->position()));
    EXPECT_EQ(openedUrls(), std::vector<std::string>{more_link});
    advance(1);
    EXPECT_EQ(s->moreGamesButton->numberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(s->moreGamesButton->scaleX(), 1);
}

TEST_F(Surgery4Test, WhereTheNextButtonWillBeNothingAnswersBeforeTheEnd) {
    advance(2);
    tap(w({700, 820}));
    EXPECT_EQ(LEVEL_NO, 4);
    EXPECT_TRUE(sceneChanges.empty());
}

TEST_F(Surgery4Test, PatientSighsEveryTenSeconds) {
    advance(30);
    EXPECT_EQ(timesPlayed("when_picking_pliers.mp3") + timesPlayed("aaah_sound.mp3"), 3);
}

}  // namespace
}  // namespace s4test
