// The back-key popup over a running operation: it takes every touch, answers once, "no"
// resumes the operation exactly, "yes" leaves for the waiting room as the only scene.
#include "engine/core/action.hpp"
#include "game/menus/ad_popup.hpp"
#include "game_fixture.hpp"

using engine::Vec2;

namespace {

// Stands in for an operation: counts the touches that reach it, moves a tool and keeps a
// timer, so a pause and a resume show.
class FakeOperation : public engine::Layer {
public:
    bool init() override {
        listenToTouches();
        listenToKeys();
        tool = make<engine::Node>();
        tool->runAction(engine::moveTo(2.0, {200, 0}));
        scheduleOnce("step", [this] { ++stepsFired; }, 1.0);
        return true;
    }
    bool onTouchBegan(Vec2) override { ++touches; return true; }
    void onKeyReleased(engine::Key) override { ++keys; }

    engine::Node* tool = nullptr;
    int touches = 0;
    int keys = 0;
    int stepsFired = 0;
};

class PopupTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        runScene(engine::sceneWith<FakeOperation>("Surgery1"));
        operation = screen<FakeOperation>();
        advance(0.5);
        engine::Director::get().pushScene(Ad_Popup::createScene());
        frames(1);
        popup = screen<Ad_Popup>();
        ASSERT_NE(popup, nullptr);
    }
    FakeOperation* operation = nullptr;
    Ad_Popup* popup = nullptr;
};

TEST_F(PopupTest, AsksForTheRectangleBannerAndShowsItsFiveParts) {
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showRectangleBanner"});
    const struct {
        const char* path;
        Vec2 pos;
    } parts[] = {{"Ad_Popup/popupBackground", {384, 512}}, {"Ad_Popup/popupFrame", {384, 512}},
                 {"Ad_Popup/popupText", {384, 400}},       {"Ad_Popup/yesButton", {220, 250}},
                 {"Ad_Popup/noButton", {520, 250}}};
    for (const auto& part : parts) {
        engine::Node* node = findNode(part.path);
        ASSERT_NE(node, nullptr) << part.path;
        EXPECT_EQ(node->position(), part.pos) << part.path;
    }
    EXPECT_EQ(stack(), (std::vector<std::string>{"Surgery1", "Ad_Popup"}));
}

TEST_F(PopupTest, NoResumesTheOperationExactlyWhereItStopped) {
    const Vec2 pausedAt = operation->tool->position();
    advance(3.0);
    EXPECT_EQ(operation->tool->position(), pausedAt);
    EXPECT_EQ(operation->stepsFired, 0);

    clearRecords();
    tap(worldCentre(popup->noButton));
    EXPECT_EQ(stack(), std::vector<std::string>{"Surgery1"});
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showBanner"});
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
    EXPECT_EQ(LEVEL_NO, 0);
    EXPECT_FALSE(is_rect_load);

    advance(1.5);  // the tool had 1.5 s of its move left
    EXPECT_NEAR(operation->tool->position().x, 200, 1e-3);
    EXPECT_EQ(operation->stepsFired, 1);
    EXPECT_EQ(operation->touches, 0);  // the answer's tap stayed with the popup
}

TEST_F(PopupTest, YesLeavesForTheWaitingRoomThroughALoadingScreenAlone) {
    is_keyback_clicked = true;
    clearRecords();
    tap(worldCentre(popup->yesButton));
    EXPECT_EQ(LEVEL_NO, 20);
    EXPECT_TRUE(is_rect_load);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showBanner"});
    ASSERT_EQ(sceneChanges.size(), 1u);
    EXPECT_EQ(sceneChanges[0].op, engine::SceneOp::ReplaceAll);
    EXPECT_EQ(sceneChanges[0].scene, "LoadingScreen");
    EXPECT_DOUBLE_EQ(sceneChanges[0].fade, 1.0);
    advance(1.2);
    EXPECT_EQ(stack(), std::vector<std::string>{"LoadingScreen"});
    advance(3.5);  // both flags: two interstitials
    EXPECT_EQ(hostCount("showInterstitial"), 2);
    advance(2.0);
    EXPECT_EQ(runningName(), "LevelScreen");
}

// Straight to the handler: during the fade the director would hold the second tap back.
TEST_F(PopupTest, OnlyTheFirstAnswerCounts) {
    const struct {
        const char* first;
        const char* second;
    } cases[] = {{"yes", "yes"}, {"yes", "no"}};  // "no" pops the popup: nothing to tap after
    for (const auto& c : cases) {
        auto scene = Ad_Popup::createScene();
        auto* layer = dynamic_cast<Ad_Popup*>(scene->children().front());
        auto button = [layer](const std::string& which) {
            return which == "yes" ? layer->yesButton : layer->noButton;
        };
        engine::Director::get().pushScene(std::move(scene));
        frames(1);
        clearRecords();
        layer->onTouchBegan(worldCentre(button(c.first)));
        const auto afterFirst = hostCalls();
        layer->onTouchBegan(worldCentre(button(c.second)));
        EXPECT_EQ(hostCalls(), afterFirst) << c.first << " then " << c.second;
        EXPECT_EQ(hostCount("showBanner"), 1);
        EXPECT_EQ(sceneChanges.size(), 1u) << c.first << " then " << c.second;
        EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
        EXPECT_EQ(LEVEL_NO, 20);
        EXPECT_EQ(layer->popupBackground->opacity(), 254);
        restart();
        LEVEL_NO = 0;
        is_rect_load = false;
    }
}

TEST_F(PopupTest, BackKeyAndTapsOutsideTheButtonsChangeNothing) {
    clearRecords();
    keyBack();
    for (Vec2 p : {Vec2{384, 900}, Vec2{50, 50}, Vec2{384, 512}}) tap(p);
    EXPECT_EQ(stack(), (std::vector<std::string>{"Surgery1", "Ad_Popup"}));
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_TRUE(soundsPlayed().empty());
    EXPECT_EQ(popup->popupBackground->opacity(), 255);
    EXPECT_EQ(operation->touches, 0);
    EXPECT_EQ(operation->keys, 0);
}

}  // namespace
