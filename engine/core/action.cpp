/*
 * Implements the node actions: instant changes, timed changes, and wrappers that order, overlap,
 * repeat or ease other actions. A caller starts an action on a node and then steps it with frame
 * time; a negative result means still running, anything else is the time left over. Timed actions
 * turn elapsed time into progress and hand it to update(), where the node is changed. Wrappers own
 * their inner actions and pass the leftover on, which keeps chains exact. Starting values are read
 * from the node in start(), so start() must come before step() or update(), and starting again
 * replays the action from the node's current state.
 */
#include "engine/core/action.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/node.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/sprite.hpp"

namespace engine {

using detail::kTimeEpsilon;

// ---- interval --------------------------------------------------------------------------

void IntervalAction::start(Node* target) {
    Action::start(target);
    // Repeat starts the same object again for each cycle; with the old time kept, the second cycle
    // would end at once.
    elapsed_ = 0;
}

// With a duration of 0.5, 0.48 already elapsed and dt 0.04, the total is 0.52: the state is set
// for exactly 1 and 0.02 is returned. The epsilon lets a sum that rounding left just short still
// finish in this frame. The result is then held at 0, because a tiny negative one would read as
// still running.
double IntervalAction::step(double dt) {
    elapsed_ += dt;
    if (elapsed_ + kTimeEpsilon >= duration_) {
        update(1.0f);
        return std::max(0.0, elapsed_ - duration_);
    }
    // A zero duration takes the branch above on its first step, so this never divides by zero.
    update(static_cast<float>(elapsed_ / duration_));
    return -1;
}

namespace {

// Runs once and hands back the whole dt, so the next step of a sequence loses no time to it.
class Instant : public Action {
public:
    double step(double dt) override {
        run();
        return dt;
    }
    [[nodiscard]] double duration() const override { return 0; }
    virtual void run() = 0;
};

class Place : public Instant {
public:
    explicit Place(Vec2 p) : p_(p) {}
    // A move or jump running on the same node sees this as an outside shift and carries on from
    // the new place.
    void run() override { target_->setPosition(p_); }

private:
    Vec2 p_;
};

class ShowHide : public Instant {
public:
    explicit ShowHide(bool show) : show_(show) {}
    void run() override { target_->setVisible(show_); }

private:
    bool show_;
};

class Call : public Instant {
public:
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void run() override {
        // An empty function is allowed and does nothing; calling it would throw.
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

class RemoveSelf : public Instant {
public:
    void run() override { target_->removeFromParent(); }
};

// Position actions stack: each applies only its own change since its last step, so a move
// and a jump (or two moves) on one node add up instead of overwriting each other.
class MoveBy : public IntervalAction {
public:
    MoveBy(double d, Vec2 v, bool absolute) : IntervalAction(d), v_(v), absolute_(absolute) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = previous_ = t->position();
        // An absolute target becomes an offset here, once. Shifts made by others during the move
        // are therefore added to the end point too.
        delta_ = absolute_ ? v_ - from_ : v_;
    }
    void update(float t) override {
        // Whatever moved the node since the last write goes into the base. Example: a move by 100
        // from 0 wrote 50 at t 0.5, then another action put the node at 60. The base becomes 10,
        // and at t 0.6 this writes 70.
        from_ += target_->position() - previous_;
        previous_ = from_ + delta_ * t;
        target_->setPosition(previous_);
    }

private:
    Vec2 v_, from_, previous_, delta_;
    bool absolute_;
};

class JumpBy : public IntervalAction {
public:
    // Fewer than one jump counts as one.
    JumpBy(double d, Vec2 v, float h, int jumps, bool absolute)
        : IntervalAction(d), v_(v), height_(h), jumps_(std::max(1, jumps)), absolute_(absolute) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = previous_ = t->position();
        delta_ = absolute_ ? v_ - from_ : v_;
    }
    void update(float t) override {
        // The phase within the current jump. With 2 jumps, t 0.25 gives 0.5, the peak, where the
        // lift equals the height; t 0.5 and t 1 give 0, so the node is back on the straight line.
        double f = std::fmod(static_cast<double>(t) * jumps_, 1.0);
        // Back easing can make t negative, and fmod keeps the sign: -0.1 becomes 0.9, which keeps
        // the lift from turning negative.
        if (f < 0) f += 1.0;
        float lift = static_cast<float>(height_ * 4.0 * f * (1.0 - f));
        from_ += target_->position() - previous_;
        previous_ = Vec2{from_.x + delta_.x * t, from_.y + delta_.y * t + lift};
        target_->setPosition(previous_);
    }

private:
    Vec2 v_, from_, previous_, delta_;
    float height_;
    int jumps_;
    bool absolute_;
};

class ScaleTo : public IntervalAction {
public:
    ScaleTo(double d, float sx, float sy, bool relative)
        : IntervalAction(d), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fromX_ = t->scaleX();
        fromY_ = t->scaleY();
        // A relative scale multiplies what the node has at the start, so repeating a factor of 2
        // gives 2, then 4. The update writes both axes outright: unlike moves, two scalings on one
        // node do not add up.
        toX_ = relative_ ? fromX_ * sx_ : sx_;
        toY_ = relative_ ? fromY_ * sy_ : sy_;
    }
    void update(float t) override {
        target_->setScale(fromX_ + (toX_ - fromX_) * t, fromY_ + (toY_ - fromY_) * t);
    }

private:
    float sx_, sy_, fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
    bool relative_;
};

class RotateTo : public IntervalAction {
public:
    RotateTo(double d, float deg) : IntervalAction(d), to_(deg) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = std::fmod(t->rotation(), 360.0f);
        // Brings the turn into -180 to 180. From 350 to 10 the difference is -340, which becomes
        // 20, so the node turns on through 360 rather than all the way back.
        diff_ = std::fmod(to_ - from_, 360.0f);
        if (diff_ > 180) diff_ -= 360;
        if (diff_ < -180) diff_ += 360;
    }
    void update(float t) override {
        // The end lands on the asked angle itself (the same turn as from + diff).
        target_->setRotation(t == 1.0f ? to_ : from_ + diff_ * t);
    }

private:
    float to_, from_ = 0, diff_ = 0;
};

