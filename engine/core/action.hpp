// Actions: timed changes of a node, advanced once per frame in the order they were started.
// Times add up exactly: an instant step runs in the frame in which the step before it ends,
// and the leftover time of a finished step carries into the next, so a sequence of two
// 0.5 s moves ends at 1.0 s. A repeat of 99999 cycles costs only its running step.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Node;
class Action;
using ActionPtr = std::unique_ptr<Action>;

class Action {
public:
    virtual ~Action() = default;
    // Called when the action (re)starts on a target; resets its progress.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds. Returns the unused part of dt (>= 0) once finished, or a
    // negative number while still running.
    virtual double step(double dt) = 0;
    // Total duration in seconds (0 for instant actions; infinity for forever).
    [[nodiscard]] virtual double duration() const = 0;
    void setTag(int t) { tag_ = t; }
    [[nodiscard]] int tag() const { return tag_; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = -1;
};

// An action with a fixed duration whose effect is a function of progress t in [0, 1].
class IntervalAction : public Action {
public:
    explicit IntervalAction(double duration) : duration_(duration) {}
    void start(Node* target) override;
    double step(double dt) override;
    [[nodiscard]] double duration() const override { return duration_; }
    // Sets the state at progress t (eased by wrappers); t may leave [0, 1] under back easing.
    virtual void update(float t) = 0;

private:
    double duration_;
    double elapsed_ = 0;
};

using IntervalPtr = std::unique_ptr<IntervalAction>;

// ---- factories (durations in seconds) --------------------------------------------------
IntervalPtr moveTo(double d, Vec2 p);
IntervalPtr moveBy(double d, Vec2 delta);
ActionPtr place(Vec2 p);
// Jumps: height * 4 * f * (1 - f) per jump on top of the straight line.
IntervalPtr jumpTo(double d, Vec2 p, float height, int jumps);
IntervalPtr jumpBy(double d, Vec2 delta, float height, int jumps);
IntervalPtr scaleTo(double d, float s);
IntervalPtr scaleTo(double d, float sx, float sy);
IntervalPtr scaleBy(double d, float s);
IntervalPtr scaleBy(double d, float sx, float sy);
IntervalPtr rotateTo(double d, float degrees);  // the short way round
IntervalPtr rotateBy(double d, float degrees);
IntervalPtr fadeIn(double d);
IntervalPtr fadeOut(double d);
IntervalPtr fadeTo(double d, int opacity);
ActionPtr show();
ActionPtr hide();
IntervalPtr delay(double d);
ActionPtr call(std::function<void()> fn);
ActionPtr removeSelf();
// Frame animation: the sprite's picture steps through `frames`, `perFrame` seconds each.
IntervalPtr animate(std::vector<std::string> frames, double perFrame);

IntervalPtr easeBackIn(IntervalPtr inner);    // overshoot 1.70158
IntervalPtr easeBackOut(IntervalPtr inner);
IntervalPtr easeBackInOut(IntervalPtr inner); // 1.70158 * 1.525

ActionPtr sequence(std::vector<ActionPtr> steps);
ActionPtr spawn(std::vector<ActionPtr> parts);
ActionPtr repeat(ActionPtr inner, int times);
ActionPtr repeatForever(ActionPtr inner);

// Variadic forms: sequence(delay(1), call(f), moveTo(0.5, p)).
template <class... A>
ActionPtr sequence(A&&... steps) {
    std::vector<ActionPtr> v;
    (v.push_back(ActionPtr(std::forward<A>(steps))), ...);
    return sequence(std::move(v));
}
template <class... A>
ActionPtr spawn(A&&... parts) {
    std::vector<ActionPtr> v;
    (v.push_back(ActionPtr(std::forward<A>(parts))), ...);
    return spawn(std::move(v));
}

// Easing curves on their own, for tests and custom actions.
namespace ease {
float backIn(float t);
float backOut(float t);
float backInOut(float t);
}  // namespace ease

}  // namespace engine
