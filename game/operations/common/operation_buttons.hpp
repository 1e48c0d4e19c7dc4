// The three buttons every operation shows: level (opens the back-key popup), more games
// (opens the store page) and next (hidden far right until the operation is done, then it
// leads back to the waiting room). Positions and z-order come from the scene.
#pragma once

#include <functional>
#include <string>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"

namespace op {

struct ButtonsLayout {
    int z = 15;
    float btnOffset = 0;  // BtnPosI5 of the tall layout
    // Operations 2 and 4 press the more-games button with the toolkit's PressButton, which
    // also ends its squash loop; operations 1 and 3 give it a plain pulse.
    bool morePressStopsSquash = false;
    // The braces game has no next button: it closes itself.
    bool withNext = true;
    engine::Vec2 level{70, 820};
    engine::Vec2 moreGames{700, 820};
    engine::Vec2 nextHidden{7000, 700};
    engine::Vec2 nextShown{700, 700};
};

class OperationButtons {
public:
    // Creates the buttons (named levelButton, moreGamesButton, nextButton) in that order;
    // nextButton stays null without withNext.
    void build(engine::Layer* layer, const ButtonsLayout& layout);
    // Tests the buttons in order, first hit wins; the point is in the layer's coordinates.
    // Returns true when a button acted.
    bool touch(engine::Vec2 p);
    // The scene's members of these names get the buttons.
    void publish(engine::Sprite*& level, engine::Sprite*& moreGames, engine::Sprite*& next) const {
        level = levelButton;
        moreGames = moreGamesButton;
        next = nextButton;
    }
    // Brings the next button into view and pulses it forever.
    void showNext();
    // The back key over the scene: the popup opens as from the level button, and the key is
    // remembered for the loading screen.
    void openBackKeyPopup();
    // What the scene keeps going while a tool works (a loop's flag, a crank's handle). It
    // stops with every effect when the popup opens, by key or button, so that the first
    // stroke after "no" starts the loop again.
    void onPopupStopWork(std::function<void()> stopWork) { stopWork_ = std::move(stopWork); }

    engine::Sprite* levelButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    engine::Sprite* nextButton = nullptr;

private:
    void pressMoreGames();
    void pressLevel();
    void pressNext();
    void stopForPopup();
    ButtonsLayout layout_;
    std::function<void()> stopWork_;
};

}  // namespace op
