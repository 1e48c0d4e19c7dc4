// The waiting room: the deal, the entrances, bubbles that can be chosen only once grown and
// only once, the home and more-games buttons and the back key.
#include <algorithm>
#include <set>

#include "engine/core/random.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "game/menus/level_screen.hpp"
#include "game_fixture.hpp"

using engine::Vec2;

namespace {

class WaitingRoomTest : public gametest::GameTest {
protected:
    LevelScreen* openRoom() {
        runScene(LevelScreen::createScene());
        return screen<LevelScreen>();
    }
};

TEST_F(WaitingRoomTest, EveryDealIsAPermutationShownByTheBubbles) {
    std::set<std::vector<int>> deals;
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        engine::random().seed(seed);
        auto scene = LevelScreen::createScene();
        auto* room = dynamic_cast<LevelScreen*>(scene->children().front());
        ASSERT_NE(room, nullptr);
        std::vector<int> deal(room->operationOrder.begin() + 1, room->operationOrder.end());
        std::vector<int> sorted = deal;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int>{1, 2, 3, 4})) << "seed " << seed;
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(room->bubbles[i]->tag(), deal[i - 1]);
            EXPECT_EQ(room->bubbles[i]->pictureName(),
                      "LSurgP" + std::to_string(deal[i - 1]) + ".png");
        }
        deals.insert(deal);
    }
    EXPECT_EQ(deals.size(), 24u);  // every order turns up
}

TEST_F(WaitingRoomTest, MembersAreNamedWithTheGamesNumbering) {
    openRoom();
    for (int i = 1; i <= 4; ++i) {
        for (const char* member : {"backdrops", "chairs", "bubbles", "patients"}) {
            const std::string path = "LevelScreen/" + std::string(member) + "[" +
                                     std::to_string(i) + "]";
            EXPECT_NE(findNode(path), nullptr) << path;
        }
    }
    for (int i = 1; i <= 5; ++i) {
        engine::Node* item = findNode("LevelScreen/table/tableItems[" + std::to_string(i) + "]");
        ASSERT_NE(item, nullptr) << i;
        EXPECT_EQ(item->parent(), findNode("LevelScreen/table"));
    }
    for (const char* path : {"LevelScreen/room", "LevelScreen/homeButton",
                             "LevelScreen/moreGamesButton"}) {
        EXPECT_NE(findNode(path), nullptr) << path;
    }
    EXPECT_EQ(findNode("LevelScreen/homeButton")->position(), Vec2(70, 940));
    EXPECT_EQ(findNode("LevelScreen/table")->position(), Vec2(384, -65));
}

TEST_F(WaitingRoomTest, PatientsWalkInWithTheirSoundsAndBubblesGrowInTurn) {
    LevelScreen* room = openRoom();
    advance(2.6);
    const std::vector<std::string> sounds = soundsPlayed();
    ASSERT_GE(sounds.size(), 5u);
    const std::vector<std::string> entrances(sounds.begin(), sounds.begin() + 4);
    EXPECT_EQ(std::count(entrances.begin(), entrances.end(), "entry_sfx.mp3"), 4);
    const int groans = timesPlayed("when_picking_pliers.mp3") + timesPlayed("aaah_sound.mp3");
    EXPECT_EQ(groans, 1);  // the last patient's
    const Vec2 seats[] = {{195, 420}, {490, 420}, {195, 185}, {490, 220}};
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(room->patients[i]->position(), seats[i - 1]);
    EXPECT_EQ(timesPlayed("ZoomIn2.mp3"), 0);
    advance(0.8);
    EXPECT_EQ(timesPlayed("ZoomIn2.mp3"), 4);
}

TEST_F(WaitingRoomTest, NoBubbleCanBeChosenBeforeItGrows) {
    for (int i = 1; i <= 4; ++i) {
        restart();
        clearRecords();
        LevelScreen* room = openRoom();
        const double grows = 2.5 + 0.2 * i;
        advance(grows - 1.0 / 60 - 1.0 / 60);  // the tap's own frame lands just before
        tap(worldCentre(room->bubbles[i]));
        EXPECT_FALSE(room->selectionMade) << i;
        EXPECT_TRUE(sceneChanges.empty()) << i;
        advance(0.3);
        tap(worldCentre(room->bubbles[i]));
        EXPECT_TRUE(room->selectionMade) << i;
        EXPECT_EQ(CharNo, i);
        EXPECT_EQ(LEVEL_NO, room->operationOrder[i]);
        ASSERT_EQ(sceneChanges.size(), 1u) << i;
        EXPECT_EQ(sceneChanges[0].scene, "LoadingScreen");
        EXPECT_DOUBLE_EQ(sceneChanges[0].fade, 1.0);
    }
}

