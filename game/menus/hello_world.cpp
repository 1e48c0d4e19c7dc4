#include "game/menus/hello_world.hpp"

#include "engine/assets/scene_files.hpp"
#include "engine/audio/audio_player.hpp"
#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/skeleton/skeleton_node.hpp"
#include "game/app/globals.hpp"
#include "game/menus/level_screen.hpp"
#include "game/menus/loading_screen.hpp"
#include "game/platform/host.hpp"
#include "game/toolkit/generator.hpp"

using engine::Vec2;

namespace {
constexpr Vec2 kCharacterPos{-150, -25};
constexpr Vec2 kRatePos{675, 150};
constexpr Vec2 kMoreGamesPos{500, 150};
constexpr Vec2 kSoundPos{90, 150};
constexpr Vec2 kPlayPos{585, 365};
constexpr Vec2 kTitleStart{500, 1500};  // above the screen
constexpr Vec2 kTitleLanding{500, 725};

constexpr double kTitleWait = 0.7;
constexpr double kTitleDrop = 0.8;
constexpr double kEyeAnimationDelay = 1.5;  // the title has landed by then
constexpr double kFade = 1.0;

constexpr float kMusicOnVolume = 0.3f;
constexpr float kEffectsOnVolume = 1.0f;

const char* const kButtonSound = "Other button.mp3";
const char* const kSoundOnPicture = "mainscreen_sound.png";
const char* const kSoundOffPicture = "mainscreen_mute.png";

engine::AudioPlayer& audio() { return engine::Director::get().audio(); }

void playIfSoundOn(const char* file) {
    if (MUSIC == 1) audio().playEffect(file);
}
}  // namespace

std::unique_ptr<engine::Scene> HelloWorld::createScene() {
    return engine::sceneWith<HelloWorld>("HelloWorld");
}

bool HelloWorld::init() {
    applyTallLayout(this);
    buildNodes();
    dropTitle();
    listenToTouches();
    scheduleOnce("eyeAnimation", [this] { eyeAnimation(kEyeAnimationDelay); },
                 kEyeAnimationDelay);
    listenToKeys();
    return true;
}

void HelloWorld::buildNodes() {
    const engine::Size visible = engine::Director::get().visibleSize();
    background = Gen.GetSprite(this, 0, "mainscreenbg.png",
                               Vec2{visible.width / 2, visible.height / 2});
    background->setName("background");

    auto character = engine::SkeletonNode::create("MainScrn.json", "MainScrn.atlas", 1);
    character->setName("menuCharacter");
    character->setPosition(kCharacterPos);
    character->setScale(1);
    menuCharacter = addChild(std::move(character));
    menuCharacter->setAnimation(0, "Idle", true);

    rateButton = Gen.GetSprite(this, 0, "mainscreen_Rate.png", kRatePos);
    rateButton->setName("rateButton");
    moreGamesButton = Gen.GetSprite(this, 0, "mainscreen_moregames.png", kMoreGamesPos);
    moreGamesButton->setName("moreGamesButton");
    soundButton = Gen.GetSprite(this, 0, MUSIC == 1 ? kSoundOnPicture : kSoundOffPicture,
                                kSoundPos);
    soundButton->setName("soundButton");
    playButton = Gen.GetSprite(this, 0, "mainscreen_play.png", kPlayPos);
    playButton->setName("playButton");
    playButton->setScale(0);  // unseen (and not hittable) until eyeAnimation
    title = Gen.GetSprite(this, 0, "MSTitle.png", kTitleStart);
    title->setName("title");
}

void HelloWorld::dropTitle() {
    title->runAction(engine::sequence(
        engine::delay(kTitleWait), engine::call([] { playIfSoundOn("ZInOut.mp3"); }),
        engine::easeBackOut(engine::moveTo(kTitleDrop, kTitleLanding)),
        engine::call([] { playIfSoundOn("TitleVac.mp3"); })));
}

void HelloWorld::eyeAnimation(float) {
    title->runAction(engine::repeatForever(engine::sequence(
        engine::jumpTo(1.0, kTitleLanding, 20, 2), engine::delay(2))));

    // The first squash brings the play button out of scale 0.
    auto squash = engine::sequence(engine::scaleTo(0.2, 0.8f, 1.0f),
                                   engine::scaleTo(0.2, 1.0f, 0.8f), engine::scaleTo(0.2, 1.0f));
    playButton->runAction(engine::repeatForever(engine::sequence(
        engine::spawn(engine::jumpTo(0.8, kPlayPos, 5, 2), std::move(squash)),
        engine::delay(1))));
}

void HelloWorld::pressSmall(engine::Node* button) {
    button->runAction(engine::sequence(engine::scaleTo(0.1, 0.9f), engine::scaleTo(0.2, 1.0f)));
}

void HelloWorld::toggleSound() {
    if (MUSIC == 1) {
        audio().setMusicVolume(0);
        audio().setEffectsVolume(0);
        soundButton->setPicture(kSoundOffPicture);
        MUSIC = 0;
    } else {
        audio().setMusicVolume(kMusicOnVolume);
        audio().setEffectsVolume(kEffectsOnVolume);
        soundButton->setPicture(kSoundOnPicture);
        MUSIC = 1;
    }
}

bool HelloWorld::onTouchBegan(Vec2 world) {
    const Vec2 p = convertToNodeSpace(world);
    // Every button under the point acts, in this order.
    if (moreGamesButton->boundingBox().contains(p) && moreGamesButton->opacity() == 255) {
        pressSmall(moreGamesButton);
        audio().playEffect(kButtonSound);
        openURL(more_link);
    }
    if (rateButton->boundingBox().contains(p) && rateButton->opacity() == 255) {
        pressSmall(rateButton);
        audio().playEffect(kButtonSound);
        openURL(rate_link);
    }
    if (soundButton->boundingBox().contains(p)) {
        pressSmall(soundButton);
        toggleSound();
        audio().playEffect(kButtonSound);  // heard only when sound was just switched on
    }
    if (playButton->boundingBox().contains(p) && playButton->opacity() == 255) {
        playButton->setOpacity(254);
        playButton->runAction(engine::sequence(engine::scaleTo(0.1, 1.0f, 1.1f),
                                               engine::scaleTo(0.1, 1.0f, 1.0f)));
        audio().playEffect(kButtonSound);
        openWaitingRoom();
    }
    return true;
}

// Straight in when the waiting room's files are here; else through the loading screen,
// which waits for them.
void HelloWorld::openWaitingRoom() {
    if (engine::sceneFilesHere("LevelScreen")) {
        engine::Director::get().replaceScene(LevelScreen::createScene(), kFade);
        return;
    }
    LEVEL_NO = kLevelWaitingRoom;
    engine::Director::get().replaceScene(LoadingScreen::createScene(), kFade);
}

void HelloWorld::onTouchMoved(Vec2) {}
void HelloWorld::onTouchEnded(Vec2) {}

void HelloWorld::onKeyReleased(engine::Key key) {
    if (key == engine::Key::Back) kroExitByBackKey();
}
