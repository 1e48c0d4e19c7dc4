#include "engine/core/layer.hpp"

#include "engine/core/director.hpp"

namespace engine {

Layer::Layer() {
    setContentSize(Director::get().visibleSize());
    setAnchorPoint({0.5f, 0.5f});
}

// The position is the lower-left corner; scale and rotation turn about the anchor (the
// centre), so a tall layout's vertical scale keeps the screen centre where it was.
Affine Layer::nodeToParentTransform() const {
    Size s = contentSize();
    Vec2 pivot{anchorPoint().x * s.width, anchorPoint().y * s.height};
    return Affine::translation(position() + pivot) * Affine::rotation(rotation()) *
           Affine::scaling(scaleX(), scaleY()) * Affine::translation(-pivot);
}

void Layer::listenToTouches() {
    TouchListener l;
    l.began = [this](Vec2 p) { return onTouchBegan(p); };
    l.moved = [this](Vec2 p) { onTouchMoved(p); };
    l.ended = [this](Vec2 p) { onTouchEnded(p); };
    addTouchListener(std::move(l));
}

void Layer::listenToKeys() {
    KeyListener l;
    l.released = [this](Key k) { onKeyReleased(k); };
    addKeyListener(std::move(l));
}

Scene::Scene() { setContentSize(Director::get().visibleSize()); }

Scene::Scene(std::string className) : Scene() { setName(std::move(className)); }

}  // namespace engine
