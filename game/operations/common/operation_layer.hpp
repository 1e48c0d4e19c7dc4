// OperationLayer: the layer every operation scene is. It listens to touches and keys from
// the start; its touches go to the scene's tool cycle (`cycle_`) and the back key opens the
// scene's leave popup (`buttons_`), so no scene writes these out again. The scene names its
// OperationLayer a friend to lend it the two.
#pragma once

#include "engine/core/layer.hpp"

namespace op {

template <class Scene>
class OperationLayer : public engine::Layer {
public:
    OperationLayer() {
        listenToKeys();
        listenToTouches();
    }
    bool onTouchBegan(engine::Vec2 world) override { return scene().cycle_.touchBegan(world); }
    void onTouchMoved(engine::Vec2 world) override { scene().cycle_.touchMoved(world); }
    void onTouchEnded(engine::Vec2 world) override { scene().cycle_.touchEnded(world); }
    void onKeyReleased(engine::Key key) override {
        if (key == engine::Key::Back) scene().buttons_.openBackKeyPopup();
    }

private:
    // Touches and keys come only once the scene is built, so the scene is whole here.
    Scene& scene() { return static_cast<Scene&>(*this); }
};

}  // namespace op
