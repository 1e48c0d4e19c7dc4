// The next button of every operation waits out of sight and out of reach until the
// operation is done: a touch where it waits does nothing, in any frame shape.
#include <functional>
#include <memory>
#include <string>

#include "game/operations/braces/surgery4.hpp"
#include "game/operations/cleaning/surgery1.hpp"
#include "game/operations/extraction/surgery2.hpp"
#include "game/operations/germs/surgery3.hpp"
#include "game_fixture.hpp"

namespace {

class NextButtonTest : public gametest::GameTest {};

TEST_F(NextButtonTest, WaitsUnseenAndUntouchableUntilTheOperationIsDone) {
    struct Case {
        std::string scene;
        std::function<std::unique_ptr<engine::Scene>()> create;
    };
    const Case cases[] = {{"Surgery1", &Surgery1::createScene},
                          {"Surgery2", &Surgery2::createScene},
                          {"Surgery3", &Surgery3::createScene},
                          {"Surgery4", &Surgery4::createScene}};
    for (const Case& c : cases) {
        restart();
        LEVEL_NO = 1;
        const int pressesBefore = timesPlayed("Other button.mp3");
        runScene(c.create());
        advance(3);  // the first tools are in and the first hint shows
        const engine::Node* next = findNode(c.scene + "/nextButton");
        ASSERT_NE(next, nullptr) << c.scene;
        EXPECT_FALSE(next->isVisible()) << c.scene;
        tap(next->worldBoundingBox().center());
        advance(1.5);
        EXPECT_EQ(timesPlayed("Other button.mp3"), pressesBefore) << c.scene;
        EXPECT_EQ(LEVEL_NO, 1) << c.scene;
        EXPECT_EQ(next->opacity(), 250) << c.scene;
        EXPECT_TRUE(sceneChanges.empty()) << c.scene;
    }
}

}  // namespace