TEST_F(WaitingRoomTest, ChoosingSparklesAndAllowsOneChoiceOnly) {
    LevelScreen* room = openRoom();
    advance(5.0);
    clearRecords();
    room->onTouchBegan(worldCentre(room->bubbles[3]));
    room->onTouchBegan(worldCentre(room->bubbles[1]));
    EXPECT_EQ(CharNo, 3);
    EXPECT_EQ(LEVEL_NO, room->operationOrder[3]);
    EXPECT_EQ(sceneChanges.size(), 1u);
    EXPECT_EQ(soundsPlayed(),
              (std::vector<std::string>{"Other button.mp3", "ParticleSound2.mp3"}));
    int sparkles = 0;
    for (engine::Node* child : room->children()) {
        if (std::string(child->typeName()) != "ParticleSystem") continue;
        ++sparkles;
        EXPECT_EQ(child->localZOrder(), 50);
        EXPECT_EQ(child->position(), room->bubbles[3]->position());
    }
    EXPECT_EQ(sparkles, 1);
}

TEST_F(WaitingRoomTest, ChosenOperationOpensThroughTheLoadingScreen) {
    LevelScreen* room = openRoom();
    advance(4.0);
    const int bubble = static_cast<int>(
        std::find(room->operationOrder.begin() + 1, room->operationOrder.end(), 2) -
        room->operationOrder.begin());
    tap(worldCentre(room->bubbles[bubble]));
    EXPECT_EQ(CharNo, bubble);
    EXPECT_EQ(LEVEL_NO, 2);
    advance(1.5);
    EXPECT_EQ(stack(), std::vector<std::string>{"LoadingScreen"});
    advance(5);  // the loading screen opens the operation after 5 s
    EXPECT_EQ(stack(), std::vector<std::string>{"Surgery2"});
}

TEST_F(WaitingRoomTest, HomeGoesToTheMenuAndThenMoreGamesNoLongerReacts) {
    LevelScreen* room = openRoom();
    LEVEL_NO = 20;
    clearRecords();
    room->onTouchBegan(worldCentre(room->homeButton));
    EXPECT_EQ(LEVEL_NO, 0);
    ASSERT_EQ(sceneChanges.size(), 1u);
    EXPECT_EQ(sceneChanges[0].scene, "HelloWorld");
    EXPECT_DOUBLE_EQ(sceneChanges[0].fade, 1.0);
    EXPECT_EQ(room->homeButton->opacity(), 254);
    room->onTouchBegan(worldCentre(room->homeButton));
    room->onTouchBegan(worldCentre(room->moreGamesButton));
    EXPECT_EQ(sceneChanges.size(), 1u);
    EXPECT_TRUE(openedUrls().empty());
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
}

TEST_F(WaitingRoomTest, MoreGamesOpensTheStorePage) {
    openRoom();
    tapNode("LevelScreen/moreGamesButton");
    EXPECT_EQ(openedUrls(), std::vector<std::string>{more_link});
    EXPECT_TRUE(sceneChanges.empty());
}

TEST_F(WaitingRoomTest, BackKeyReturnsToTheMenuLeavingTheLevelAlone) {
    LEVEL_NO = 3;
    openRoom();
    keyOther();
    EXPECT_TRUE(sceneChanges.empty());
    keyBack();
    ASSERT_EQ(sceneChanges.size(), 1u);
    EXPECT_EQ(sceneChanges[0].scene, "HelloWorld");
    EXPECT_DOUBLE_EQ(sceneChanges[0].fade, 1.0);
    EXPECT_EQ(LEVEL_NO, 3);
    advance(1.5);
    EXPECT_EQ(stack(), std::vector<std::string>{"HelloWorld"});
}

TEST_F(WaitingRoomTest, APatientGroansEveryTenSeconds) {
    openRoom();
    advance(5);
    clearRecords();
    advance(5 - 1.0 / 60);
    EXPECT_TRUE(soundsPlayed().empty());
    advance(1.0 / 60);
    ASSERT_EQ(soundsPlayed().size(), 1u);
    EXPECT_TRUE(soundsPlayed()[0] == "when_picking_pliers.mp3" ||
                soundsPlayed()[0] == "aaah_sound.mp3");
    advance(10);
    EXPECT_EQ(soundsPlayed().size(), 2u);
}

}  // namespace
