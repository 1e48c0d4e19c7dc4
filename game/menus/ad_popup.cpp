#include "game/menus/ad_popup.hpp"

#include "engine/audio/audio_player.hpp"
#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "game/app/globals.hpp"
#include "game/menus/loading_screen.hpp"
#include "game/platform/host.hpp"
#include "game/toolkit/generator.hpp"

using engine::Vec2;

namespace {
constexpr Vec2 kCentre{384, 512};
constexpr Vec2 kTextPos{384, 400};
constexpr Vec2 kYesPos{220, 250};
constexpr Vec2 kNoPos{520, 250};
constexpr int kOpen = 255, kAnswered = 254;
constexpr double kFade = 1.0;
}  // namespace

std::unique_ptr<engine::Scene> Ad_Popup::createScene() {
    return engine::sceneWith<Ad_Popup>("Ad_Popup");
}

bool Ad_Popup::init() {
    listenToKeys();
    listenToTouches();
    kroShowRectBannerAds();

    popupBackground = Gen.GetSprite(this, 0, "blur_bg.png", kCentre);
    popupBackground->setName("popupBackground");
    popupFrame = Gen.GetSprite(this, 0, "blur_transport.png", kCentre);
    popupFrame->setName("popupFrame");
    popupText = Gen.GetSprite(this, 0, "blur_txt.png", kTextPos);
    popupText->setName("popupText");
    yesButton = Gen.GetSprite(this, 0, "blur_yes.png", kYesPos);
    yesButton->setName("yesButton");
    noButton = Gen.GetSprite(this, 0, "blur_no.png", kNoPos);
    noButton->setName("noButton");
    return true;
}

// The common part of both answers; false when the point misses or the popup is answered.
bool Ad_Popup::answer(engine::Sprite* button, Vec2 p) {
    if (!button->boundingBox().contains(p) || popupBackground->opacity() != kOpen) return false;
    popupBackground->setOpacity(kAnswered);
    button->runAction(engine::sequence(engine::scaleTo(0.2, 1.1f), engine::scaleTo(0.2, 1.0f)));
    engine::Director::get().audio().playEffect("Other button.mp3");
    kroShowBannerAds();
    return true;
}

bool Ad_Popup::onTouchBegan(Vec2 world) {
    const Vec2 p = convertToNodeSpace(world);
    if (answer(yesButton, p)) {
        is_rect_load = true;
        LEVEL_NO = kLevelWaitingRoom;
        // The operation beneath goes too: the loading screen is the only scene.
        engine::Director::get().replaceAll(LoadingScreen::createScene(), kFade);
    }
    if (answer(noButton, p)) engine::Director::get().popScene();
    return true;
}

void Ad_Popup::onTouchMoved(Vec2) {}
void Ad_Popup::onTouchEnded(Vec2) {}
void Ad_Popup::onKeyReleased(engine::Key) {}  // the back key is ignored while asking