class RotateBy : public IntervalAction {
public:
    RotateBy(double d, float deg) : IntervalAction(d), by_(deg) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // The angle is not reduced here, and turns beyond 360 degrees are made in full.
        from_ = t->rotation();
    }
    void update(float t) override { target_->setRotation(from_ + by_ * t); }

private:
    float by_, from_ = 0;
};

class FadeTo : public IntervalAction {
public:
    FadeTo(double d, int o) : IntervalAction(d), to_(std::clamp(o, 0, 255)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->opacity();
    }
    void update(float t) override {
        // Rounds to the nearest step: halfway from 255 to 0 is 127.5, set as 128.
        target_->setOpacity(static_cast<int>(std::lround(from_ + (to_ - from_) * t)));
    }

private:
    int to_, from_ = 255;
};

// Only its duration matters: it holds up the steps after it in a sequence.
class Delay : public IntervalAction {
public:
    explicit Delay(double d) : IntervalAction(d) {}
    void update(float) override {}
};

class Animate : public IntervalAction {
public:
    // The base is initialised before the member, so the frame count is read before the list is
    // moved away.
    Animate(std::vector<std::string> frames, double perFrame)
        : IntervalAction(perFrame * static_cast<double>(frames.size())), frames_(std::move(frames)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        // On a node that is not a sprite this stays null, and the action only takes up its time.
        sprite_ = dynamic_cast<Sprite*>(t);
        // No frame has this index, so a restart sets the first picture again.
        shown_ = -1;
    }
    void update(float t) override {
        if (sprite_ == nullptr || frames_.empty()) return;
        int n = static_cast<int>(frames_.size());
        // The small addition keeps a product that rounding left just under a whole number from
        // showing the earlier frame. With 4 frames, t 0.5 picks index 2; t 1 would give 4 and is
        // clamped to 3.
        int i = std::clamp(static_cast<int>(std::floor(t * n + 1e-4f)), 0, n - 1);
        if (i != shown_) {
            shown_ = i;
            sprite_->setPicture(frames_[static_cast<std::size_t>(i)]);
        }
    }

private:
    std::vector<std::string> frames_;
    Sprite* sprite_ = nullptr;
    int shown_ = -1;
};

// Keeps the time itself and only bends the progress. The inner action is started and updated but
// never stepped, so its own elapsed time plays no part.
class Ease : public IntervalAction {
public:
    Ease(IntervalPtr inner, float (*curve)(float))
        : IntervalAction(inner ? inner->duration() : 0), inner_(std::move(inner)), curve_(curve) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        if (inner_) inner_->start(t);
    }
    void update(float t) override {
        if (inner_) inner_->update(curve_(t));
    }

