// Director: the scene stack, the clock and the frame. One frame, in this order:
//   1. input queued since the last frame goes to the running scene (none during a fade);
//   2. timers due in this frame fire, in the order they were scheduled;
//   3. actions advance, in the order they were started;
//   4. deferred removals happen (nodes removed from inside callbacks are freed here);
//   5. if a renderer is attached and drawing is wanted, the tree is drawn.
// A scene's actions and timers run from the moment it enters (when its incoming fade
// starts) until it leaves (when its outgoing fade ends), and stand still while a pushed
// scene covers it (from the end of the push's fade).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/input.hpp"
#include "engine/core/math.hpp"

namespace engine {

class Node;
class Scene;
class DrawList;
class AudioPlayer;
class SettingsStore;
class PictureCache;

enum class SceneOp { Run, Replace, ReplaceAll, Push, Pop };
const char* toString(SceneOp op);  // "run", "replace", "replace-all", "push", "pop"

// One input as it is queued for the next frame.
struct InputEvent {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, Key };
    Kind kind = Kind::TouchBegan;
    Vec2 point;
    Key key = Key::Other;
};

enum class FitPolicy { ExactFit };

class Director {
public:
    static Director& get();
    // Back to a fresh state (empty stack, clock at 0, default sizes); for tests and runs.
    void reset();

    // ---- scenes ------------------------------------------------------------------------
    void runWithScene(std::unique_ptr<Scene> scene);
    void replaceScene(std::unique_ptr<Scene> scene, double fade = 0);
    void pushScene(std::unique_ptr<Scene> scene, double fade = 0);
    void popScene();  // immediate
    // Replaces the whole stack: the new scene becomes the only one.
    void replaceAll(std::unique_ptr<Scene> scene, double fade = 0);
    [[nodiscard]] Scene* runningScene() const;  // top of the stack (the incoming one in a fade)
    [[nodiscard]] std::vector<Scene*> sceneStack() const;  // bottom to top
    [[nodiscard]] bool isFading() const;
    // Grows whenever the frame may look different (a node changed, a scene came or went, a
    // fade went on): a window draws only when it differs from the one it drew last.
    [[nodiscard]] std::uint64_t visualGeneration() const;
    // Told of every scene change as it is asked for (the headless runner logs them). The
    // name is the incoming scene's; for a pop, the scene shown again (empty if none).
    std::function<void(SceneOp, const std::string& sceneName, double fade)> onSceneChange;

    // ---- frame -------------------------------------------------------------------------
    void tick(double dt);  // one frame
    [[nodiscard]] double time() const;  // simulated seconds since reset
    [[nodiscard]] std::uint64_t frameCount() const;
    void setAnimationInterval(double seconds);
    [[nodiscard]] double animationInterval() const;
    void stopAnimation();   // the drawing loop pauses (app in background)
    void startAnimation();
    [[nodiscard]] bool isAnimating() const;
    void setDisplayStats(bool on);
    [[nodiscard]] bool displayStats() const;

    // ---- input (queued, dispatched at the start of the next frame) ----------------------
    void queueTouchBegan(Vec2 world);
    void queueTouchMoved(Vec2 world);
    void queueTouchEnded(Vec2 world);
    void queueKey(Key key);
    void queueInput(const InputEvent& e);
    // Hears every input as it is queued (the window's recorder writes it down).
    std::function<void(const InputEvent&)> onInputQueued;

    // ---- screen ------------------------------------------------------------------------
    // The device frame in pixels; before a design resolution is set the visible size is it.
    void setFrameSize(Size pixels);
    [[nodiscard]] Size frameSize() const;
    void setDesignResolution(Size design, FitPolicy policy);
    [[nodiscard]] bool hasDesignResolution() const;
    [[nodiscard]] Size visibleSize() const;  // design size, or the frame size without one
    [[nodiscard]] Vec2 visibleOrigin() const { return {0, 0}; }

    // ---- services (not owned; may be null) ----------------------------------------------
    void setAudio(AudioPlayer* a);
    [[nodiscard]] AudioPlayer& audio() const;  // a silent player when none is set
    void setSettings(SettingsStore* s);
    [[nodiscard]] SettingsStore& settings() const;  // an in-memory store when none is set

    // ---- drawing -----------------------------------------------------------------------
    // Visits the stack into a draw list in world (design) coordinates, fades included: a
    // replace or a push fade darkens the old picture to black in its first half and
    // lightens the new one out of black in its second.
    void render(DrawList& out) const;

    // Internal: called by nodes.
    void deferFree(std::unique_ptr<Node> node);

private:
    struct Impl;
    Director();
    void endFade();        // completes a fade in progress at once
    void dispatchInput();  // step 1 of a frame
    void touchBegan(Vec2 point, Scene* top);
    void touchFollows(const InputEvent& ev);
    void keyReleased(Key key, Scene* top);
    [[nodiscard]] bool stillOnTop(const Scene* top) const;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
