/*
 * Keeps the lists of actions, timers and input listeners, and steps the first two once per call.
 * Each entry belongs to a node, which counts its own live entries so that a removal for a node
 * with none can return without a scan. Removal only sets a dead flag and lowers that count;
 * compact() erases the dead entries later, so it must not run while a step or a callback is still
 * on the stack.
 */
#include "engine/core/runtime.hpp"

#include <algorithm>

namespace engine::detail {

std::uint64_t visualGeneration = 0;

Runtime& runtime() {
    // Never destroyed: nodes held by other static objects may still unregister at exit.
    static Runtime* r = new Runtime;
    return *r;
}

bool currentActionAborted() {
    // Outside an action step `current` is null and the answer is false. An action killed during
    // its own step stays allocated, so its flag can still be read here.
    const ActionEntry* e = runtime().current;
    return e != nullptr && (e->dead || !e->target->isRunning());
}

// An action added in tick 7 has born 7, so 7 < 7 fails and it first advances in tick 8.
bool Runtime::eligible(const Node* n, std::uint64_t born) const {
    // Started or resumed during this frame: first step in the next one.
    return n->running_ && born < tick && n->resumedTick_ < tick;
}

// ---- actions ------------------------------------------------------------------------

ActionHandle Runtime::addAction(Node* target, ActionPtr action) {
    auto e = std::make_unique<ActionEntry>();
    e->target = target;
    e->action = std::move(action);
    e->handle = nextHandle++;
    e->born = tick;
    ActionHandle h = e->handle;
    actions.push_back(std::move(e));
    ++target->actionCount_;
    return h;
}

void Runtime::killAction(ActionEntry& e) {
    // A second kill must not lower the target's count again.
    if (e.dead) return;
    e.dead = true;
    --e.target->actionCount_;
}

void Runtime::removeActions(Node* target) {
    if (target->actionCount_ == 0) return;
    for (auto& e : actions)
        if (!e->dead && e->target == target) killAction(*e);
}

void Runtime::stepActions(double dt) {
    // Entries appended while stepping are past `n`; they were born in this tick anyway.
    std::size_t n = actions.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Looked up by index because a step may append and move the vector's storage; the entry
        // itself is separately allocated, so `e` stays good.
        ActionEntry* e = actions[i].get();
        if (e->dead || !eligible(e->target, e->born)) continue;
        current = e;
        double left = e->action->step(dt);
        current = nullptr;
        // Zero or more means the action has finished; a negative result keeps it for the next
        // frame.
        if (left >= 0) killAction(*e);
    }
}

// ---- timers -------------------------------------------------------------------------

void Runtime::addTimer(Node* node, const std::string& key, std::function<void()> fn,
                       double interval, bool repeat) {
    // A node has at most one live timer per key: adding it again drops the old one's elapsed time
    // and starts from zero.
    removeTimer(node, key);
    auto e = std::make_unique<TimerEntry>();
    e->node = node;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = interval;
    e->repeat = repeat;
    e->born = tick;
    timers.push_back(std::move(e));
    ++node->timerCount_;
}

void Runtime::addUpdate(Node* node, std::function<void(double)> fn) {
    // A node has at most one live update callback, so a new one replaces the old.
    removeUpdate(node);
    auto e = std::make_unique<TimerEntry>();
    e->node = node;
    e->update = std::move(fn);
    e->repeat = true;
    e->born = tick;
    timers.push_back(std::move(e));
    ++node->timerCount_;
}

void Runtime::killTimer(TimerEntry& e) {
    if (e.dead) return;
    e.dead = true;
    --e.node->timerCount_;
}

void Runtime::removeTimer(Node* node, const std::string& key) {
    if (node->timerCount_ == 0) return;
    for (auto& e : timers)
        if (!e->dead && e->node == node && !e->update && e->key == key) killTimer(*e);
}