private:
    IntervalPtr inner_;
    float (*curve_)(float);
};

class Sequence : public Action {
public:
    explicit Sequence(std::vector<ActionPtr> steps) : steps_(std::move(steps)) {
        // Null steps are dropped here, so the code below can use every entry unchecked.
        steps_.erase(std::remove(steps_.begin(), steps_.end(), nullptr), steps_.end());
        for (auto& s : steps_) total_ += s->duration();
    }
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        if (!steps_.empty()) steps_[0]->start(t);
    }
    // Several steps may end in one call. With two 0.5 s moves and dt 0.3, the second call brings
    // the first move to 0.6; its leftover 0.1 goes straight into the second move. An empty
    // sequence returns all of dt.
    double step(double dt) override {
        double left = dt;
        while (index_ < steps_.size()) {
            double r = steps_[index_]->step(left);
            if (r < 0) return -1;
            left = r;
            ++index_;
            // Started only now, so the step reads the node as the one before left it.
            if (index_ < steps_.size()) steps_[index_]->start(target_);
            // Stopped or removed from inside that step: nothing more of it this frame.
            if (index_ < steps_.size() && detail::currentActionAborted()) return -1;
        }
        return left;
    }
    [[nodiscard]] double duration() const override { return total_; }

private:
    std::vector<ActionPtr> steps_;
    std::size_t index_ = 0;
    double total_ = 0;
};

class Spawn : public Action {
public:
    explicit Spawn(std::vector<ActionPtr> parts) : parts_(std::move(parts)) {
        parts_.erase(std::remove(parts_.begin(), parts_.end(), nullptr), parts_.end());
        for (auto& p : parts_) total_ = std::max(total_, p->duration());
        done_.assign(parts_.size(), false);
    }
    void start(Node* t) override {
        Action::start(t);
        elapsed_ = 0;
        // Cleared on each start, or a repeated spawn would skip its parts.
        done_.assign(parts_.size(), false);
        for (auto& p : parts_) p->start(t);
    }
    double step(double dt) override {
        elapsed_ += dt;
        bool all = true;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            // A finished part must not be stepped again: a call would run a second time.
            if (done_[i]) continue;
            if (parts_[i]->step(dt) >= 0) {
                done_[i] = true;
            } else {
                all = false;
            }
            if (detail::currentActionAborted()) return -1;
        }
        if (!all) return -1;
        // The leftover counts from the longest part. Parts of 0.2 and 0.5 stepped by 0.3 are both
        // done at 0.6, leaving 0.1.
        return std::max(0.0, elapsed_ - total_);
    }
    [[nodiscard]] double duration() const override { return total_; }

private:
    std::vector<ActionPtr> parts_;
    std::vector<bool> done_;
    double elapsed_ = 0;
    double total_ = 0;
};

class Repeat : public Action {
public:
    // times < 0: forever.
    Repeat(ActionPtr inner, int times) : inner_(std::move(inner)), times_(times) {}
    void start(Node* t) override {
        Action::start(t);
        count_ = 0;
        if (inner_) inner_->start(t);
    }
    double step(double dt) override {
        if (!inner_ || times_ == 0) return dt;
        // An inner action of no duration runs one cycle per frame, or it would never end.
        bool instant = inner_->duration() <= kTimeEpsilon;
        // The leftover runs on into further cycles: a 0.2 s action with dt 0.5 completes two and
        // is 0.1 into the third.
        double left = dt;
        for (;;) {
            double r = inner_->step(left);
            if (r < 0) return -1;
            ++count_;
            if (times_ > 0 && count_ >= times_) return r;
            if (detail::currentActionAborted()) return -1;
            inner_->start(target_);
            // Already restarted for the next frame; three instant cycles thus take three frames.
            if (instant) return -1;
            left = r;
        }
    }
    [[nodiscard]] double duration() const override {
        // Infinity carries through the sums and maxima of enclosing sequences and spawns.
        if (times_ < 0) return std::numeric_limits<double>::infinity();
        return inner_ ? inner_->duration() * times_ : 0;
    }

private:
    ActionPtr inner_;
    long long times_;
    long long count_ = 0;
};

}  // namespace

// ---- factories -------------------------------------------------------------------------

