// LoadingScreen: every major scene change passes through it. It loops its animation, gives
// the host a chance at an interstitial at 3.5 s, and at 5 s opens the scene LEVEL_NO names.
#pragma once

#include <memory>

#include "engine/core/layer.hpp"

namespace engine { class SkeletonNode; }

class LoadingScreen : public engine::Layer {
public:
    static std::unique_ptr<engine::Scene> createScene();
    bool init() override;

    // True when LEVEL_NO `level` leads somewhere (the autoplay tours what the build has).
    [[nodiscard]] static bool opensScene(int level);
    // The scene LEVEL_NO `level` names, built now; null when it names none. The shortcuts
    // that skip the loading screen (the waiting room's way home) take their scene here too.
    [[nodiscard]] static std::unique_ptr<engine::Scene> sceneFor(int level);

    void call_full_ad(float dt);
    void replaceScreen(float dt);

    bool onTouchBegan(engine::Vec2 world) override;
    void onTouchMoved(engine::Vec2 world) override;
    void onTouchEnded(engine::Vec2 world) override;

    engine::SkeletonNode* loadingAnimation = nullptr;
};
