/*
 * Feeds made-up touches and back-key presses to the session until a span of simulated time is used
 * up. The burst draws a move by weight; a move that touches picks its points from the boxes shown
 * before its finger goes down, then sends a down, some moves and an up with frames run in between.
 * The draws come from one generator, so a seed repeats its play only while the game shows the same
 * nodes in the same order.
 */
#include "soak/random_play.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/director.hpp"
#include "engine/core/layer.hpp"
#include "runner/screen_view.hpp"
#include "runner/session.hpp"

namespace soak {
namespace {

using engine::Vec2;

engine::Director& director() { return engine::Director::get(); }

// What the child does next, with how often it does it.
enum class Move { Tap, Drag, Rub, BackKeyInDrag, BackKey, Idle };
struct Weighted {
    Move move;
    int weight;
};
constexpr std::array<Weighted, 6> kMoves{{{Move::Tap, 35},
                                          {Move::Drag, 35},
                                          {Move::Rub, 10},
                                          {Move::BackKeyInDrag, 2},
                                          {Move::BackKey, 3},
                                          {Move::Idle, 15}}};

constexpr int kGlideFramesMin = 4, kGlideFramesMax = 90;
constexpr int kRubFramesMin = 20, kRubFramesMax = 240;
constexpr int kIdleFramesMax = 180;
// The turn is in radians per frame, so a full circle takes about 12.6 frames, and a rub of 20 to
// 240 frames makes about 1.6 to 19 turns.
constexpr float kRubRadius = 30, kRubTurn = 0.5f;
// The popup's yes ends the visit: a child who wants to play on seldom takes it.
constexpr int kYesOneIn = 10;

}  // namespace

int RandomPlay::between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

// A point in the box of a node the running scene shows, or anywhere on the screen.
Vec2 RandomPlay::somewhereShown() {
    const engine::Rect screen = runner::screenRect();
    std::vector<engine::Rect> boxes;
    if (const engine::Scene* scene = director().runningScene())
        runner::forEachNode(*scene, [&](const engine::Node& n) {
            if (!runner::onScreen(&n)) return;
            // This draw only decides whether the button joins the list; it then competes with the
            // other boxes on equal terms.
            if (n.name() == "yesButton" && between(1, kYesOneIn) != 1) return;
            boxes.push_back(n.worldBoundingBox());
        });
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    // The empty list must be caught first, as between(0, -1) would break the rule that lo is not
    // above hi.
    const engine::Rect box = boxes.empty() ? screen : boxes[between(0, int(boxes.size()) - 1)];
    // Braces fix the order of the two draws, x before y, which keeps a seed repeatable.
    Vec2 p{box.minX() + unit(rng_) * box.size.width, box.minY() + unit(rng_) * box.size.height};
    p.x = std::clamp(p.x, screen.minX(), screen.maxX());
    p.y = std::clamp(p.y, screen.minY(), screen.maxY());
    return p;
}

void RandomPlay::down(Vec2 p) { session_.down(p); ++inputs_; }
void RandomPlay::move(Vec2 p) { session_.move(p); ++inputs_; }
void RandomPlay::up(Vec2 p) { session_.up(p); ++inputs_; }

// Runs a frame before each move, so the finger travels over time instead of jumping. With 4 frames
// it reaches a quarter, a half, three quarters and then the end; the start is left to the caller's
// down.
void RandomPlay::glide(Vec2 from, Vec2 to, int frames) {
    for (int k = 1; k <= frames; ++k) {
        session_.frames(1);
        move(from + (to - from) * (float(k) / float(frames)));
    }
}

void RandomPlay::tap() {
    const Vec2 p = somewhereShown();
    down(p);
    session_.frames(between(1, 3));
    up(p);
    session_.frames(1);
}

// From one shown node to another, let go there, or in the air on the way.
void RandomPlay::drag() {
    const Vec2 from = somewhereShown(), to = somewhereShown();
    down(from);
    const int frames = between(kGlideFramesMin, kGlideFramesMax);
    // One drag in four ends halfway, so its finger lifts between the two chosen points.
    const Vec2 end = between(0, 3) == 0 ? from + (to - from) * 0.5f : to;
    glide(from, end, frames);
    session_.frames(between(0, 30));
    up(end);
    session_.frames(1);
}

void RandomPlay::rubOnSpot() {
    const Vec2 at = somewhereShown();
    down(at);
    Vec2 finger = at;
    float angle = 0;
    for (int k = between(kRubFramesMin, kRubFramesMax); k > 0; --k) {
        session_.frames(1);
        angle += kRubTurn;
        finger = at + Vec2{std::cos(angle), std::sin(angle)} * kRubRadius;
        move(finger);
    }
    up(finger);
    session_.frames(1);
}

// The back key while a finger is down: the popup opens under the finger.
void RandomPlay::dragThroughBackKey() {
    const Vec2 from = somewhereShown(), to = somewhereShown();
    down(from);
    glide(from, (from + to) * 0.5f, between(2, 20));
    session_.key(engine::Key::Back);
    ++inputs_;
    // Starting again from the same midpoint keeps the finger's path unbroken across the key press.
    glide((from + to) * 0.5f, to, between(2, 40));
    up(to);
    session_.frames(1);
}

void RandomPlay::idle() { session_.frames(between(1, kIdleFramesMax)); }

// The clock is read only between moves, so the last one may run past the end, but no move is cut
// off with its finger down.
void RandomPlay::burst(double seconds) {
    int total = 0;
    for (const Weighted& w : kMoves) total += w.weight;
    const double end = director().time() + seconds;
    while (director().time() < end && !session_.stopped()) {
        int pick = between(0, total - 1);
        Move next = kMoves.back().move;
        for (const Weighted& w : kMoves) {
            // A pick of 72 loses 35 for Tap and 35 for Drag, and the 2 left is below 10, so it is
            // a Rub.
            if (pick < w.weight) { next = w.move; break; }
            pick -= w.weight;
        }
        switch (next) {
            case Move::Tap: tap(); break;
            case Move::Drag: drag(); break;
            case Move::Rub: rubOnSpot(); break;
            case Move::BackKeyInDrag: dragThroughBackKey(); break;
            case Move::BackKey: session_.key(engine::Key::Back); ++inputs_; session_.frames(1); break;
            case Move::Idle: idle(); break;
        }
    }
}

}  // namespace soak