IntervalPtr moveTo(double d, Vec2 p) { return std::make_unique<MoveBy>(d, p, true); }
IntervalPtr moveBy(double d, Vec2 delta) { return std::make_unique<MoveBy>(d, delta, false); }
ActionPtr place(Vec2 p) { return std::make_unique<Place>(p); }
IntervalPtr jumpTo(double d, Vec2 p, float height, int jumps) {
    return std::make_unique<JumpBy>(d, p, height, jumps, true);
}
IntervalPtr jumpBy(double d, Vec2 delta, float height, int jumps) {
    return std::make_unique<JumpBy>(d, delta, height, jumps, false);
}
IntervalPtr scaleTo(double d, float s) { return std::make_unique<ScaleTo>(d, s, s, false); }
IntervalPtr scaleTo(double d, float sx, float sy) {
    return std::make_unique<ScaleTo>(d, sx, sy, false);
}
IntervalPtr scaleBy(double d, float s) { return std::make_unique<ScaleTo>(d, s, s, true); }
IntervalPtr scaleBy(double d, float sx, float sy) {
    return std::make_unique<ScaleTo>(d, sx, sy, true);
}
IntervalPtr rotateTo(double d, float degrees) { return std::make_unique<RotateTo>(d, degrees); }
IntervalPtr rotateBy(double d, float degrees) { return std::make_unique<RotateBy>(d, degrees); }
// Fades from the opacity found at the start: a node at 128 goes from 128 to 255.
IntervalPtr fadeIn(double d) { return std::make_unique<FadeTo>(d, 255); }
IntervalPtr fadeOut(double d) { return std::make_unique<FadeTo>(d, 0); }
IntervalPtr fadeTo(double d, int opacity) { return std::make_unique<FadeTo>(d, opacity); }
ActionPtr show() { return std::make_unique<ShowHide>(true); }
ActionPtr hide() { return std::make_unique<ShowHide>(false); }
IntervalPtr delay(double d) { return std::make_unique<Delay>(d); }
ActionPtr call(std::function<void()> fn) { return std::make_unique<Call>(std::move(fn)); }
ActionPtr removeSelf() { return std::make_unique<RemoveSelf>(); }
IntervalPtr animate(std::vector<std::string> frames, double perFrame) {
    return std::make_unique<Animate>(std::move(frames), perFrame);
}

IntervalPtr easeBackIn(IntervalPtr inner) {
    return std::make_unique<Ease>(std::move(inner), &ease::backIn);
}
IntervalPtr easeBackOut(IntervalPtr inner) {
    return std::make_unique<Ease>(std::move(inner), &ease::backOut);
}
IntervalPtr easeBackInOut(IntervalPtr inner) {
    return std::make_unique<Ease>(std::move(inner), &ease::backInOut);
}

ActionPtr sequence(std::vector<ActionPtr> steps) {
    return std::make_unique<Sequence>(std::move(steps));
}
ActionPtr spawn(std::vector<ActionPtr> parts) { return std::make_unique<Spawn>(std::move(parts)); }
ActionPtr repeat(ActionPtr inner, int times) {
    // Repeat reads a negative count as forever, so a negative argument is turned into no cycles.
    return std::make_unique<Repeat>(std::move(inner), std::max(0, times));
}
ActionPtr repeatForever(ActionPtr inner) { return std::make_unique<Repeat>(std::move(inner), -1); }

namespace ease {

namespace {
// Makes the back curves pass their range by about a tenth: a move of 100 under backIn first goes
// back about 10.
constexpr float kOvershoot = 1.70158f;
}

float backIn(float t) { return t * t * ((kOvershoot + 1) * t - kOvershoot); }

// backIn mirrored, 1 - backIn(1 - t): it overshoots near the end, then settles on 1.
float backOut(float t) {
    float u = t - 1;
    return u * u * ((kOvershoot + 1) * u + kOvershoot) + 1;
}

float backInOut(float t) {
    // Each half is drawn at half height, so a stronger pull is needed to keep the overshoot near a
    // tenth. The halves meet at 0.5.
    const float s = kOvershoot * 1.525f;
    float u = t * 2;
    if (u < 1) return 0.5f * u * u * ((s + 1) * u - s);
    u -= 2;
    return 0.5f * (u * u * ((s + 1) * u + s) + 2);
}

}  // namespace ease

}  // namespace engine