void Runtime::removeUpdate(Node* node) {
    if (node->timerCount_ == 0) return;
    for (auto& e : timers)
        if (!e->dead && e->node == node && e->update) killTimer(*e);
}

void Runtime::removeTimers(Node* node) {
    if (node->timerCount_ == 0) return;
    for (auto& e : timers)
        if (!e->dead && e->node == node) killTimer(*e);
}

bool Runtime::hasTimer(const Node* node, const std::string& key) const {
    if (node->timerCount_ == 0) return false;
    for (const auto& e : timers)
        if (!e->dead && e->node == node && !e->update && e->key == key) return true;
    return false;
}

void Runtime::stepTimers(double dt) {
    std::size_t n = timers.size();
    for (std::size_t i = 0; i < n; ++i) {
        TimerEntry* e = timers[i].get();
        if (e->dead || !eligible(e->node, e->born)) continue;
        if (e->update) {
            ++visualGeneration;  // an animation step (particles, skeletons) moves what it shows
            e->update(dt);
            continue;
        }
        e->elapsed += dt;
        // Ten steps of 0.1 sum to just under 1.0 in doubles; the epsilon still lets a 1.0 timer
        // fire on the tenth. With interval 0.5, a frame of 1.2 fires once and leaves 0.7, so the
        // next frame fires again whatever its length.
        if (e->elapsed + kTimeEpsilon < e->interval) continue;
        if (!e->repeat) {
            killTimer(*e);  // first, so the callback may schedule the same key anew
        } else if (e->interval > 0) {
            // One call per frame at most; a long frame's extra periods follow in the next
            // frames, keeping the phase.
            e->elapsed -= e->interval;
        } else {
            // With interval 0 the timer fires in every frame it is eligible, and there is no phase
            // to carry over.
            e->elapsed = 0;
        }
        e->fn();  // the entry stays allocated until the end of the frame
    }
}

// ---- listeners ----------------------------------------------------------------------

void Runtime::addTouch(Node* node, TouchListener l) {
    auto e = std::make_unique<TouchEntry>();
    e->node = node;
    // Touch and key listeners draw ids from one counter, so an id is unique across both lists and
    // grows in order of registration.
    e->listener = std::move(l);
    e->id = nextListener++;
    touches.push_back(std::move(e));
    ++node->listenerCount_;
}

void Runtime::addKey(Node* node, KeyListener l) {
    auto e = std::make_unique<KeyEntry>();
    e->node = node;
    e->listener = std::move(l);
    e->id = nextListener++;
    keys.push_back(std::move(e));
    ++node->listenerCount_;
}

void Runtime::removeListeners(Node* node) {
    if (node->listenerCount_ == 0) return;
    for (auto& e : touches)
        if (!e->dead && e->node == node) { e->dead = true; --node->listenerCount_; }
    for (auto& e : keys)
        if (!e->dead && e->node == node) { e->dead = true; --node->listenerCount_; }
}

// ---- safe point ---------------------------------------------------------------------

void Runtime::freeDeferred() {
    // Freeing a node may free others (its destructor, its children's): loop until empty.
    while (!freeList.empty()) {
        std::vector<std::unique_ptr<Node>> batch;
        // Node destructors may add to freeList; the swap makes them write to the emptied member,
        // not to the vector being cleared.
        batch.swap(freeList);
        batch.clear();
    }
}

void Runtime::compact() {
    // Reads only the flag, not the entry's node pointer. The survivors keep their order, so
    // stepping order stays the order of registration.
    auto gone = [](const auto& e) { return e->dead; };
    actions.erase(std::remove_if(actions.begin(), actions.end(), gone), actions.end());
    timers.erase(std::remove_if(timers.begin(), timers.end(), gone), timers.end());
    touches.erase(std::remove_if(touches.begin(), touches.end(), gone), touches.end());
    keys.erase(std::remove_if(keys.begin(), keys.end(), gone), keys.end());
}

}  // namespace engine::detail
