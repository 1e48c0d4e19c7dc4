// Node: the scene graph's element. A parent owns its children; a node owns its actions and
// timers, and destroying it ends them. Removing a node detaches it at once (lookups, updates,
// drawing and hit tests no longer see it); only the freeing waits for the frame's safe point.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Action;
class Scene;
class DrawList;
struct TouchListener;
struct KeyListener;
namespace detail {
struct Runtime;
// Grows whenever something that may show on screen changes (a property, the tree, a
// scene change, an animation step): equal numbers mean the same frame. Read it through
// Director::visualGeneration().
extern std::uint64_t visualGeneration;
}

using ActionPtr = std::unique_ptr<Action>;
using ActionHandle = std::uint64_t;  // 0 never names an action

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- children ----------------------------------------------------------------------
    // Adds and returns the child (typed), which the parent now owns.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int z = 0, int tag = kNoTag) {
        T* raw = child.get();
        adopt(std::unique_ptr<Node>(std::move(child)), z, tag);
        return raw;
    }
    // Creates a T in place and adds it.
    template <class T, class... Args>
    T* make(Args&&... args) {
        return addChild(std::make_unique<T>(std::forward<Args>(args)...));
    }
    void removeChild(Node* child);
    void removeChildByTag(int tag);          // first found; nothing if none
    void removeAllChildren();
    void removeFromParent();
    [[nodiscard]] Node* childByTag(int tag) const;    // first found
    [[nodiscard]] Node* childByName(std::string_view name) const;
    // Depth-first search of the whole subtree (children first in draw order).
    [[nodiscard]] Node* findByName(std::string_view name) const;
    // Sorted in draw order. Removing or adding children changes this very list: copy it
    // before a loop that removes.
    [[nodiscard]] const std::vector<Node*>& children() const {
        if (orderDirty_) sortChildren();
        return ordered_;
    }
    [[nodiscard]] Node* parent() const { return parent_; }
    void reorderChild(Node* child, int z);
    // Takes a child out of this node and hands it back instead of freeing it (to move a
    // node to another parent). Null when it is not a child.
    [[nodiscard]] std::unique_ptr<Node> detachChild(Node* child);
    // Changes the z-order among the siblings (goes last among equal z, like reorderChild).
    void setLocalZOrder(int z);

    // ---- properties --------------------------------------------------------------------
    void setPosition(Vec2 p) { assign(position_, p); }
    void setPosition(float x, float y) { setPosition({x, y}); }
    [[nodiscard]] Vec2 position() const { return position_; }
    void setAnchorPoint(Vec2 a) { assign(anchor_, a); }
    [[nodiscard]] Vec2 anchorPoint() const { return anchor_; }
    void setContentSize(Size s) { assign(contentSize_, s); }
    [[nodiscard]] Size contentSize() const { return contentSize_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy) { assign(scaleX_, sx); assign(scaleY_, sy); }
    void setScaleX(float s) { assign(scaleX_, s); }
    void setScaleY(float s) { assign(scaleY_, s); }
    [[nodiscard]] float scaleX() const { return scaleX_; }
    [[nodiscard]] float scaleY() const { return scaleY_; }
    [[nodiscard]] float scale() const { return scaleX_; }
    void setRotation(float degreesClockwise) { assign(rotation_, degreesClockwise); }
    [[nodiscard]] float rotation() const { return rotation_; }
    // The node's own opacity, 0..255; not passed on to children.
    void setOpacity(int o);
    [[nodiscard]] int opacity() const { return opacity_; }
    void setVisible(bool v) { assign(visible_, v); }
    [[nodiscard]] bool isVisible() const { return visible_; }
    [[nodiscard]] int localZOrder() const { return z_; }
    void setTag(int t) { tag_ = t; }
    [[nodiscard]] int tag() const { return tag_; }
    void setName(std::string n) { name_ = std::move(n); }
    [[nodiscard]] const std::string& name() const { return name_; }
    // Type name for dumps ("Node", "Sprite", "Layer", "Scene", "ParticleSystem", ...).
    [[nodiscard]] virtual const char* typeName() const { return "Node"; }

    // ---- geometry ----------------------------------------------------------------------
    [[nodiscard]] virtual Affine nodeToParentTransform() const;
    [[nodiscard]] Affine nodeToWorldTransform() const;
    [[nodiscard]] Affine worldToNodeTransform() const;
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 world) const;
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle under the node-to-parent transform, axis-aligned.
    [[nodiscard]] Rect boundingBox() const;
    // The same in world coordinates.
    [[nodiscard]] Rect worldBoundingBox() const;

    // ---- actions -----------------------------------------------------------------------
    ActionHandle runAction(ActionPtr action);
    void stopAllActions();
    void stopAction(ActionHandle handle);
    void stopActionByTag(int tag);
    [[nodiscard]] int numberOfRunningActions() const { return actionCount_; }

    // ---- timers (identity = key) -------------------------------------------------------
    // Runs fn once after delay seconds. Scheduling a key that is pending replaces it.
    void scheduleOnce(const std::string& key, std::function<void()> fn, double delay);
    // Runs fn every interval seconds, the first call after one interval.
    void schedule(const std::string& key, std::function<void()> fn, double interval);
    void unschedule(const std::string& key);
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    // Calls fn(dt) every frame, with the timers, until unscheduleUpdate (particles and
    // skeletons use this; a finished system unschedules itself so it costs nothing).
    void scheduleUpdate(std::function<void(double dt)> fn);
    void unscheduleUpdate();

    // ---- input -------------------------------------------------------------------------
    void addTouchListener(TouchListener listener);
    void addKeyListener(KeyListener listener);

    // ---- life --------------------------------------------------------------------------
    // True while the node is in a scene that is on screen and not covered by a pushed scene:
    // only running nodes have their actions and timers advanced.
    [[nodiscard]] bool isRunning() const { return running_; }
    [[nodiscard]] Scene* scene() const;

    // Appends this node and its subtree to a draw list (hidden subtrees skipped).
    virtual void visit(DrawList& list, const Affine& parentToWorld, bool parentDirty) const;

    static constexpr int kNoTag = -1;

protected:
    // Draws the node itself (not its children) in world space; the base draws nothing.
    virtual void draw(DrawList& list, const Affine& toWorld) const;
    virtual void onEnter();  // became running
    virtual void onExit();   // stopped running
    // Something this node shows changed: its transform is computed anew and the frame differs.
    void dirty() {
        transformDirty_ = true;
        ++detail::visualGeneration;
    }
    // Sets a property; only a new value counts as a change.
    template <class T>
    void assign(T& field, const T& value) {
        if (field == value) return;
        field = value;
        dirty();
    }

private:
    friend class Director;
    friend class Scene;
    friend struct detail::Runtime;
    void adopt(std::unique_ptr<Node> child, int z, int tag);
    void setRunningRecursive(bool running);
    void sortChildren() const;

    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> owned_;
    mutable std::vector<Node*> ordered_;  // children in draw order
    mutable bool orderDirty_ = false;
    std::uint64_t arrival_ = 0;           // order of arrival, breaks z ties

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int opacity_ = 255;
    bool visible_ = true;
    int z_ = 0;
    int tag_ = kNoTag;
    std::string name_;
    bool running_ = false;
    mutable bool transformDirty_ = true;
    std::uint64_t resumedTick_ = 0;  // tick in which it last started running
    int actionCount_ = 0;            // live entries in the director's registries
    int timerCount_ = 0;
    int listenerCount_ = 0;
};

}  // namespace engine
