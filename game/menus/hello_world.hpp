// HelloWorld: the main menu. Title, a waving character, play (to the waiting room), the
// sound switch, rate and more games; the back key leaves the app through the host.
#pragma once

#include <memory>

#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"

namespace engine { class SkeletonNode; }

class HelloWorld : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    void eyeAnimation(float dt);

    bool onTouchBegan(engine::Vec2 world) override;
    void onTouchMoved(engine::Vec2 world) override;
    void onTouchEnded(engine::Vec2 world) override;
    void onKeyReleased(engine::Key key) override;

    engine::Sprite* background = nullptr;
    engine::SkeletonNode* menuCharacter = nullptr;
    engine::Sprite* playButton = nullptr;
    engine::Sprite* soundButton = nullptr;
    engine::Sprite* rateButton = nullptr;
    engine::Sprite* moreGamesButton = nullptr;
    engine::Sprite* title = nullptr;

private:
    void openWaitingRoom();
    void buildNodes();
    void dropTitle();
    void pressSmall(engine::Node* button);
    void toggleSound();
};
