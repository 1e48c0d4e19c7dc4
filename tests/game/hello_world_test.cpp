// The main menu: the title's entrance, the play button that appears at 1.5 s, the sound
// switch, the store buttons and the back key.
#include "engine/core/sprite.hpp"
#include "game/menus/hello_world.hpp"
#include "game_fixture.hpp"

using engine::Vec2;

namespace {

class MainMenuTest : public gametest::GameTest {
protected:
    HelloWorld* openMenu() {
        runScene(HelloWorld::createScene());
        return screen<HelloWorld>();
    }
    [[nodiscard]] std::vector<std::pair<std::string, float>> volumes() const {
        std::vector<std::pair<std::string, float>> changes;
        for (const auto& event : audio.events()) {
            if (event.kind == engine::AudioEvent::Kind::Volume) {
                changes.emplace_back(event.channel, event.value);
            }
        }
        return changes;
    }
};

TEST_F(MainMenuTest, BuildsEveryMemberNamedAndPlaced) {
    HelloWorld* menu = openMenu();
    const struct {
        const char* path;
        Vec2 pos;
    } members[] = {{"HelloWorld/background", {384, 512}}, {"HelloWorld/menuCharacter", {-150, -25}},
                   {"HelloWorld/rateButton", {675, 150}}, {"HelloWorld/moreGamesButton", {500, 150}},
                   {"HelloWorld/soundButton", {90, 150}},  {"HelloWorld/playButton", {585, 365}},
                   {"HelloWorld/title", {500, 1500}}};
    for (const auto& member : members) {
        engine::Node* node = findNode(member.path);
        ASSERT_NE(node, nullptr) << member.path;
        EXPECT_EQ(node->position(), member.pos) << member.path;
    }
    EXPECT_EQ(menu->playButton->scale(), 0);
    EXPECT_FLOAT_EQ(menu->scaleY(), 0.8f);
}

TEST_F(MainMenuTest, SoundPictureFollowsTheSwitchOnlyOneCountingAsOn) {
    const struct {
        int music;
        const char* picture;
    } cases[] = {{1, "mainscreen_sound.png"}, {0, "mainscreen_mute.png"}, {2, "mainscreen_mute.png"}};
    for (const auto& c : cases) {
        MUSIC = c.music;
        restart();
        EXPECT_EQ(openMenu()->soundButton->pictureName(), c.picture) << c.music;
    }
}

TEST_F(MainMenuTest, TitleDropsWithItsSoundsOnlyWhenSoundIsOn) {
    for (int music : {1, 0}) {
        MUSIC = music;
        restart();
        clearRecords();
        HelloWorld* menu = openMenu();
        advance(0.7 - 1.0 / 60);
        EXPECT_TRUE(soundsPlayed().empty());
        advance(1.0 / 60);
        EXPECT_EQ(timesPlayed("ZInOut.mp3"), music);
        advance(0.8);
        EXPECT_EQ(menu->title->position(), Vec2(500, 725)) << music;
        EXPECT_EQ(timesPlayed("TitleVac.mp3"), music);
    }
}

TEST_F(MainMenuTest, PlayButtonCannotBeHitBeforeItAppears) {
    HelloWorld* menu = openMenu();
    const Vec2 play = worldCentre(menu->playButton);
    advance(1.4);
    tap(play);
    EXPECT_TRUE(sceneChanges.empty());
    EXPECT_EQ(menu->playButton->opacity(), 255);
    advance(0.4);  // eyeAnimation has begun to bring it out
    EXPECT_GT(menu->playButton->scale(), 0);
    tap(play);
    ASSERT_EQ(sceneChanges.size(), 1u);
    EXPECT_EQ(sceneChanges[0].scene, "LevelScreen");
    EXPECT_DOUBLE_EQ(sceneChanges[0].fade, 1.0);
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
    EXPECT_EQ(LEVEL_NO, 0);  // the waiting room is opened directly
}

TEST_F(MainMenuTest, SecondPlayTapDoesNothing) {
    HelloWorld* menu = openMenu();
    advance(2.5);
    const Vec2 play = worldCentre(menu->playButton);
    menu->onTouchBegan(play);
    menu->onTouchBegan(play);
    EXPECT_EQ(sceneChanges.size(), 1u);
    EXPECT_EQ(menu->playButton->opacity(), 254);
    EXPECT_EQ(timesPlayed("Other button.mp3"), 1);
}

TEST_F(MainMenuTest, SoundSwitchSetsBothVolumesAndKeepsTheMusic) {
    audio.playMusic("BGSound.mp3", true);
    HelloWorld* menu = openMenu();
    audio.clearEvents();
    tapNode("HelloWorld/soundButton");
    EXPECT_EQ(MUSIC, 0);
    EXPECT_EQ(menu->soundButton->pictureName(), "mainscreen_mute.png");
    EXPECT_EQ(volumes(), (std::vector<std::pair<std::string, float>>{{"music", 0}, {"effects", 0}}));
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
    EXPECT_EQ(audio.musicFile(), "BGSound.mp3");

    advance(0.5);
    audio.clearEvents();
    tapNode("HelloWorld/soundButton");
    EXPECT_EQ(MUSIC, 1);
    EXPECT_EQ(menu->soundButton->pictureName(), "mainscreen_sound.png");
    EXPECT_EQ(volumes(),
              (std::vector<std::pair<std::string, float>>{{"music", 0.3f}, {"effects", 1.0f}}));
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"Other button.mp3"});
}

TEST_F(MainMenuTest, StoreButtonsOpenTheirAddresses) {
    // The two sit side by side: touch each near its outer edge, clear of the other.
    const struct {
        const char* path;
        std::string* link;
        float edge;  // 0 left, 1 right
    } buttons[] = {{"HelloWorld/moreGamesButton", &more_link, 0.1f},
                   {"HelloWorld/rateButton", &rate_link, 0.9f}};
    for (const auto& button : buttons) {
        restart();
        clearRecords();
        openMenu();
        const engine::Rect box = findNode(button.path)->worldBoundingBox();
        tap({box.minX() + box.size.width * button.edge, box.center().y});
        EXPECT_EQ(openedUrls(), std::vector<std::string>{*button.link}) << button.path;
        EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"Other button.mp3"}) << button.path;
        EXPECT_TRUE(sceneChanges.empty());
    }
}

TEST_F(MainMenuTest, BackKeyLeavesThroughTheHostOtherKeysDoNothing) {
    openMenu();
    keyOther();
    EXPECT_TRUE(hostCalls().empty());
    keyBack();
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"exitByBackKey"});
    EXPECT_TRUE(sceneChanges.empty());
}

TEST_F(MainMenuTest, TitleAndPlayButtonBounceInPlaceForever) {
    HelloWorld* menu = openMenu();
    advance(1.5 + 0.25);
    EXPECT_NEAR(menu->title->position().y, 745, 0.5);  // top of the first jump
    advance(1.8 * 4 + 1.2 - 0.25);                       // resting after the fifth bounce
    EXPECT_EQ(menu->playButton->position(), Vec2(585, 365));
    EXPECT_NEAR(menu->playButton->scale(), 1, 1e-4);
    EXPECT_EQ(menu->title->position().x, 500);
    EXPECT_GT(menu->playButton->numberOfRunningActions(), 0);
}

}  // namespace
