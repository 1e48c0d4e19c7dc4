#include "engine/core/node.hpp"

#include <algorithm>

#include "engine/core/action.hpp"
#include "engine/core/director.hpp"
#include "engine/core/input.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

namespace {
// T(translate) * R(rotation) * S(sx, sy) * T(-pivot), written out.
Affine compose(Vec2 translate, float rotation, float sx, float sy, Vec2 pivot) {
    Affine r = Affine::rotation(rotation);
    Affine m;
    m.a = r.a * sx;
    m.b = r.b * sx;
    m.c = r.c * sy;
    m.d = r.d * sy;
    m.tx = translate.x - (m.a * pivot.x + m.c * pivot.y);
    m.ty = translate.y - (m.b * pivot.x + m.d * pivot.y);
    return m;
}
}  // namespace

Node::Node() = default;

Node::~Node() {
    auto& rt = detail::runtime();
    rt.removeActions(this);
    rt.removeTimers(this);
    rt.removeListeners(this);
    // Children go first, while this node is still whole.
    for (auto& c : owned_) c->parent_ = nullptr;
    owned_.clear();
    ordered_.clear();
}

// ---- children --------------------------------------------------------------------------

void Node::adopt(std::unique_ptr<Node> child, int z, int tag) {
    if (!child) return;
    Node* raw = child.get();
    raw->parent_ = this;
    raw->z_ = z;
    if (tag != kNoTag) raw->tag_ = tag;
    raw->arrival_ = ++detail::runtime().arrival;
    owned_.push_back(std::move(child));
    ordered_.push_back(raw);
    orderDirty_ = true;
    dirty();
    if (running_) raw->setRunningRecursive(true);
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    if (child == nullptr || child->parent_ != this) return nullptr;
    // From the back: the newest children are the ones most often removed.
    auto it = std::find_if(owned_.rbegin(), owned_.rend(),
                           [&](const std::unique_ptr<Node>& p) { return p.get() == child; });
    if (it == owned_.rend()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    owned_.erase(std::next(it).base());
    ordered_.erase(std::find(ordered_.begin(), ordered_.end(), child));
    child->parent_ = nullptr;
    if (child->running_) child->setRunningRecursive(false);
    dirty();
    return out;
}

void Node::removeChild(Node* child) {
    std::unique_ptr<Node> out = detachChild(child);
    if (out) Director::get().deferFree(std::move(out));
}

void Node::removeChildByTag(int tag) { removeChild(childByTag(tag)); }

void Node::removeAllChildren() {
    while (!owned_.empty()) removeChild(owned_.back().get());
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::sortChildren() const {
    if (!orderDirty_) return;
    std::sort(ordered_.begin(), ordered_.end(), [](const Node* l, const Node* r) {
        if (l->z_ != r->z_) return l->z_ < r->z_;
        return l->arrival_ < r->arrival_;
    });
    orderDirty_ = false;
}

Node* Node::childByTag(int tag) const {
    for (Node* c : children())
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::childByName(std::string_view name) const {
    for (Node* c : children())
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::findByName(std::string_view name) const {
    for (Node* c : children()) {
        if (c->name_ == name) return c;
        if (Node* d = c->findByName(name)) return d;
    }
    return nullptr;
}

void Node::reorderChild(Node* child, int z) {
    if (child == nullptr || child->parent_ != this) return;
    child->z_ = z;
    child->arrival_ = ++detail::runtime().arrival;
    orderDirty_ = true;
    dirty();
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        z_ = z;
    }
}

// ---- properties ------------------------------------------------------------------------

void Node::setOpacity(int o) { assign(opacity_, std::clamp(o, 0, 255)); }

// ---- geometry --------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    Vec2 pivot{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    return compose(position_, rotation_, scaleX_, scaleY_, pivot);
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Affine Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }

Vec2 Node::convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- actions ---------------------------------------------------------------------------

ActionHandle Node::runAction(ActionPtr action) {
    if (!action) return 0;
    action->start(this);
    return detail::runtime().addAction(this, std::move(action));
}

void Node::stopAllActions() { detail::runtime().removeActions(this); }

void Node::stopAction(ActionHandle handle) {
    if (actionCount_ == 0 || handle == 0) return;
    auto& rt = detail::runtime();
    for (auto& e : rt.actions)
        if (!e->dead && e->target == this && e->handle == handle) {
            rt.killAction(*e);
            return;
        }
}

void Node::stopActionByTag(int tag) {
    if (actionCount_ == 0) return;
    auto& rt = detail::runtime();
    for (auto& e : rt.actions)
        if (!e->dead && e->target == this && e->action->tag() == tag) {
            rt.killAction(*e);
            return;
        }
}

// ---- timers ----------------------------------------------------------------------------

void Node::scheduleOnce(const std::string& key, std::function<void()> fn, double delay) {
    detail::runtime().addTimer(this, key, std::move(fn), delay, false);
}

void Node::schedule(const std::string& key, std::function<void()> fn, double interval) {
    detail::runtime().addTimer(this, key, std::move(fn), interval, true);
}

void Node::unschedule(const std::string& key) { detail::runtime().removeTimer(this, key); }

void Node::unscheduleAll() { detail::runtime().removeTimers(this); }

bool Node::isScheduled(const std::string& key) const {
    return detail::runtime().hasTimer(this, key);
}

void Node::scheduleUpdate(std::function<void(double dt)> fn) {
    detail::runtime().addUpdate(this, std::move(fn));
}

void Node::unscheduleUpdate() { detail::runtime().removeUpdate(this); }

// ---- input -----------------------------------------------------------------------------

void Node::addTouchListener(TouchListener listener) {
    detail::runtime().addTouch(this, std::move(listener));
}

void Node::addKeyListener(KeyListener listener) {
    detail::runtime().addKey(this, std::move(listener));
}

// ---- life ------------------------------------------------------------------------------

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_ != nullptr) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setRunningRecursive(bool running) {
    if (running_ != running) {
        running_ = running;
        resumedTick_ = detail::runtime().tick;
        if (running) {
            onEnter();
        } else {
            onExit();
        }
    }
    // By index: an onEnter may add children (they arrive already running).
    for (std::size_t i = 0; i < owned_.size(); ++i) owned_[i]->setRunningRecursive(running_);
}

void Node::onEnter() {}
void Node::onExit() {}

void Node::draw(DrawList& list, const Affine& toWorld) const {
    (void)list;
    (void)toWorld;
}

void Node::visit(DrawList& list, const Affine& parentToWorld, bool parentDirty) const {
    if (!visible_) return;
    Affine world = parentToWorld * nodeToParentTransform();
    bool dirtyNow = parentDirty || transformDirty_;
    transformDirty_ = false;
    sortChildren();
    std::size_t i = 0;
    for (; i < ordered_.size() && ordered_[i]->z_ < 0; ++i) ordered_[i]->visit(list, world, dirtyNow);
    draw(list, world);
    for (; i < ordered_.size(); ++i) ordered_[i]->visit(list, world, dirtyNow);
}

}  // namespace engine
