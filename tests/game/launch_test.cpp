// Start-up: the design resolution by frame shape, the music, the first loading screen, the
// application handlers and the tall layout.
#include "game/app/clinic_app.hpp"
#include "game/menus/hello_world.hpp"
#include "game/menus/level_screen.hpp"
#include "game_fixture.hpp"

namespace {

using LaunchTest = gametest::GameTest;

TEST_F(LaunchTest, DesignResolutionFollowsTheFrameShape) {
    const struct {
        const char* name;
        engine::Size frame;
        bool designed;
        engine::Size visible;
    } cases[] = {
        {"portrait", {1080, 1920}, true, {768, 1024}},
        {"landscape", {1920, 1080}, true, {1024, 768}},
        {"square", {800, 800}, false, {800, 800}},
    };
    for (const auto& c : cases) {
        launch(c.frame);
        auto& director = engine::Director::get();
        EXPECT_EQ(WinSize, c.frame) << c.name;
        EXPECT_EQ(director.hasDesignResolution(), c.designed) << c.name;
        EXPECT_EQ(director.visibleSize(), c.visible) << c.name;
        EXPECT_DOUBLE_EQ(director.animationInterval(), 1.0 / 60) << c.name;
        EXPECT_EQ(runningName(), "LoadingScreen") << c.name;
    }
}

TEST_F(LaunchTest, MusicStartsAtPointThreeEvenWithSoundSwitchedOff) {
    MUSIC = 0;
    launch();
    EXPECT_EQ(audio.musicFile(), "BGSound.mp3");
    EXPECT_TRUE(audio.musicLoops());
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.3f);
}

TEST_F(LaunchTest, EntryLogsOnceAndASecondCallReplacesTheApplication) {
    logLines.clear();
    createApplication();
    engine::Application* first = engine::Application::instance();
    ASSERT_NE(dynamic_cast<ClinicApp*>(first), nullptr);
    EXPECT_EQ(logLines.size(), 1u);
    createApplication();
    engine::Application* second = engine::Application::instance();
    EXPECT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(logLines.size(), 2u);
}

TEST_F(LaunchTest, HandlersAskForTheSurfaceAndPauseOnlyTheDrawingLoop) {
    ClinicApp app;
    const engine::ContextAttributes attributes = app.contextAttributes();
    EXPECT_EQ(attributes.red, 8);
    EXPECT_EQ(attributes.green, 8);
    EXPECT_EQ(attributes.blue, 8);
    EXPECT_EQ(attributes.alpha, 8);
    EXPECT_EQ(attributes.depth, 24);
    EXPECT_EQ(attributes.stencil, 8);

    audio.playMusic("BGSound.mp3", true);
    audio.clearEvents();
    auto& director = engine::Director::get();
    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_TRUE(audio.events().empty());  // the music is left alone
}

TEST_F(LaunchTest, TallLayoutFollowsTheSwitch) {
    engine::Layer layer;
    iPhone5 = false;
    layer.setScaleY(0.5f);
    applyTallLayout(&layer);
    EXPECT_EQ(ToolPosI5, 0);
    EXPECT_EQ(BtnPosI5, 0);
    EXPECT_FLOAT_EQ(layer.scaleY(), 1);
    iPhone5 = true;
    applyTallLayout(&layer);
    EXPECT_EQ(ToolPosI5, 120);
    EXPECT_EQ(BtnPosI5, 120);
    EXPECT_FLOAT_EQ(layer.scaleY(), 0.8f);
    EXPECT_FLOAT_EQ(layer.scaleX(), 1);
}

TEST_F(LaunchTest, EveryMenuGetsTheTallLayout) {
    const struct {
        const char* name;
        std::unique_ptr<engine::Scene> (*create)();
    } menus[] = {{"HelloWorld", &HelloWorld::createScene},
                 {"LevelScreen", &LevelScreen::createScene}};
    for (const auto& menu : menus) {
        resetGlobals();
        auto scene = menu.create();
        ASSERT_FALSE(scene->children().empty()) << menu.name;
        EXPECT_FLOAT_EQ(scene->children().front()->scaleY(), 0.8f) << menu.name;
        EXPECT_EQ(ToolPosI5, 120) << menu.name;
        EXPECT_EQ(BtnPosI5, 120) << menu.name;
    }
}

TEST_F(LaunchTest, GlobalsStartAfresh) {
    LEVEL_NO = 4;
    CharNo = 3;
    MUSIC = 0;
    is_rect_load = is_keyback_clicked = true;
    TEETHLOCK[14] = 1;
    BSTICKNO[0] = 6;
    more_link = "changed";
    resetGlobals();
    EXPECT_EQ(LEVEL_NO, 0);
    EXPECT_EQ(CharNo, 1);
    EXPECT_EQ(MUSIC, 1);
    EXPECT_TRUE(iPhone5);
    EXPECT_FALSE(is_rect_load);
    EXPECT_FALSE(is_keyback_clicked);
    EXPECT_EQ(TEETHLOCK[14], 0);
    EXPECT_EQ(BSTICKNO[0], 0);
    EXPECT_EQ(more_link, CLINIC_EXPECTED_MORE_LINK);
    EXPECT_EQ(rate_link, CLINIC_EXPECTED_RATE_LINK);
    EXPECT_EQ(WinSize, engine::Size{});
}

}  // namespace
