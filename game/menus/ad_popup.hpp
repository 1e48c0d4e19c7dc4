// Ad_Popup: "leave the operation?" pushed over an operation by the back key or the level
// button. Yes leaves for the waiting room through a loading screen; no pops it and the
// operation goes on exactly where it was. It takes every touch while shown.
#pragma once

#include <memory>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"

class Ad_Popup : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    bool onTouchBegan(engine::Vec2 world) override;
    void onTouchMoved(engine::Vec2 world) override;
    void onTouchEnded(engine::Vec2 world) override;
    void onKeyReleased(engine::Key key) override;

    // popupBackground's opacity is the answered mark: 255 open, 254 answered.
    engine::Sprite* popupBackground = nullptr;
    engine::Sprite* popupFrame = nullptr;
    engine::Sprite* popupText = nullptr;
    engine::Sprite* yesButton = nullptr;
    engine::Sprite* noButton = nullptr;

private:
    [[nodiscard]] bool answer(engine::Sprite* button, engine::Vec2 p);
};
