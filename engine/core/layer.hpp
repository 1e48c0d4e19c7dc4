// Layer and Scene. A layer's content size is the visible size; it scales and rotates about
// its centre while its position is its lower-left corner (so a vertical scale of 0.8 keeps
// the screen centre fixed). A scene is a node the size of the screen; its name is the class
// name of the screen it holds.
#pragma once

#include <memory>
#include <string>

#include "engine/core/input.hpp"
#include "engine/core/node.hpp"

namespace engine {

class Layer : public Node {
public:
    Layer();  // content size = visible size, anchor (0.5, 0.5), position (0, 0)
    [[nodiscard]] Affine nodeToParentTransform() const override;
    [[nodiscard]] const char* typeName() const override { return "Layer"; }

    // The build step of a screen; false when it fails.
    virtual bool init() { return true; }

    // Screens override these; touch points arrive in world coordinates.
    virtual bool onTouchBegan(Vec2 world) { (void)world; return true; }
    virtual void onTouchMoved(Vec2 world) { (void)world; }
    virtual void onTouchEnded(Vec2 world) { (void)world; }
    virtual void onKeyReleased(Key key) { (void)key; }

protected:
    // Registers a one-by-one, swallowing touch listener bound to the three handlers.
    void listenToTouches();
    // Registers a key listener bound to onKeyReleased.
    void listenToKeys();
};

class Scene : public Node {
public:
    Scene();  // content size = visible size
    explicit Scene(std::string className);
    [[nodiscard]] const char* typeName() const override { return "Scene"; }
};

// The usual `createScene()` of a screen: a scene named after the screen holding one layer.
// The layer's own name is left empty so that paths read "Surgery1/levelButton".
template <class L, class... Args>
std::unique_ptr<Scene> sceneWith(const std::string& className, Args&&... args) {
    auto scene = std::make_unique<Scene>(className);
    auto layer = std::make_unique<L>(std::forward<Args>(args)...);
    L* raw = layer.get();
    scene->addChild(std::move(layer));
    if (!raw->init()) scene->removeAllChildren();  // a failed build leaves the scene empty
    return scene;
}

}  // namespace engine
