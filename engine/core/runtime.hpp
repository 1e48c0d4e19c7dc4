// Internal to the engine core: the frame's registries of actions, timers and listeners, and
// the list of nodes waiting for the frame's safe point. Nodes register here; the director
// steps them. Entries are never freed while a step may be running one of them: removal
// marks an entry dead and the lists are compacted at the end of the frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/action.hpp"
#include "engine/core/input.hpp"
#include "engine/core/node.hpp"

namespace engine::detail {

// Times within this of a deadline count as reached, so whole frames add up exactly.
constexpr double kTimeEpsilon = 1e-7;

struct ActionEntry {
    Node* target = nullptr;
    ActionPtr action;
    ActionHandle handle = 0;
    std::uint64_t born = 0;  // tick in which it was started
    bool dead = false;
};

struct TimerEntry {
    Node* node = nullptr;
    std::string key;
    std::function<void()> fn;
    std::function<void(double)> update;  // set for per-frame callbacks
    double interval = 0;
    double elapsed = 0;
    bool repeat = false;
    std::uint64_t born = 0;
    bool dead = false;
};

struct TouchEntry {
    Node* node = nullptr;
    TouchListener listener;
    std::uint64_t id = 0;
    bool dead = false;
};

struct KeyEntry {
    Node* node = nullptr;
    KeyListener listener;
    std::uint64_t id = 0;
    bool dead = false;
};

struct Runtime {
    std::uint64_t tick = 0;  // id of the current (or last) frame
    bool inTick = false;

    std::vector<std::unique_ptr<ActionEntry>> actions;
    ActionEntry* current = nullptr;  // the entry being stepped
    std::vector<std::unique_ptr<TimerEntry>> timers;
    std::vector<std::unique_ptr<TouchEntry>> touches;
    std::vector<std::unique_ptr<KeyEntry>> keys;
    std::vector<std::unique_ptr<Node>> freeList;

    std::uint64_t nextHandle = 1;
    std::uint64_t nextListener = 1;
    std::uint64_t arrival = 0;

    // ---- actions
    ActionHandle addAction(Node* target, ActionPtr action);
    void killAction(ActionEntry& e);
    void removeActions(Node* target);
    void stepActions(double dt);

    // ---- timers
    void addTimer(Node* node, const std::string& key, std::function<void()> fn, double interval,
                  bool repeat);
    void addUpdate(Node* node, std::function<void(double)> fn);
    void killTimer(TimerEntry& e);
    void removeTimer(Node* node, const std::string& key);
    void removeUpdate(Node* node);
    void removeTimers(Node* node);
    [[nodiscard]] bool hasTimer(const Node* node, const std::string& key) const;
    void stepTimers(double dt);

    // ---- listeners
    void addTouch(Node* node, TouchListener l);
    void addKey(Node* node, KeyListener l);
    void removeListeners(Node* node);

    // ---- safe point
    void freeDeferred();
    void compact();

    // True when a node's actions and timers may advance in the current tick.
    [[nodiscard]] bool eligible(const Node* n, std::uint64_t born) const;
};

Runtime& runtime();

// True when the action entry being stepped has been stopped or its target stopped running:
// containers (sequence, repeat) stop stepping their parts then.
bool currentActionAborted();

}  // namespace engine::detail
