#include "runner/autoplay.hpp"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "engine/core/sprite.hpp"
#include "game/app/globals.hpp"
#include "game/menus/loading_screen.hpp"
#include "game/toolkit/generator.hpp"
#include "runner/child_taps.hpp"
#include "runner/screen_view.hpp"
#include "runner/session.hpp"

namespace runner {
namespace {

using engine::Vec2;

constexpr double kStep = Session::kStep;
constexpr double kTimeSlack = 1e-6;       // seconds: the clock's rounding, far below a frame
constexpr double kGlideSeconds = 0.5;     // along the hint's path
constexpr double kHoldLimit = 15.0;       // longest a finger stays down for one hint
constexpr float kCircleStart = 8.f;       // radius of the first circle
constexpr float kCircleGrowth = 1.5f;     // points a frame
constexpr float kCircleMax = 240.f;
constexpr float kCircleTurn = 0.45f;      // radians a frame
constexpr double kTourOperationLimit = 600.0;
constexpr double kReachLimit = 60.0;      // to the waiting room, then into an operation
// Longer than any wait the game asks for between hints: after that a child pokes the screen
// (a tool left in the air, when a popup came while it was held, goes home at a touch's end).
constexpr double kPokeAfter = 10.0;
constexpr float kPokeHeight = 0.85f;      // of the screen: above the patient, between the buttons

engine::Scene* running() { return engine::Director::get().runningScene(); }
std::string runningName() { return running() ? running()->name() : std::string(); }
// The running scene is of that class (asked every frame: no name is copied).
bool runningIs(const std::string& name) { return running() && running()->name() == name; }
double now() { return engine::Director::get().time(); }

// The operation being played: the lowest operation scene on the stack (a popup or the
// braces game may cover it), else the running scene.
std::string operationOnStack() {
    for (const engine::Scene* s : engine::Director::get().sceneStack())
        if (s->name().rfind("Surgery", 0) == 0) return s->name();
    return runningName();
}

// The thought bubble's picture of operation `op`.
std::string bubblePicture(int op) { return "LSurgP" + std::to_string(op) + ".png"; }

// What a hand shows, to tell a new phase from the same hint shown again.
std::size_t hintView(const HintHand& hand) {
    std::size_t h = static_cast<std::size_t>(hand.kind) + 1;
    for (Vec2 p : {hand.from, hand.via, hand.to})
        for (float v : {p.x, p.y}) h = h * 1000003u ^ std::hash<float>{}(v);
    return h;
}

bool sameHint(const HintHand* a, const HintHand* b) {
    return a == b && a && a->kind == b->kind && a->from == b->from && a->via == b->via &&
           a->to == b->to;
}

}  // namespace

// ---- the finger and the clock ----------------------------------------------------------

bool Autoplay::framesLeft(long n) const {
    return now() + static_cast<double>(n) * kStep <= deadline_ + kTimeSlack;
}

void Autoplay::frames(long n) {
    for (long k = 0; k < n; ++k) {
        if (!framesLeft(fingerDown_ ? 2 : 1)) throw OutOfTime{};  // a finger down needs a frame to lift in
        session_.frames(1);
    }
}

// A finger goes down only with a frame to touch in and one to lift it in.
void Autoplay::down(Vec2 p) {
    if (!framesLeft(2)) throw OutOfTime{};
    session_.down(p);
    fingerDown_ = true;
    finger_ = p;
}

void Autoplay::move(Vec2 p) {
    session_.move(p);
    finger_ = p;
}

void Autoplay::up(Vec2 p) {
    session_.up(p);
    fingerDown_ = false;
}

// Ends a gesture cut short, as a child letting go would, in the frame kept for it.
void Autoplay::liftFinger() {
    if (!fingerDown_) return;
    up(finger_);
    session_.frames(1);
}

// ---- gestures ----------------------------------------------------------------------------

void Autoplay::tapAt(Vec2 world) {
    down(world);
    frames(1);
    up(world);
    frames(1);
}

// Down, along the line, up on the spot.
void Autoplay::dragAlong(Vec2 from, Vec2 to) {
    down(from);
    const long steps = std::lround(kGlideSeconds / kStep);
    for (long k = 1; k <= steps; ++k) {
        frames(1);
        move(from + (to - from) * (float(k) / steps));
    }
    frames(1);
    up(to);
    frames(1);
}

void Autoplay::shoot(const std::string& label) {
    if (shotDir_.empty()) return;
    char name[64];
    std::snprintf(name, sizeof name, "/%03d-%s.png", ++shots_, label.c_str());
    session_.screenshot(shotDir_ + name);
}

bool Autoplay::waitForScene(const std::string& name, double limit) {
    const double end = now() + limit;
    while (now() < end) {
        if (runningIs(name) && !engine::Director::get().isFading()) return true;
        frames(1);
    }
    return false;
}

// Down where the hand starts, along its path, then circles round where it ends.
void Autoplay::follow(const HintHand& hint) {
    const Vec2 nudge{static_cast<float>((attempt_ % 3) - 1) * 12.f,
                     static_cast<float>(((attempt_ / 3) % 3) - 1) * 12.f};
    const Vec2 from = hintPointInWorld(hint, hint.from) + nudge;
    const Vec2 to = hintPointInWorld(hint, hint.to);
    if (hint.kind == HintKind::Scale || hint.kind == HintKind::Jump) {
        const HintHand* shown = &hint;
        tapAt(from);
        holdUntilHintChanges(shown, from);  // finger already up: this only waits
        return;
    }
    std::vector<Vec2> path{from};
    if (hint.kind == HintKind::DoubleMove) path.push_back(hintPointInWorld(hint, hint.via));
    path.push_back(to);
    const HintHand* shown = &hint;
    down(from);
    const long legSteps = std::lround(kGlideSeconds / kStep);
    for (size_t leg = 1; leg < path.size(); ++leg)
        for (long k = 1; k <= legSteps; ++k) {
            frames(1);
            move(path[leg - 1] + (path[leg] - path[leg - 1]) * (float(k) / legSteps));
        }
    holdUntilHintChanges(shown, to);
}

// Keeps the finger moving in circles round `centre` until the hand disappears and comes
// back, or shows something else, or the scene changes. The circles widen while nothing
// happens and hold their size while the work visibly goes on (a crank turning, dirt fading).
void Autoplay::holdUntilHintChanges(const HintHand* shown, Vec2 centre) {
    const std::string scene = runningName();
    const double end = now() + kHoldLimit;
    bool sawGone = false;
    float radius = kCircleStart, angle = 0;
    Vec2 finger = centre;
    std::uint64_t seen = workSignature();
    while (now() < end && runningIs(scene)) {
        frames(1);
        const HintHand* hint = shownHint();
        if (!hint) sawGone = true;
        else if (sawGone || !sameHint(hint, shown)) break;
        if (radius < kCircleMax) {  // at its widest nothing can change it: no need to look
            const std::uint64_t work = workSignature();
            if (work == seen) radius = std::min(kCircleMax, radius + kCircleGrowth);
            seen = work;
        }
        angle += kCircleTurn;
        finger = centre + Vec2{std::cos(angle), std::sin(angle)} * radius;
        move(finger);
    }
    const bool progressed = sawGone || !runningIs(scene);
    attempt_ = progressed ? 0 : attempt_ + 1;
    up(finger);
    frames(1);
}

// Works the finger in circles on the spot until the rubbing is no longer asked for, a hint
// shows the way on, or the scene changes.
void Autoplay::rub(const ChildRub& at) {
    const std::string scene = runningName();
    const double end = now() + kHoldLimit;
    float angle = 0;
    Vec2 finger = at.at;
    down(finger);
    while (now() < end && runningIs(scene)) {
        frames(1);
        if (shownHint() || !running() || !childRub(*running())) break;
        angle += kCircleTurn;
        finger = at.at + Vec2{std::cos(angle), std::sin(angle)} * at.radius;
        move(finger);
    }
    up(finger);
    frames(1);
}

// A picture at each new scene, and at each new hint.
void Autoplay::shootChanges() {
    if (runningName() != shotScene_ && !engine::Director::get().isFading()) {
        shotScene_ = runningName();
        shoot("op" + std::to_string(op_) + "-" + shotScene_);
    }
}

void Autoplay::act() {
    engine::Scene* scene = running();
    if (!scene) {
        frames(6);
        return;
    }
    if (operationOnStack() != opScene_) startPlaying(operationOnStack());
    shootChanges();
    smiled_ = smiled_ || patientSmiles(opScene_);
    // A piece that drops where it is let go goes before any hint: following a hint's
    // circles never lets go on the spot.
    if (const auto drag = childDrag(*scene)) {
        dragAlong(drag->from, drag->to);
        frames(6);
    } else if (const HintHand* hint = shownHint()) {
        const std::size_t view = hintView(*hint);
        if (view != shotHint_) shoot("op" + std::to_string(op_) + "-phase");
        shotHint_ = view;
        follow(*hint);
    } else if (const engine::Node* next = smiled_ ? visibleNode("nextButton") : nullptr) {
        shoot("op" + std::to_string(op_) + "-done");
        tapAt(next->worldBoundingBox().center());
        frames(30);
    } else if (const auto tap = childTap(*scene)) {
        tapAt(*tap);
        frames(6);
    } else if (const auto rubbing = childRub(*scene)) {
        rub(*rubbing);
    } else {
        waitOrPoke();
        return;
    }
    idleSince_ = now();
}

// Only the operation itself waits for a touch's end; the braces game's belts ask for patience.
void Autoplay::waitOrPoke() {
    if (now() - idleSince_ < kPokeAfter || runningName() != opScene_) {
        frames(6);
        return;
    }
    const engine::Rect screen = screenRect();
    tapAt({screen.center().x, screen.minY() + screen.size.height * kPokeHeight});
    idleSince_ = now();
}

void Autoplay::startPlaying(const std::string& scene) {
    op_ = scene.rfind("Surgery", 0) == 0 ? std::atoi(scene.c_str() + 7) : 0;
    opScene_ = scene;
    smiled_ = false;
    idleSince_ = now();
    shotScene_ = runningName();
    shotHint_ = 0;
}

OperationResult Autoplay::playCurrent(double seconds) {
    const double start = now();
    const long touchesBefore = session_.touches();
    OperationResult result;
    deadline_ = start + seconds;
    try {
        reachOperation();
        const std::string scene = operationOnStack();
        startPlaying(scene);
        // A pushed scene (the braces game, the popup) is part of the operation: it ends when
        // its scene has left the stack for the loading screen.
        while (onStack(scene)) act();
        result.finished = smiled_;
    } catch (const OutOfTime&) {
        liftFinger();
        result.budgetEnded = true;
    }
    deadline_ = std::numeric_limits<double>::infinity();
    result.op = op_;
    result.seconds = now() - start;
    result.touches = session_.touches() - touchesBefore;
    return result;
}

// From the menu or the waiting room (or a loading screen on the way) until an operation's
// scene is on the stack; only the time given ends the search.
void Autoplay::reachOperation() {
    op_ = 0;
    while (operationOnStack().rfind("Surgery", 0) != 0) {
        if (runningName() == "LevelScreen" && !engine::Director::get().isFading()) {
            if (const int op = patientToPick(); op > 0) {
                enterOperation(op, kReachLimit);
                continue;
            }
        }
        if (!tapPlayButton()) frames(6);
    }
}

// The waiting room's choice, once every bubble has grown: the first patient whose operation
// this run has not shown yet, else the first; 0 while the bubbles are still growing.
int Autoplay::patientToPick() const {
    std::vector<int> dealt;
    for (int i = 1; i <= 4; ++i) {
        auto* bubble = dynamic_cast<const engine::Sprite*>(visibleNode(indexed("bubbles", i)));
        if (!bubble || bubble->scaleX() <= 0.5f) return 0;
        for (int op = 1; op <= 4; ++op)
            if (bubble->pictureName() == bubblePicture(op) && LoadingScreen::opensScene(op))
                dealt.push_back(op);
    }
    for (const int op : dealt)
        if (!session_.hasShown(operationScene(op))) return op;
    return dealt.empty() ? 0 : dealt.front();
}

// The menu's play button, once it has grown; false when there is none to tap.
bool Autoplay::tapPlayButton() {
    const engine::Node* play = runningName() == "HelloWorld" ? visibleNode("playButton") : nullptr;
    if (!play || play->scaleX() <= 0.5f || engine::Director::get().isFading()) return false;
    shoot("menu");
    tapAt(play->worldBoundingBox().center());
    return true;
}

// From the main menu through its play button; from an operation (or the braces game, or the
// popup over them) back through the back key and the popup's yes.
bool Autoplay::reachWaitingRoom(double limit) {
    const double end = now() + limit;
    while (now() < end) {
        const bool still = !engine::Director::get().isFading();
        const std::string scene = runningName();
        if (scene == "LevelScreen" && still) return true;
        const engine::Node* yes = scene == "Ad_Popup" ? visibleNode("yesButton") : nullptr;
        if (tapPlayButton()) {
            // on to the waiting room
        } else if (yes && still) {
            tapAt(yes->worldBoundingBox().center());
        } else if ((scene.rfind("Surgery", 0) == 0 || scene == "BraceGame") && still) {
            session_.key(engine::Key::Back);
        }
        frames(6);
    }
    return false;
}

// Taps the bubble that shows the operation once it has grown, then waits for the scene.
bool Autoplay::enterOperation(int op, double limit) {
    const std::string picture = bubblePicture(op);
    const double end = now() + limit;
    while (now() < end && runningIs("LevelScreen")) {
        for (int i = 1; i <= 4; ++i) {
            auto* bubble = dynamic_cast<const engine::Sprite*>(
                visibleNode(indexed("bubbles", i)));
            if (bubble && bubble->pictureName() == picture && bubble->scaleX() > 0.5f) {
                shoot("waiting-room");
                tapAt(bubble->worldBoundingBox().center());
                return waitForScene(operationScene(op), end - now());
            }
        }
        frames(6);
    }
    return false;
}

bool Autoplay::open(int op) {
    session_.launch();
    if (operationOnStack() == operationScene(op)) return true;
    return reachWaitingRoom(kReachLimit) && enterOperation(op, kReachLimit);
}

bool Autoplay::tour() {
    session_.launch();
    const auto wallStart = std::chrono::steady_clock::now();
    const double simStart = now();
    bool all = true;
    for (int op = 1; op <= 4; ++op) {
        if (!LoadingScreen::opensScene(op)) continue;
        OperationResult r;
        r.op = op;
        if (open(op)) {
            r = playCurrent(kTourOperationLimit);
            shoot("op" + std::to_string(op) + "-end");
        }
        all = all && r.finished;
        session_.events().emit("autoplay", {{"op", op}, {"patient", CharNo}, {"finished", r.finished},
                                            {"seconds", round3(r.seconds)}, {"touches", r.touches}});
        waitForScene("LevelScreen", 15);
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulated = now() - simStart;
    session_.events().emit("autoplay-done", {{"finished", all},
                                             {"seconds", round3(simulated)},
                                             {"speed", round3(wall > 0 ? simulated / wall : 0)}});
    return all;
}

}  // namespace runner
