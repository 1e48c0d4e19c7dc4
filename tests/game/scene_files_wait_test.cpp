// Files that arrive in parts: the loading screen holds until the next scene's files are
// here, and the menu's play button goes through the loading screen when the waiting room's
// are not; with every file here both behave as they always have.
#include <set>

#include "engine/assets/scene_files.hpp"
#include "engine/core/sprite.hpp"
#include "game/menus/hello_world.hpp"
#include "game/menus/loading_screen.hpp"
#include "game_fixture.hpp"

namespace {

class SceneFilesWaitTest : public gametest::GameTest {
protected:
    void TearDown() override {
        engine::setSceneFilesCheck(nullptr);
        gametest::GameTest::TearDown();
    }
    // Only the scenes in `here` have their files.
    void filesHereFor(std::set<std::string> here) {
        engine::setSceneFilesCheck([here = std::move(here)](const std::string& scene) { return here.count(scene) > 0; });
    }
    void filesHereForAll() { engine::setSceneFilesCheck(nullptr); }
};

TEST_F(SceneFilesWaitTest, LoadingScreenHoldsUntilTheNextScenesFilesArrive) {
    const struct {
        int level;
        const char* scene;
    } cases[] = {{0, "HelloWorld"}, {20, "LevelScreen"}, {1, "Surgery1"}, {4, "Surgery4"}};
    for (const auto& c : cases) {
        filesHereFor({"LoadingScreen"});
        LEVEL_NO = c.level;
        runScene(LoadingScreen::createScene());
        clearRecords();
        advance(12.0);
        EXPECT_EQ(runningName(), "LoadingScreen") << c.scene;
        EXPECT_TRUE(sceneChanges.empty()) << c.scene;
        filesHereFor({"LoadingScreen", c.scene});
        advance(0.5);  // the loading screen looks again a few times a second
        ASSERT_FALSE(sceneChanges.empty()) << c.scene;
        EXPECT_EQ(sceneChanges.back().scene, c.scene);
        restart();
    }
}

TEST_F(SceneFilesWaitTest, PlayGoesThroughTheLoadingScreenOnlyWhileTheWaitingRoomsFilesAreMissing) {
    const struct {
        bool roomFilesHere;
        const char* next;
        int level;
    } cases[] = {{true, "LevelScreen", 0}, {false, "LoadingScreen", 20}};
    for (const auto& c : cases) {
        LEVEL_NO = 0;
        if (c.roomFilesHere) filesHereForAll(); else filesHereFor({"LoadingScreen", "HelloWorld"});
        runScene(HelloWorld::createScene());
        auto* menu = screen<HelloWorld>();
        advance(2.5);
        clearRecords();
        tap(worldCentre(menu->playButton));
        ASSERT_EQ(sceneChanges.size(), 1u) << c.next;
        EXPECT_EQ(sceneChanges.back().scene, c.next);
        EXPECT_EQ(LEVEL_NO, c.level) << c.next;
        restart();
    }
}

}  // namespace
