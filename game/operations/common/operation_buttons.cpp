#include "game/operations/common/operation_buttons.hpp"

#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "game/app/globals.hpp"
#include "game/menus/ad_popup.hpp"
#include "game/menus/loading_screen.hpp"
#include "game/operations/common/checked.hpp"
#include "game/operations/common/op_sound.hpp"
#include "game/platform/host.hpp"
#include "game/toolkit/generator.hpp"

using namespace engine;

namespace op {

namespace {
constexpr double kSceneFade = 1.0;
const Vec2 kNextLeaves{1100, 750};
constexpr int kOpen = 255;     // a button that still answers
constexpr int kPressed = 254;  // pressed once: answers no more
constexpr int kWaiting = 250;  // the next button before the operation is done

void pushBackPopup() {
    kroHideBannerAds();
    Director::get().pushScene(Ad_Popup::createScene());
}
}  // namespace

void OperationButtons::build(Layer* layer, const ButtonsLayout& layout) {
    layout_ = layout;
    const Vec2 up{0, layout.btnOffset};
    levelButton = Gen.GetSprite(layer, 0, "UI_Level.png", layout.level + up, layout.z);
    levelButton->setName("levelButton");
    moreGamesButton = Gen.GetSprite(layer, 0, "UI_MoreGames.png", layout.moreGames + up, layout.z);
    moreGamesButton->setName("moreGamesButton");
    moreGamesButton->runAction(repeatForever(sequence(
        scaleTo(0.15, 0.4f, 1.0f), scaleTo(0.15, 1.0f, 0.4f), scaleTo(0.15, 1.0f), delay(1))));
    if (!layout.withNext) return;
    // Far right is not out of reach in every frame (a square frame shows x 7000): until the
    // operation is done the button is also hidden and waiting, which no touch can press.
    nextButton = Gen.GetSprite(layer, 0, "UI_Next.png", layout.nextHidden + up, layout.z, kWaiting);
    nextButton->setVisible(false);
    nextButton->setName("nextButton");
}

bool OperationButtons::touch(Vec2 p) {
    if (!present(moreGamesButton) || !present(levelButton)) return false;  // never built
    if (moreGamesButton->boundingBox().contains(p)) {
        pressMoreGames();
        return true;
    }
    if (levelButton->boundingBox().contains(p) && levelButton->opacity() == kOpen) {
        pressLevel();
        return true;
    }
    if (nextButton && nextButton->boundingBox().contains(p) && nextButton->opacity() == kOpen) {
        pressNext();
        return true;
    }
    return false;
}

void OperationButtons::pressMoreGames() {
    playSound("Other button.mp3");
    if (layout_.morePressStopsSquash)
        Gen.PressButton(moreGamesButton, 1);
    else
        moreGamesButton->runAction(sequence(scaleTo(0.2, 0.8f), scaleTo(0.2, 1.0f)));
    openURL(more_link);
}

void OperationButtons::pressLevel() {
    stopForPopup();
    playSound("Other button.mp3");
    Gen.PressButton(levelButton, 1);
    pushBackPopup();
}

void OperationButtons::pressNext() {
    stopAllSounds();
    playSound("Other button.mp3");
    nextButton->setOpacity(kPressed);
    nextButton->runAction(sequence(scaleTo(0.1, 0.9f), scaleTo(0.1, 1.0f), delay(0.5),
                                   moveTo(0.5, kNextLeaves)));
    LEVEL_NO = kLevelWaitingRoom;
    kroShowInterstitialAds();
    Director::get().replaceScene(LoadingScreen::createScene(), kSceneFade);
}

void OperationButtons::showNext() {
    if (!nextButton) return;
    nextButton->setPosition(layout_.nextShown + Vec2{0, layout_.btnOffset});
    nextButton->setVisible(true);
    nextButton->setOpacity(kOpen);
    nextButton->runAction(repeatForever(sequence(scaleTo(0.2, 0.8f), scaleTo(0.2, 1.0f))));
}

// Silent under the popup: a crank or a scrub that was running does not loop on, and the
// scene forgets that it was sounding.
void OperationButtons::stopForPopup() {
    stopAllSounds();
    if (stopWork_) stopWork_();
}

void OperationButtons::openBackKeyPopup() {
    stopForPopup();
    is_keyback_clicked = true;
    pushBackPopup();
}

}  // namespace op
