// The loading screen: interstitials at 3.5 s by the flags, the routing at 5 s, the settings
// key on the way to the menu, and no way out by touch or key.
#include "game/menus/loading_screen.hpp"
#include "game_fixture.hpp"

namespace {

class LoadingScreenTest : public gametest::GameTest {
protected:
    void openLoadingScreen(int level) {
        LEVEL_NO = level;
        runScene(LoadingScreen::createScene());
    }
};

TEST_F(LoadingScreenTest, LaunchShowsTheMenuAfterFiveSecondsThroughAOneSecondFade) {
    launch();
    EXPECT_EQ(settings.values().at("kroShowPopupAds"), 1);
    EXPECT_EQ(settings.flushes, 1);
    ASSERT_NE(findNode("LoadingScreen/loadingAnimation"), nullptr);

    advance(5.0 - 1.0 / 60);
    EXPECT_EQ(runningName(), "LoadingScreen");
    advance(1.0 / 60);
    ASSERT_FALSE(sceneChanges.empty());
    const auto& change = sceneChanges.back();
    EXPECT_EQ(change.op, engine::SceneOp::Replace);
    EXPECT_EQ(change.scene, "HelloWorld");
    EXPECT_DOUBLE_EQ(change.fade, 1.0);
    EXPECT_NEAR(change.time, 5.0, 1e-6);
    advance(1.1);
    EXPECT_EQ(stack(), std::vector<std::string>{"HelloWorld"});
    EXPECT_EQ(LEVEL_NO, 0);
}

TEST_F(LoadingScreenTest, PopupAdsKeyIsWrittenOnlyOnTheWayToTheMenu) {
    const struct {
        int level;
        bool written;
    } cases[] = {{0, true}, {20, false}, {1, false}, {2, false}};
    for (const auto& c : cases) {
        settings.writes.clear();
        settings.flushes = 0;
        openLoadingScreen(c.level);
        const bool written = settings.writes ==
                             std::vector<std::pair<std::string, int>>{{"kroShowPopupAds", 1}};
        EXPECT_EQ(written, c.written) << "LEVEL_NO " << c.level;
        EXPECT_EQ(settings.flushes, c.written ? 1 : 0) << "LEVEL_NO " << c.level;
        if (!c.written) {
            EXPECT_TRUE(settings.writes.empty()) << "LEVEL_NO " << c.level;
        }
        restart();
    }
}

TEST_F(LoadingScreenTest, InterstitialsAtThreePointFiveOnePerSetFlag) {
    const struct {
        bool rect, keyback;
        int requests;
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 1}, {true, true, 2}};
    for (const auto& c : cases) {
        clearRecords();
        is_rect_load = c.rect;
        is_keyback_clicked = c.keyback;
        openLoadingScreen(7);
        advance(3.5 - 1.0 / 60);
        EXPECT_EQ(hostCount("showInterstitial"), 0);
        EXPECT_EQ(is_rect_load, c.rect);
        advance(1.0 / 60);
        EXPECT_EQ(hostCount("showInterstitial"), c.requests)
            << c.rect << " " << c.keyback;
        EXPECT_EQ(hostCalls().size(), static_cast<std::size_t>(c.requests));
        EXPECT_FALSE(is_rect_load);
        EXPECT_FALSE(is_keyback_clicked);
        advance(2.0);
        EXPECT_EQ(hostCount("showInterstitial"), c.requests);  // once only
        restart();
    }
}

TEST_F(LoadingScreenTest, RoutesEachLevelToItsScene) {
    const struct {
        int level;
        const char* scene;
    } cases[] = {{0, "HelloWorld"}, {1, "Surgery1"}, {20, "LevelScreen"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(LoadingScreen::opensScene(c.level));
        openLoadingScreen(c.level);
        advance(6.5);
        EXPECT_EQ(stack(), std::vector<std::string>{c.scene}) << c.level;
        EXPECT_EQ(LEVEL_NO, c.level);
        restart();
    }
}

TEST_F(LoadingScreenTest, LevelWithoutASceneKeepsTheAnimationLooping) {
    for (int level : {5, 7, -1, 21}) {
        EXPECT_FALSE(LoadingScreen::opensScene(level));
        sceneChanges.clear();
        openLoadingScreen(level);
        advance(12.0);
        EXPECT_EQ(stack(), std::vector<std::string>{"LoadingScreen"}) << level;
        EXPECT_TRUE(sceneChanges.empty()) << level;
        engine::Node* animation = findNode("LoadingScreen/loadingAnimation");
        ASSERT_NE(animation, nullptr);
        EXPECT_TRUE(animation->isRunning());
        restart();
    }
}

TEST_F(LoadingScreenTest, TouchesAndKeysDuringLoadingDoNothing) {
    openLoadingScreen(0);
    clearRecords();
    for (engine::Vec2 p : {engine::Vec2{384, 512}, engine::Vec2{585, 365}, engine::Vec2{10, 10}}) {
        down(p);
        move(p + engine::Vec2{30, 30});
        up(p);
    }
    keyBack();
    advance(4.5);
    EXPECT_EQ(runningName(), "LoadingScreen");
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(sceneChanges.empty());
    advance(1.0);
    EXPECT_EQ(runningName(), "HelloWorld");
}

}  // namespace
