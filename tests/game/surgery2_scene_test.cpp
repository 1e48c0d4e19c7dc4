// The extraction scene's build, its buttons and back key, and the tool cycle every step
// shares: pick-up of the enabled tool only, the early release, the popup at any moment.
#include "surgery2_fixture.hpp"

namespace s2test {
namespace {

TEST_F(Surgery2Test, EveryMemberNodeCanBeFoundByItsName) {
    const char* paths[] = {
        "Surgery2/background", "Surgery2/chair", "Surgery2/levelButton",
        "Surgery2/moreGamesButton", "Surgery2/nextButton", "Surgery2/probe",
        "Surgery2/targetZone", "Surgery2/patient/patientTears", "Surgery2/patient/tearDrops[2]",
        "Surgery2/patient/patientBlink", "Surgery2/mouthBack", "Surgery2/badBreath",
        "Surgery2/tongue", "Surgery2/fragments[4]", "Surgery2/water", "Surgery2/bloodSpots[1]",
        "Surgery2/teeth", "Surgery2/badTeeth[4]", "Surgery2/cracks[2]", "Surgery2/fillings[3]",
        "Surgery2/mouthFront", "Surgery2/toolPanel", "Surgery2/panelTools[7]",
        "Surgery2/panelTools[1]/toolShadows[1]", "Surgery2/panelTools[1]/toolTicks[1]",
        "Surgery2/panelTools[4]/swab", "Surgery2/panelTools[4]/jarLid", "Surgery2/handTools[1]",
        "Surgery2/handTools[7]/sprayMist", "Surgery2/dimmer", "Surgery2/toothChooser",
        "Surgery2/toothChooser/toothChoices[8]", "Surgery2/toothChoices[2]/videoBadges[2]",
        "Surgery2/fragmentTray/trayFragments[4]"};
    for (const char* path : paths) EXPECT_NE(findNode(path), nullptr) << path;
    EXPECT_EQ(findNode("Surgery2/badTeeth[5]"), nullptr);
    EXPECT_EQ(s->badTeeth[0], findNode("Surgery2/badTeeth[1]"));
    EXPECT_EQ(s->handTools[4]->pictureName(), "S2UseTool51.png");
}

TEST_F(Surgery2Test, TallLayoutAndTheFirstToolSetSlidingIn) {
    EXPECT_FLOAT_EQ(s->scaleY(), 0.8f);
    EXPECT_EQ(s->levelButton->position(), Vec2(70, 940));
    EXPECT_EQ(s->nextButton->position(), Vec2(7000, 820));
    EXPECT_EQ(s->toolPanel->position(), Vec2(384, -60));
    // Every tool waits 500 below its home (design point lowered by 120), all disabled.
    EXPECT_EQ(panel(4)->position(), Vec2(150, 105 - 620));
    for (const engine::Sprite* P : s->panelTools) EXPECT_EQ(P->opacity(), Surgery2::kDisabled);
    EXPECT_EQ(s->toolTicks[0]->position(), Vec2(225, 550));
    advance(0.68);
    EXPECT_EQ(timesPlayed("entry_sfx.mp3"), 0);
    advance(0.02);
    EXPECT_EQ(timesPlayed("entry_sfx.mp3"), 1);  // one sound for the three tools
    advance(0.78);
    EXPECT_TRUE(s->inputLocked);
    advance(0.02);
    EXPECT_FALSE(s->inputLocked);
    EXPECT_EQ(panel(1)->position(), Vec2(65, -220));
    EXPECT_EQ(panel(3)->position(), Vec2(630, 0));
    EXPECT_EQ(panel(5)->position(), Vec2(320, 115 - 620));
    ASSERT_NE(hint(), nullptr);
    // The hint starts in the frame the slide ends in, from where the tool then is.
    EXPECT_NEAR(hint()->from.x, 65, 0.01);
    EXPECT_NEAR(hint()->from.y, -220, 2);
    EXPECT_EQ(hint()->to, Vec2(300, 450));
    EXPECT_EQ(panel(1)->opacity(), Surgery2::kEnabled);
    EXPECT_EQ(panel(2)->opacity(), Surgery2::kDisabled);
}

TEST_F(Surgery2Test, BadgesShowOnLockedDesignsOnly) {
    struct Case {
        std::vector<int> unlockedBefore;
        std::vector<bool> badge;  // designs 1 to 8
    };
    const Case cases[] = {
        {{}, {false, true, true, true, true, true, true, true}},
        {{3, 8}, {false, true, false, true, true, true, true, false}},
        {{2, 3, 4, 5, 6, 7, 8}, {false, false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        resetGlobals();
        for (int j : c.unlockedBefore) TEETHLOCK[j] = 1;
        restart();
        start();
        for (int j = 0; j < Surgery2::kDesigns; ++j)
            EXPECT_EQ(s->videoBadges[j]->isVisible(), c.badge[j]) << "design " << j + 1;
    }
}

TEST_F(Surgery2Test, PatientVoiceEveryTenSeconds) {
    advance(10.0);
    frames(1);
    const int first = timesPlayed("when_picking_pliers.mp3") + timesPlayed("aaah_sound.mp3");
    EXPECT_EQ(first, 1);
    advance(20.0);
    EXPECT_EQ(timesPlayed("when_picking_pliers.mp3") + timesPlayed("aaah_sound.mp3"), 3);
}

TEST_F(Surgery2Test, MoreGamesAnswersEvenWhileAToolIsHeldAndStopsItsSquash) {
    ASSERT_TRUE(waitUntilReady());
    take(1);
    upAt({700, 900});
    clearRecords();
    down(s->moreGamesButton->worldBoundingBox().center());
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"openURL"});
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
    up(s->moreGamesButton->worldBoundingBox().center());
    advance(0.5);
    EXPECT_EQ(s->moreGamesButton->numberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(s->moreGamesButton->scaleX(), 1);
}

TEST_F(Surgery2Test, TapWhereTheNextButtonWillBeDoesNothingBeforeTheEnd) {
    advance(2);
    tapAt({700, 820});
    EXPECT_EQ(hostCount("showInterstitial"), 0);
    EXPECT_TRUE(sceneChanges.empty());
}

TEST_F(Surgery2Test, OnlyTheEnabledToolIsTakenAndOnlyOneAtATime) {
    ASSERT_TRUE(waitUntilReady());
    // The pliers are on the panel but disabled.
    downAt(panel(3)->position());
    upAt(panel(3)->position());
    EXPECT_FALSE(s->inputLocked);
    EXPECT_TRUE(panel(3)->isVisible());
    take(1);
    EXPECT_TRUE(s->toolInHand[0]);
    EXPECT_TRUE(s->inputLocked);
    EXPECT_EQ(hint(), nullptr);
    EXPECT_FALSE(panel(1)->isVisible());
    EXPECT_EQ(hand(1)->position(), panel(1)->position());
    EXPECT_EQ(timesPlayed("Tap Button.mp3"), 1);
}

// A tool let go before its work is done flies to its point, shows again after 0.7 s and
// the hint comes back with it.
TEST_F(Surgery2Test, ToolsLetGoEarlyReturnAndTheHintComesBack) {
    struct Case {
        int step, tool;
        Vec2 flyTo;
        bool swab;
    };
    const Case cases[] = {
        {Surgery2::kWater, 1, {120, 15 - 120}, false},
        {Surgery2::kPulling, 3, {665, 175 - 120}, false},
        {Surgery2::kWiping, 4, {100, 100 - 120}, true},
        {Surgery2::kPlacing, 5, {300, 75 - 120}, false},
        {Surgery2::kFilling, 6, {445, 70 - 120}, false},
        {Surgery2::kSpraying, 7, {665, 95 - 120}, false},
    };
    for (const Case& c : cases) {
        playUntil(c.step);
        ASSERT_FALSE(HasFatalFailure()) << "step " << c.step;
        take(c.tool);
        ASSERT_TRUE(s->toolInHand[c.tool - 1]) << "step " << c.step;
        const Vec2 air{700, 900};
        moveAt(air);
        upAt(air);
        EXPECT_FALSE(s->toolInHand[c.tool - 1]);
        engine::Sprite* shown = c.swab ? s->swab : panel(c.tool);
        EXPECT_FALSE(shown->isVisible());
        advance(0.68);
        EXPECT_LT((hand(c.tool)->position() - c.flyTo).length(), 40) << "step " << c.step;
        EXPECT_TRUE(s->inputLocked);
        EXPECT_FALSE(shown->isVisible());
        advance(0.02);
        EXPECT_EQ(hand(c.tool)->position(), Vec2(100000, 100000)) << "step " << c.step;
        EXPECT_TRUE(shown->isVisible());
        EXPECT_FALSE(s->inputLocked);
        EXPECT_EQ(s->phase, c.step);
        ASSERT_NE(hint(), nullptr) << "step " << c.step;
        EXPECT_EQ(hint()->from, panel(c.tool)->position());
    }
}

// What the popup must leave untouched.
struct Snapshot {
    std::vector<Vec2> positions;
    std::vector<bool> visible;
    std::vector<int> opacity;
    std::array<bool, Surgery2::kTools> inHand{};
    int phase = 0, done = 0;
    bool locked = false, hinted = false;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const Surgery2* s, bool hinted) {
    Snapshot shot;
    std::vector<const engine::Sprite*> nodes(s->panelTools.begin(), s->panelTools.end());
    nodes.insert(nodes.end(), s->handTools.begin(), s->handTools.end());
    nodes.insert(nodes.end(), s->fragments.begin(), s->fragments.end());
    nodes.insert(nodes.end(), s->badTeeth.begin(), s->badTeeth.end());
    nodes.push_back(s->water);
    nodes.push_back(s->fragmentTray);
    for (const engine::Sprite* n : nodes) {
        shot.positions.push_back(n->position());
        shot.visible.push_back(n->isVisible());
        shot.opacity.push_back(n->opacity());
    }
    shot.inHand = s->toolInHand;
    shot.phase = s->phase;
    shot.done = s->doneCount;
    shot.locked = s->inputLocked;
    shot.hinted = hinted;
    return shot;
}

// The level button and the back key open the popup at any moment; "no" resumes exactly.
TEST_F(Surgery2Test, PopupFromLevelButtonOrBackKeyResumesExactly) {
    struct Case {
        const char* when;
        bool backKey;
        bool holding;
    };
    const Case cases[] = {{"idle", false, false}, {"tweezers held", true, true},
                          {"tweezers held", false, true}};
    for (const Case& c : cases) {
        resetGlobals();
        restart();
        start();
        playWater();
        ASSERT_TRUE(waitUntilReady());
        if (c.holding) {
            take(2);
            moveAt(s->fragments[0]->position() - kTweezersTip);
            upAt({600, 700});  // full tweezers stay in the air when let go
        }
        const Snapshot before = snapshot(s, hint() != nullptr);
        clearRecords();
        if (c.backKey) {
            keyBack();
            EXPECT_TRUE(is_keyback_clicked);
        } else {
            tap(s->levelButton->worldBoundingBox().center());
            EXPECT_FALSE(is_keyback_clicked);
        }
        EXPECT_EQ(hostCalls().front(), "hideBanner") << c.when;
        EXPECT_EQ(stack(), (std::vector<std::string>{"Surgery2", "Ad_Popup"})) << c.when;
        advance(3);  // the scene stands still beneath the popup
        tapNode("Ad_Popup/noButton");
        advance(1.1);
        ASSERT_EQ(stack(), std::vector<std::string>{"Surgery2"});
        EXPECT_EQ(snapshot(s, hint() != nullptr), before) << c.when;
        if (c.holding) {  // the next touch drags the tweezers on
            downAt({600, 700});
            moveAt(s->targetZone->position() - kTweezersTip);
            EXPECT_EQ(s->doneCount, 1) << c.when;
        }
    }
}

// The popup stops the swab's rub with every effect and the scene forgets it was sounding:
// the first stroke after "no", with the swab still in hand, starts the rub again.
TEST_F(Surgery2Test, TheSwabsFirstStrokeAfterThePopupsNoSoundsAgain) {
    playUntil(Surgery2::kWiping);
    ASSERT_FALSE(HasFatalFailure());
    for (PopupBy by : {PopupBy::BackKey, PopupBy::LevelButton}) {
        SCOPED_TRACE(nameOf(by));
        ASSERT_TRUE(waitUntilReady());
        take(4);
        rub(1, 2);
        const Vec2 held = s->bloodSpots[0]->position() - kSwabTip;
        const std::size_t started = starts("simplerubs.mp3").size();
        ASSERT_TRUE(s->loopSoundOn);
        popupThenNo(by);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(s->loopSoundOn);
        downAt(held);
        rub(1, 2);
        EXPECT_EQ(starts("simplerubs.mp3").size(), started + 1);
        EXPECT_TRUE(s->loopSoundOn);
        upAt(held);
    }
}

TEST_F(Surgery2Test, OtherKeysAreIgnored) {
    keyOther();
    EXPECT_EQ(stack(), std::vector<std::string>{"Surgery2"});
    EXPECT_FALSE(is_keyback_clicked);
}

}  // namespace
}  // namespace s2test
