// One visit by touch alone: launch, menu, play, waiting room, a bubble, loading screen, the
// cleaning operation.
#include <algorithm>

#include "game/menus/hello_world.hpp"
#include "game/menus/level_screen.hpp"
#include "game_fixture.hpp"

namespace {

using RoadTest = gametest::GameTest;

TEST_F(RoadTest, FromLaunchToTheCleaningOperation) {
    launch();
    advance(6.5);
    ASSERT_EQ(stack(), std::vector<std::string>{"HelloWorld"});
    advance(1.0);  // the play button has come out
    tap(worldCentre(screen<HelloWorld>()->playButton));
    advance(1.5);
    ASSERT_EQ(stack(), std::vector<std::string>{"LevelScreen"});

    advance(4.0);  // every bubble has grown
    auto* room = screen<LevelScreen>();
    const auto& order = room->operationOrder;
    const int bubble =
        static_cast<int>(std::find(order.begin() + 1, order.end(), 1) - order.begin());
    tap(worldCentre(room->bubbles[bubble]));
    EXPECT_EQ(CharNo, bubble);
    EXPECT_EQ(LEVEL_NO, 1);
    advance(1.5);
    ASSERT_EQ(stack(), std::vector<std::string>{"LoadingScreen"});
    EXPECT_EQ(settings.writes.size(), 1u);  // only the launch's loading screen wrote the key
    advance(5.5);
    EXPECT_EQ(stack(), std::vector<std::string>{"Surgery1"});
}

}  // namespace
