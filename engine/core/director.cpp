#include "engine/core/director.hpp"

#include "engine/audio/silent_player.hpp"

#include <algorithm>
#include <deque>
#include <optional>
#include <unordered_map>

#include "engine/audio/audio_player.hpp"
#include "engine/core/design.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/node.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/settings.hpp"

namespace engine {

const char* toString(SceneOp op) {
    switch (op) {
        case SceneOp::Run: return "run";
        case SceneOp::Replace: return "replace";
        case SceneOp::ReplaceAll: return "replace-all";
        case SceneOp::Push: return "push";
        case SceneOp::Pop: return "pop";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

namespace {


using InputKind = InputEvent::Kind;

// Nodes of a tree in draw order (z < 0 children, the node, the rest).
void drawOrder(Node* n, std::vector<Node*>& out) {
    // Relies on children() being sorted by z, since the first loop stops at the first child that
    // is not negative. Children with z -1, 0 and 2 give: the -1 child, the node, the 0 child, the
    // 2 child.
    const auto& kids = n->children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) drawOrder(kids[i], out);
    out.push_back(n);
    for (; i < kids.size(); ++i) drawOrder(kids[i], out);
}

}  // namespace

// All state that reset() throws away by swapping in a new Impl; a field added here is reset
// without further code.
struct Director::Impl {
    // Owns the scenes, bottom to top; the last one is the running scene.
    std::vector<std::unique_ptr<Scene>> stack;

    // One fade at a time. The fields besides active mean something only while active is true.
    struct Fade {
        bool active = false;
        SceneOp op = SceneOp::Replace;
        double duration = 0;
        double elapsed = 0;
        std::vector<std::unique_ptr<Scene>> leaving;  // replace: shown in the first half
        // Not owned: the stack still holds this scene. It stays valid because every scene change
        // calls endFade() before it alters the stack.
        Scene* lower = nullptr;                      // push: stands still at the end
    } fade;

    double time = 0;
    std::uint64_t frames = 0;
    // Only stored, like animating and stats: tick() reads none of them and runs whenever it is
    // called.
    double interval = 1.0 / 60;
    bool animating = true;
    bool stats = false;
    Size frame = kDesignSize;
    // Empty until setDesignResolution(); visibleSize() falls back on the frame until then.
    std::optional<Size> design;

    AudioPlayer* audio = nullptr;
    SettingsStore* settings = nullptr;
    // The fallbacks are owned here, so audio() and settings() can return a reference even when no
    // service was set.
    std::unique_ptr<SilentPlayer> silent = std::make_unique<SilentPlayer>();
    std::unique_ptr<MemorySettings> memory = std::make_unique<MemorySettings>();

    std::deque<InputEvent> queue;
    // Ids rather than pointers, so that a listener removed in mid-touch is simply not found later.
    // Holds more than one id when listeners that do not swallow took the touch too.
    std::vector<std::uint64_t> claimed;  // listeners that took the current touch
};

Director& Director::get() {
    // Never destroyed: scenes must not be torn down after the statics they use.
    static Director* d = new Director;
    return *d;
}

Director::Director() : impl_(std::make_unique<Impl>()) { (void)detail::runtime(); }

// May be called inside a tick or outside one: the flag is raised for the teardown and then put
// back to what it was.
void Director::reset() {
    auto& rt = detail::runtime();
    bool wasInTick = rt.inTick;
    rt.inTick = true;  // removals made by destructors wait for the loop below
    impl_->fade = {};
    while (!impl_->stack.empty()) {
        // Taken off the stack before it is stopped and destroyed, so the stack never holds a scene
        // that is half gone. The top goes first.
        std::unique_ptr<Scene> s = std::move(impl_->stack.back());
        impl_->stack.pop_back();
        s->setRunningRecursive(false);
        s.reset();
    }
    rt.freeDeferred();
    rt.inTick = wasInTick;
    // Inside a tick the compacting is left to the end of tick().
    if (!rt.inTick) rt.compact();
    auto fresh = std::make_unique<Impl>();
    impl_.swap(fresh);
    // The counter is global and goes on rather than back to 0, so a window that compares it with
    // the last value it drew sees a change.
    ++detail::visualGeneration;
    onSceneChange = nullptr;
}

// ---- scenes ----------------------------------------------------------------------------

namespace {
// Passes ownership on as a Node, the type that deferFree() and its list take.
std::unique_ptr<Node> asNode(std::unique_ptr<Scene> s) { return std::unique_ptr<Node>(std::move(s)); }
}  // namespace

// A null scene is ignored, here and in the other scene changes. On an empty stack the scene starts
// directly; otherwise this is a replace without a fade.
void Director::runWithScene(std::unique_ptr<Scene> scene) {
    if (!scene) return;
    ++detail::visualGeneration;
    if (onSceneChange) onSceneChange(SceneOp::Run, scene->name(), 0);
    if (!impl_->stack.empty()) {
        // Already running: the new scene simply takes the place of the top one.
        auto cb = std::move(onSceneChange);
        // The change was already reported as a run, so the callback is set aside during this call
        // to keep it from being told of a replace as well.
        replaceScene(std::move(scene), 0);
        onSceneChange = std::move(cb);
        return;
    }
    Scene* raw = scene.get();
    impl_->stack.push_back(std::move(scene));
    raw->setRunningRecursive(true);
}

void Director::replaceScene(std::unique_ptr<Scene> scene, double fade) {
    if (!scene) return;
    ++detail::visualGeneration;
    // Told before the stack changes: the callback still finds the old scene on top.
    if (onSceneChange) onSceneChange(SceneOp::Replace, scene->name(), fade);
    // Comes before the stack and the fade fields are used: scenes left over from an earlier fade
    // must be stopped and freed, or they would mix with those of the new one.
    endFade();
    Impl& m = *impl_;
    std::unique_ptr<Scene> old;
    if (!m.stack.empty()) {
        old = std::move(m.stack.back());
        m.stack.pop_back();
    }
    Scene* raw = scene.get();
    m.stack.push_back(std::move(scene));
    raw->setRunningRecursive(true);
    // With nothing to fade from, the first scene appears at once, whatever fade was asked for.
    if (!old) return;
    if (fade > 0) {
        m.fade.active = true;
        m.fade.op = SceneOp::Replace;
        m.fade.duration = fade;
        m.fade.elapsed = 0;
        m.fade.leaving.push_back(std::move(old));  // both run until the fade ends
    } else {
        old->setRunningRecursive(false);
        // The call may come from a callback of the old scene itself, so inside a tick the scene
        // has to outlive that callback.
        deferFree(asNode(std::move(old)));
    }
}

void Director::pushScene(std::unique_ptr<Scene> scene, double fade) {
    if (!scene) return;
    ++detail::visualGeneration;
    if (onSceneChange) onSceneChange(SceneOp::Push, scene->name(), fade);
    endFade();
    Impl& m = *impl_;
    // Looked up after endFade() and before the push, while the scene to be covered is still the
    // last one.
    Scene* lower = m.stack.empty() ? nullptr : m.stack.back().get();
    Scene* raw = scene.get();
    m.stack.push_back(std::move(scene));
    raw->setRunningRecursive(true);
    if (lower == nullptr) return;
    if (fade > 0) {
        m.fade.active = true;
        m.fade.op = SceneOp::Push;
        m.fade.duration = fade;
        m.fade.elapsed = 0;
        m.fade.lower = lower;  // keeps running until the fade ends
    } else {
        // Stopped but kept in the stack, so that popScene() can set it running again.
        lower->setRunningRecursive(false);
    }
}

void Director::popScene() {
    Impl& m = *impl_;
    if (m.stack.empty()) return;
    ++detail::visualGeneration;
    // The name of the scene that will be uncovered, read before the stack changes; empty when the
    // last scene is popped.
    std::string next = m.stack.size() > 1 ? m.stack[m.stack.size() - 2]->name() : std::string();
    if (onSceneChange) onSceneChange(SceneOp::Pop, next, 0);
    endFade();
    std::unique_ptr<Scene> top = std::move(m.stack.back());
    m.stack.pop_back();
    top->setRunningRecursive(false);
    deferFree(asNode(std::move(top)));
    // Needed also when the pop cuts a push fade short: endFade() has just stopped the lower scene,
    // because at that point it was still covered, and here it runs again.
    if (!m.stack.empty()) m.stack.back()->setRunningRecursive(true);
}

void Director::replaceAll(std::unique_ptr<Scene> scene, double fade) {
    if (!scene) return;
    ++detail::visualGeneration;
    if (onSceneChange) onSceneChange(SceneOp::ReplaceAll, scene->name(), fade);
    endFade();
    Impl& m = *impl_;
    std::vector<std::unique_ptr<Scene>> old;
    // Moves the whole stack out in one step, so the new scene becomes both bottom and top.
    old.swap(m.stack);
    Scene* raw = scene.get();
    m.stack.push_back(std::move(scene));
    raw->setRunningRecursive(true);
    if (old.empty()) return;
    if (fade > 0) {
        // The old top keeps running through the fade; the covered ones stay still.
        m.fade.active = true;
        m.fade.op = SceneOp::ReplaceAll;
        m.fade.duration = fade;
        m.fade.elapsed = 0;
        // The order bottom to top is kept, since render() draws these scenes in that order during
        // the first half.
        m.fade.leaving = std::move(old);
    } else {
        while (!old.empty()) {
            std::unique_ptr<Scene> s = std::move(old.back());
            old.pop_back();
            s->setRunningRecursive(false);
            deferFree(asNode(std::move(s)));
        }
    }
}

// Brings a fade to its final state at once, whether its time is up or another scene change cuts it
// short. Does nothing without a fade.
void Director::endFade() {
    Impl& m = *impl_;
    if (!m.fade.active) return;
    // Cleared first, so that a nested call made while the scenes stop returns at once.
    m.fade.active = false;
    if (m.fade.op == SceneOp::Push) {
        Scene* lower = m.fade.lower;
        m.fade.lower = nullptr;
        // Still covered (a pop may have come in the meantime): it stands still now.
        bool covered = false;
        // The bound leaves out the top scene, which must keep running. The pointer is only
        // compared here and is used below only if the stack still holds that scene.
        for (std::size_t i = 0; i + 1 < m.stack.size(); ++i)
            if (m.stack[i].get() == lower) covered = true;
        if (covered) lower->setRunningRecursive(false);
    } else {
        std::vector<std::unique_ptr<Scene>> leaving;
        leaving.swap(m.fade.leaving);
        while (!leaving.empty()) {
            std::unique_ptr<Scene> s = std::move(leaving.back());
            leaving.pop_back();
            s->setRunningRecursive(false);
            deferFree(asNode(std::move(s)));
        }
    }
}

Scene* Director::runningScene() const {
    return impl_->stack.empty() ? nullptr : impl_->stack.back().get();
}

std::vector<Scene*> Director::sceneStack() const {
    std::vector<Scene*> out;
    for (auto& s : impl_->stack) out.push_back(s.get());
    return out;
}

bool Director::isFading() const { return impl_->fade.active; }

std::uint64_t Director::visualGeneration() const { return detail::visualGeneration; }

// ---- frame -----------------------------------------------------------------------------

void Director::tick(double dt) {
    auto& rt = detail::runtime();
    if (rt.inTick) return;  // not re-entrant
    // While this is set, deferFree() collects nodes instead of destroying them, so callbacks can
    // remove nodes that are still in use further up the call chain.
    rt.inTick = true;
    ++rt.tick;
    ++impl_->frames;
    impl_->time += dt;

    dispatchInput();
    rt.stepTimers(dt);
    rt.stepActions(dt);

    // Looked at after input, timers and actions, so a fade that one of them starts already counts
    // this frame's dt.
    Impl::Fade& f = impl_->fade;
    if (f.active) {
        ++detail::visualGeneration;  // the fade darkens or lightens
        f.elapsed += dt;
        // The epsilon absorbs rounding in the summed steps: a fade of 0.5 s at 1/60 s a frame
        // should end on its 30th step and not one later. Scenes that endFade() gives up here are
        // freed just below, in the same tick.
        if (f.elapsed + detail::kTimeEpsilon >= f.duration) endFade();
    }

    // The flag is still up here, so a node that a destructor passes to deferFree() joins the list
    // too.
    rt.freeDeferred();
    rt.compact();
    rt.inTick = false;
}

double Director::time() const { return impl_->time; }
std::uint64_t Director::frameCount() const { return impl_->frames; }
void Director::setAnimationInterval(double seconds) {
    // Zero and negative values are ignored and the old interval stays.
    if (seconds > 0) impl_->interval = seconds;
}
double Director::animationInterval() const { return impl_->interval; }
void Director::stopAnimation() { impl_->animating = false; }
void Director::startAnimation() { impl_->animating = true; }
bool Director::isAnimating() const { return impl_->animating; }
void Director::setDisplayStats(bool on) { impl_->stats = on; }
bool Director::displayStats() const { return impl_->stats; }

// ---- input -----------------------------------------------------------------------------

void Director::queueInput(const InputEvent& e) {
    // Hears the input before it is queued, and so also hears events that a fade will later
    // swallow.
    if (onInputQueued) onInputQueued(e);
    impl_->queue.push_back(e);
}
void Director::queueTouchBegan(Vec2 world) { queueInput({InputKind::TouchBegan, world}); }
void Director::queueTouchMoved(Vec2 world) { queueInput({InputKind::TouchMoved, world}); }
void Director::queueTouchEnded(Vec2 world) { queueInput({InputKind::TouchEnded, world}); }
void Director::queueKey(Key key) { queueInput({InputKind::Key, {}, key}); }

namespace {

// The live entry of a listener registry with this id, or null once it is gone.
template <class Registry>
auto* liveEntry(Registry& registry, std::uint64_t id) {
    using Entry = typename std::decay_t<decltype(registry)>::value_type::element_type;
    for (auto& e : registry)
        if (e->id == id) return e->dead ? static_cast<Entry*>(nullptr) : e.get();
    return static_cast<Entry*>(nullptr);
}

// Ids of the running listeners of `top`, front-most first: the reverse of draw order, a
// node's own listeners in the order they were added. Ids, not pointers, since a listener
// may remove others while the dispatch goes on.
template <class Registry>
std::vector<std::uint64_t> frontFirst(Registry& registry, Scene* top) {
    using Entry = typename std::decay_t<decltype(registry)>::value_type::element_type;
    std::vector<Entry*> live;
    for (auto& e : registry)
        if (!e->dead && e->node->isRunning()) live.push_back(e.get());
    // Saves walking the whole tree when nobody listens.
    if (live.empty()) return {};
    std::vector<Node*> order;
    drawOrder(top, order);
    std::unordered_map<const Node*, std::size_t> rank;
    // Later in draw order means a smaller rank: for nodes drawn A, B, C the ranks are 3, 2, 1, so
    // C is asked first.
    for (std::size_t i = 0; i < order.size(); ++i) rank[order[i]] = order.size() - i;
    // Drops running nodes outside this scene's tree. It has to happen before the sort, where
    // rank[] would insert them with rank 0, ahead of everything.
    std::erase_if(live, [&](Entry* e) { return !rank.count(e->node); });
    // Stable, because listeners on the same node have equal ranks and must keep the order in which
    // they were added.
    std::stable_sort(live.begin(), live.end(),
                     [&](Entry* a, Entry* b) { return rank[a->node] < rank[b->node]; });
    std::vector<std::uint64_t> ids;
    for (Entry* e : live) ids.push_back(e->id);
    return ids;
}

}  // namespace

bool Director::stillOnTop(const Scene* top) const {
    const Impl& m = *impl_;
    // The dispatch loops ask this before each listener, since the one before may have changed the
    // scene.
    return !m.fade.active && !m.stack.empty() && m.stack.back().get() == top;
}

void Director::dispatchInput() {
    Impl& m = *impl_;
    std::deque<InputEvent> events;
    // Works on a taken-over queue: input queued by a listener during the dispatch waits for the
    // next tick.
    events.swap(m.queue);
    for (const InputEvent& ev : events) {
        // A fade (or a change of scene begun by an earlier event) swallows what follows.
        if (m.fade.active || m.stack.empty()) {
            // Whoever held the touch loses it here and gets no ended call, even if the finger
            // lifts after the fade.
            m.claimed.clear();
            continue;
        }
        // Read anew for each event: after a replace without a fade, the next event already goes to
        // the new scene.
        Scene* top = m.stack.back().get();
        switch (ev.kind) {
            case InputKind::TouchBegan: touchBegan(ev.point, top); break;
            case InputKind::TouchMoved:
            case InputKind::TouchEnded: touchFollows(ev); break;
            case InputKind::Key: keyReleased(ev.key, top); break;
        }
    }
}

// The first listener whose `began` says yes takes the touch; a scene change by an earlier
// listener ends the dispatch, and a listener removed by one is skipped.
void Director::touchBegan(Vec2 point, Scene* top) {
    auto& rt = detail::runtime();
    Impl& m = *impl_;
    m.claimed.clear();
    for (std::uint64_t id : frontFirst(rt.touches, top)) {
        if (!stillOnTop(top)) break;
        detail::TouchEntry* e = liveEntry(rt.touches, id);
        // The ids were gathered before any listener ran, so each one is checked again: an earlier
        // listener may have removed it, stopped its node or moved the node to another scene.
        if (e == nullptr || !e->node->isRunning() || e->node->scene() != top) continue;
        if (!e->listener.began) continue;
        // Read before the call, since the callback may remove its own listener.
        const bool swallow = e->listener.swallow;
        if (e->listener.began(point)) {
            m.claimed.push_back(id);
            if (swallow) break;
        }
    }
}

// Moves and the end of a touch go to whoever took it.
void Director::touchFollows(const InputEvent& ev) {
    auto& rt = detail::runtime();
    Impl& m = *impl_;
    // A copy, because a touch that ends gives up its claim before the handlers run, and a handler
    // may change things under the loop.
    const std::vector<std::uint64_t> ids = m.claimed;
    if (ev.kind == InputKind::TouchEnded) m.claimed.clear();
    for (std::uint64_t id : ids) {
        detail::TouchEntry* e = liveEntry(rt.touches, id);
        if (e == nullptr || !e->node->isRunning()) continue;
        const auto& handler = ev.kind == InputKind::TouchMoved ? e->listener.moved : e->listener.ended;
        if (handler) handler(ev.point);
    }
}

void Director::keyReleased(Key key, Scene* top) {
    auto& rt = detail::runtime();
    // No listener can take a key for itself: each one in the scene hears it, front-most first,
    // until one of them changes the scene.
    for (std::uint64_t id : frontFirst(rt.keys, top)) {
        if (!stillOnTop(top)) break;
        detail::KeyEntry* e = liveEntry(rt.keys, id);
        if (e == nullptr || !e->node->isRunning() || e->node->scene() != top) continue;
        if (e->listener.released) e->listener.released(key);
    }
}

// ---- screen ----------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    impl_->frame = pixels;
    ++detail::visualGeneration;
}
Size Director::frameSize() const { return impl_->frame; }
void Director::setDesignResolution(Size design, FitPolicy policy) {
    (void)policy;  // exact fit: the design fills the frame, stretched if need be
    impl_->design = design;
    ++detail::visualGeneration;
}
bool Director::hasDesignResolution() const { return impl_->design.has_value(); }
Size Director::visibleSize() const { return impl_->design ? *impl_->design : impl_->frame; }

// ---- services --------------------------------------------------------------------------

void Director::setAudio(AudioPlayer* a) { impl_->audio = a; }
AudioPlayer& Director::audio() const { return impl_->audio ? *impl_->audio : *impl_->silent; }
void Director::setSettings(SettingsStore* s) { impl_->settings = s; }
SettingsStore& Director::settings() const {
    return impl_->settings ? *impl_->settings : *impl_->memory;
}

// ---- drawing ---------------------------------------------------------------------------

void Director::render(DrawList& out) const {
    const Impl& m = *impl_;
    // Draws bottom to top and includes covered scenes, so a pushed scene appears over the ones
    // below it.
    auto drawStack = [&](const std::vector<std::unique_ptr<Scene>>& scenes, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) scenes[i]->visit(out, Affine::identity(), false);
    };
    if (!m.fade.active) {
        drawStack(m.stack, m.stack.size());
        return;
    }
    // The old picture darkens to black, then the new one comes out of it: for a replace the
    // old picture is the leaving scenes, for a push the stack without its new top.
    double half = m.fade.duration / 2;
    double t = m.fade.elapsed;
    // Opacity of the black cover. With a duration of 1, t = 0.25 gives 0.5 over the old picture, t
    // = 0.5 gives 1 over the new one, and t = 0.75 gives 0.5 again.
    double alpha;
    if (t < half) {
        if (m.fade.op == SceneOp::Push)
            drawStack(m.stack, m.stack.size() - 1);
        else
            drawStack(m.fade.leaving, m.fade.leaving.size());
        alpha = half > 0 ? t / half : 1;
    } else {
        drawStack(m.stack, m.stack.size());
        alpha = half > 0 ? 1 - (t - half) / half : 0;
    }
    // Added last, so the black quad lies over everything drawn so far and fills the visible area.
    DrawQuad q;
    q.size = visibleSize();
    q.source = Rect(0, 0, q.size.width, q.size.height);
    q.tint = {0, 0, 0, static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255))};
    out.add(q);
}

// Takes ownership. Outside a tick the node is destroyed before this returns, so the caller must
// not use it afterwards.
void Director::deferFree(std::unique_ptr<Node> node) {
    if (!node) return;
    auto& rt = detail::runtime();
    if (rt.inTick) {
        rt.freeList.push_back(std::move(node));
    } else {
        node.reset();
    }
}

}  // namespace engine
