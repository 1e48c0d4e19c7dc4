/*
 * Checks the timing and effect of actions by running a director through simulated frames and
 * reading node state at exact frame numbers. A typical test makes a scene, starts actions on it or
 * on a node, lets `run` step the frames and compares with values worked out at 60 frames per
 * second. Callback actions write into locals captured by reference, so frames may run only while
 * those locals live. Table tests reset the director before each case. The last tests stop actions,
 * or remove and destroy nodes, while others are still stepping.
 */
#include <chrono>
#include <cmath>

#include "core_support.hpp"

using namespace engine;
using coretest::CoreTest;
using coretest::kFrame;

using ActionTest = CoreTest;

namespace {
// The frame (1-based) on which `fired` first became true.
struct FrameOf {
    // 0 stands for "not fired yet"; the first mark stays and later ones are ignored.
    int frame = 0;
    void mark(const Director& d) {
        if (frame == 0) frame = static_cast<int>(d.frameCount());
    }
};
}  // namespace

// 0.7 s is 42 frames. The call takes no time, so it must run in frame 42 itself and not wait for
// 43, even though the frame times add up with rounding.
TEST_F(ActionTest, InstantStepRunsInTheFrameTheDelayEnds) {
    Scene* scene = runScene();
    FrameOf sound;
    scene->runAction(sequence(delay(0.7), call([&] { sound.mark(director()); })));
    run.frames(100);
    EXPECT_EQ(sound.frame, 42);
}

TEST_F(ActionTest, TwoHalfSecondMovesEndAtOneSecond) {
    Scene* scene = runScene();
    auto* n = scene->make<Node>();
    FrameOf done;
    n->runAction(sequence(moveBy(0.5, {100, 0}), moveBy(0.5, {0, 50}),
                          call([&] { done.mark(director()); })));
    run.frames(30);
    EXPECT_FLOAT_EQ(n->position().x, 100);
    EXPECT_FLOAT_EQ(n->position().y, 0);
    // Frame 45 is 15 of 30 frames into the second move, hence y = 25. The end falls on frame 60,
    // so passing from one step to the next costs no frame.
    run.frames(15);
    EXPECT_FLOAT_EQ(n->position().y, 25);
    run.frames(15);
    EXPECT_EQ(done.frame, 60);
    EXPECT_EQ(n->position(), (Vec2{100, 50}));
    EXPECT_EQ(n->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, LeftoverOfALongFrameCarriesOn) {
    Scene* scene = runScene();
    auto* n = scene->make<Node>();
    n->runAction(sequence(moveBy(0.5, {100, 0}), moveBy(1.0, {0, 100})));
    // One long tick ends the first move and hands the remaining 0.25 s to the second, a quarter of
    // its 1 s: y = 25.
    director().tick(0.75);  // 0.25 s into the second move
    EXPECT_FLOAT_EQ(n->position().x, 100);
    EXPECT_FLOAT_EQ(n->position().y, 25);
}

// Rounding in the summed frame times must not build up: the k-th firing of a repeated delay has to
// land exactly on frame k * n. For n = 7 that makes 1714 firings in 12000 frames, the last on
// frame 11998.
TEST_F(ActionTest, WholeFrameDelaysNeverDrift) {
    Scene* scene = runScene();
    // Table: a delay of n frames, checked over thousands of frames.
    const int lengths[] = {1, 3, 7, 42, 6000};
    std::vector<FrameOf> once(std::size(lengths));
    std::vector<std::vector<int>> repeated(std::size(lengths));
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        double d = lengths[i] * kFrame;
        // `i` is captured by value because the calls run long after this loop has ended.
        scene->runAction(sequence(delay(d), call([&, i] { once[i].mark(director()); })));
        scene->runAction(repeatForever(sequence(
            delay(d), call([&, i] { repeated[i].push_back(static_cast<int>(director().frameCount())); }))));
    }
    run.frames(12000);
    for (std::size_t i = 0; i < std::size(lengths); ++i) {
        SCOPED_TRACE(lengths[i]);
        EXPECT_EQ(once[i].frame, lengths[i]);
        ASSERT_EQ(repeated[i].size(), static_cast<std::size_t>(12000 / lengths[i]));
        for (std::size_t k = 0; k < repeated[i].size(); ++k)
            ASSERT_EQ(repeated[i][k], static_cast<int>(k + 1) * lengths[i]);
    }
}

// Decimal seconds have no exact binary form, yet each delay must end on seconds * 60: 2.9 s on
// frame 174, neither one earlier nor one later.
TEST_F(ActionTest, DecimalDelaysHitTheirFrame) {
    Scene* scene = runScene();
    struct Case {
        double seconds;
        int frame;
    } cases[] = {{0.1, 6}, {0.25, 15}, {0.3, 18}, {0.35, 21}, {0.7, 42}, {1.5, 90}, {2.9, 174}};
    std::vector<FrameOf> got(std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        scene->runAction(sequence(delay(cases[i].seconds), call([&, i] { got[i].mark(director()); })));
    run.advance(3);
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(got[i].frame, cases[i].frame) << cases[i].seconds;
}

// An action started by a timer gets its first step in the following frame. The move covers 10
// units in 10 frames, so x is still 0 after frame 1 and is 1 after frame 2.
TEST_F(ActionTest, StartedDuringAFrameStepsFirstInTheNext) {
    Scene* scene = runScene();
    auto* n = scene->make<Node>();
    int moves = 0;
    scene->scheduleOnce("start", [&] {
        n->runAction(moveBy(10 * kFrame, {10, 0}));
        scene->runAction(repeatForever(sequence(delay(kFrame), call([&] { ++moves; }))));
    }, kFrame);
    run.frames(1);  // the timer fires in frame 1, the actions have not stepped
    EXPECT_FLOAT_EQ(n->position().x, 0);
    EXPECT_EQ(moves, 0);
    run.frames(1);
    EXPECT_FLOAT_EQ(n->position().x, 1);
    EXPECT_EQ(moves, 1);
}

// The values pair up around the middle: backOut(t) = 1 - backIn(1 - t), so -0.0464506 at 0.2 gives
// 1.0464506 at 0.8. The backInOut values at 0.25 and 0.75 likewise add up to 1.
TEST(Ease, BackCurvesAtAFewPoints) {
    struct Case {
        float (*f)(float);
        float t, want;
    } cases[] = {
        {ease::backIn, 0, 0},          {ease::backIn, 1, 1},
        {ease::backIn, 0.5f, -0.0876975f}, {ease::backIn, 0.2f, -0.0464506f},
        {ease::backOut, 0, 0},         {ease::backOut, 1, 1},
        {ease::backOut, 0.5f, 1.0876975f}, {ease::backOut, 0.8f, 1.0464506f},
        {ease::backInOut, 0, 0},       {ease::backInOut, 1, 1},
        {ease::backInOut, 0.5f, 0.5f}, {ease::backInOut, 0.25f, -0.0996818f},
        {ease::backInOut, 0.75f, 1.0996818f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.f(c.t), c.want, 1e-5) << c.t;
    // backIn dips below 0 and backOut overshoots 1.
    float lowest = 1, highest = 0;
    for (int i = 0; i <= 100; ++i) {
        lowest = std::min(lowest, ease::backIn(i / 100.f));
        highest = std::max(highest, ease::backOut(i / 100.f));
    }
    EXPECT_NEAR(lowest, -0.1002f, 1e-3);
    EXPECT_NEAR(highest, 1.1002f, 1e-3);
}

// Half the time puts backOut at 1.0876975, which is x = 108.76975. The end must still be exactly
// 100.
TEST_F(ActionTest, EasedMoveOvershoots) {
    Scene* scene = runScene();
    auto* n = scene->make<Node>();
    n->runAction(easeBackOut(moveTo(1.0, {100, 0})));
    run.frames(30);
    EXPECT_NEAR(n->position().x, 108.76975f, 1e-3);
    run.frames(30);
    EXPECT_FLOAT_EQ(n->position().x, 100);
}

// The offset is the straight line to the end point plus one arch for each jump. With two jumps,
// frame 45 is three quarters of the way: the top of the second arch (80) plus 0.75 * 10 = 87.5.
TEST_F(ActionTest, JumpHeights) {
    struct Case {
        int jumps;
        int frame;   // of 60 over 1 s
        float x, y;  // expected offset
    } cases[] = {
        {1, 30, 50, 80 + 5},        // top of the only jump, plus half the rise
        {1, 15, 25, 60 + 2.5f},     // 80 * 4 * 0.25 * 0.75
        {2, 15, 25, 80 + 2.5f},     // top of the first of two
        {2, 30, 50, 0 + 5},         // landing between the two
        {2, 45, 75, 80 + 7.5f},
        {3, 60, 100, 10},           // lands on the end point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jumps << " jumps, frame " << c.frame);
        // Each case starts over with a new scene and node, so no movement carries over from the
        // case before.
        director().reset();
        Scene* scene = runScene();
        auto* n = scene->make<Node>();
        n->setPosition(10, 20);
        n->runAction(jumpBy(1.0, {100, 10}, 80, c.jumps));
        run.frames(c.frame);
        EXPECT_NEAR(n->position().x, 10 + c.x, 1e-3);
        EXPECT_NEAR(n->position().y, 20 + c.y, 1e-3);
    }
    director().reset();
    Scene* scene = runScene();
    auto* n = scene->make<Node>();
    n->setPosition(10, 20);
    // jumpTo takes an end point, not an offset: from (10, 20) to (50, 20), halfway is x = 30 with
    // the full 30 of height on top of y = 20.
    n->runAction(jumpTo(1.0, {50, 20}, 30, 1));
    run.frames(30);
    EXPECT_NEAR(n->position().x, 30, 1e-3);
    EXPECT_NEAR(n->position().y, 50, 1e-3);
    run.frames(30);
    EXPECT_EQ(n->position(), (Vec2{50, 20}));
}

// The turn is at most half a circle: 0 to 270 goes back by 90 and reads -45 halfway, and 350 to 10
// goes forward through 360. Whole turns in the start angle are dropped, so 720 to 30 reads 15
// halfway. At the end the rotation is the target as given, 10 and not 370.
TEST_F(ActionTest, RotateToGoesTheShortWay) {
    struct Case {
        float from, to, halfway;
    } cases[] = {
        {0, 90, 45},     {0, 270, -45},   {350, 10, 360},  {10, 350, 0},
        {-170, 170, -180}, {720, 30, 15}, {0, -90, -45},   {90, 0, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        director().reset();
        Scene* scene = runScene();
        auto* n = scene->make<Node>();
        n->setRotation(c.from);
        n->runAction(rotateTo(1.0, c.to));
        run.frames(30);
        EXPECT_NEAR(n->rotation(), c.halfway, 1e-3);
        run.frames(30);
        EXPECT_FLOAT_EQ(n->rotation(), c.to);
    }
}

TEST_F(ActionTest, PropertyActionsTable) {
    // `halfway` runs first, at 0.5 s, and `check` at 1 s, although they are declared the other way
    // round. `make` builds a new action for the case, since starting one hands it over to the
    // node.
    struct Case {
        const char* name;
        std::function<ActionPtr()> make;
        std::function<void(Node&)> check;  // after 1 s (the end) of 0.5 s, then 1.0 s
        std::function<void(Node&)> halfway;
    };
    // The expected values follow from the start state set in the loop: position (10, 10), opacity
    // 255, scale 1. So scaleBy 4 reads 2.5 halfway, and fadeOut rounds 127.5 up to 128. fadeIn
    // starts from the current opacity, so here it stays at 255 and the overshoot of the easing may
    // not push it out of range. Four repeats of 4 units end at x = 26, two at 18.
    std::vector<Case> cases = {
        {"moveTo", [] { return moveTo(1, {50, 70}); },
         [](Node& n) { EXPECT_EQ(n.position(), (Vec2{50, 70})); },
         [](Node& n) { EXPECT_EQ(n.position(), (Vec2{30, 40})); }},
        {"scaleTo", [] { return scaleTo(1, 3); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 3); EXPECT_FLOAT_EQ(n.scaleY(), 3); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 2); }},
        {"scaleTo xy", [] { return scaleTo(1, 2, 0); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 2); EXPECT_FLOAT_EQ(n.scaleY(), 0); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.scaleY(), 0.5f); }},
        {"scaleBy", [] { return scaleBy(1, 4, 2); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 4); EXPECT_FLOAT_EQ(n.scaleY(), 2); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.scaleX(), 2.5f); }},
        {"rotateBy", [] { return rotateBy(1, 400); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.rotation(), 400); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.rotation(), 200); }},
        {"fadeOut", [] { return fadeOut(1); },
         [](Node& n) { EXPECT_EQ(n.opacity(), 0); },
         [](Node& n) { EXPECT_EQ(n.opacity(), 128); }},
        {"fadeTo", [] { return fadeTo(1, 55); },
         [](Node& n) { EXPECT_EQ(n.opacity(), 55); },
         [](Node& n) { EXPECT_EQ(n.opacity(), 155); }},
        {"fadeIn over back easing stays in range", [] { return easeBackInOut(fadeIn(1)); },
         [](Node& n) { EXPECT_EQ(n.opacity(), 255); },
         [](Node& n) { EXPECT_EQ(n.opacity(), 255); }},
        {"hide", [] { return sequence(delay(0.5), hide()); },
         [](Node& n) { EXPECT_FALSE(n.isVisible()); },
         [](Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"show", [] { return sequence(hide(), delay(0.6), show()); },
         [](Node& n) { EXPECT_TRUE(n.isVisible()); },
         [](Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"place", [] { return sequence(delay(0.2), place({5, 6})); },
         [](Node& n) { EXPECT_EQ(n.position(), (Vec2{5, 6})); },
         [](Node& n) { EXPECT_EQ(n.position(), (Vec2{5, 6})); }},
        {"spawn", [] { return spawn(moveBy(1, {10, 0}), fadeTo(0.5, 0)); },
         [](Node& n) { EXPECT_EQ(n.position().x, 20); EXPECT_EQ(n.opacity(), 0); },
         [](Node& n) { EXPECT_EQ(n.position().x, 15); EXPECT_EQ(n.opacity(), 0); }},
        {"repeat", [] { return repeat(moveBy(0.25, {4, 0}), 4); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.position().x, 26); },
         [](Node& n) { EXPECT_FLOAT_EQ(n.position().x, 18); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        director().reset();
        Scene* scene = runScene();
        auto* n = scene->make<Node>();
        n->setPosition(10, 10);
        n->setOpacity(255);
        n->setScale(1);
        n->runAction(c.make());
        run.advance(0.5);
        c.halfway(*n);
        run.advance(0.5);
        c.check(*n);
        EXPECT_EQ(n->numberOfRunningActions(), 0);
    }
}

// A repeat may not be unrolled in advance: ten million rounds have to start and run 600 frames
// within 500 ms of real time. The counts are far from used up, so all three actions are still
// running after 10 s.
TEST_F(ActionTest, HugeRepeatsCostOnlyTheRunningStep) {
    Scene* scene = runScene();
    auto* n = scene->make<Node>();
    int calls = 0;
    auto t0 = std::chrono::steady_clock::now();
    n->runAction(repeat(sequence(moveBy(0.5, {1, 0}), moveBy(0.5, {-1, 0})), 10000000));
    n->runAction(repeat(sequence(delay(1), call([&] { ++calls; })), 99999));
    n->runAction(repeatForever(rotateBy(1, 90)));
    run.advance(10);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_LT(ms, 500);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(n->numberOfRunningActions(), 3);
    EXPECT_NEAR(n->position().x, 0, 1e-4);
    EXPECT_NEAR(n->rotation(), 900, 1e-2);
}

// A round that takes no time ends the frame's work on that repeat; without this rule repeatForever
// would never leave its first frame. Five frames give 5 calls from the endless one and 3 from the
// counted one.
TEST_F(ActionTest, RepeatOfAnInstantRunsOncePerFrame) {
    Scene* scene = runScene();
    int calls = 0;
    scene->runAction(repeatForever(call([&] { ++calls; })));
    scene->runAction(repeat(call([&] { ++calls; }), 3));
    run.frames(5);
    EXPECT_EQ(calls, 5 + 3);
}

// Position actions add their own share of movement instead of writing an absolute place, so they
// can overlap. At 0.5 s y holds the finished move of 30 plus the jump's top of 20; at 1 s the jump
// has given back its 20.
TEST_F(ActionTest, PositionActionsStack) {
    Scene* scene = runScene();
    auto* n = scene->make<Node>();
    n->runAction(moveBy(1, {60, 0}));
    n->runAction(moveBy(0.5, {0, 30}));
    n->runAction(jumpBy(1, {0, 0}, 20, 1));
    run.advance(0.5);
    EXPECT_NEAR(n->position().x, 30, 1e-4);
    EXPECT_NEAR(n->position().y, 30 + 20, 1e-4);
    run.advance(0.5);
    EXPECT_NEAR(n->position().x, 60, 1e-4);
    EXPECT_NEAR(n->position().y, 30, 1e-4);
}

TEST_F(ActionTest, FrameAnimation) {
    Scene* scene = runScene();
    auto* s = scene->addChild(std::make_unique<Sprite>("a.png"));
    // 0.1 s is 6 frames. The first picture shows from the first step, the second from frame 6 and
    // the third from frame 12, and the last one stays after the animation ends. The content size
    // follows each picture.
    s->runAction(animate({"b.png", "c.png", "hand.png"}, 0.1));
    run.frames(1);
    EXPECT_EQ(s->pictureName(), "b.png");
    EXPECT_EQ(s->contentSize(), (Size{20, 30}));
    run.frames(5);
    EXPECT_EQ(s->pictureName(), "c.png");
    run.frames(6);
    EXPECT_EQ(s->pictureName(), "hand.png");
    EXPECT_EQ(s->contentSize(), (Size{40, 60}));
    run.frames(20);
    EXPECT_EQ(s->pictureName(), "hand.png");
    EXPECT_EQ(s->numberOfRunningActions(), 0);
}

TEST_F(ActionTest, StopByHandleTagAndAll) {
    Scene* scene = runScene();
    auto* n = scene->make<Node>();
    ActionHandle a = n->runAction(moveBy(1, {60, 0}));
    auto tagged = moveBy(1, {0, 60});
    // The tag has to be set before the move, which gives the action away.
    tagged->setTag(5);
    n->runAction(std::move(tagged));
    n->runAction(rotateBy(1, 60));
    EXPECT_NE(a, 0u);
    EXPECT_EQ(n->numberOfRunningActions(), 3);
    run.frames(10);
    n->stopAction(a);
    EXPECT_EQ(n->numberOfRunningActions(), 2);
    run.frames(10);
    n->stopActionByTag(5);
    run.frames(10);
    n->stopAllActions();
    run.frames(10);
    EXPECT_EQ(n->numberOfRunningActions(), 0);
    // Each action moves one unit per frame, so the results 10, 20 and 30 are the frames each one
    // lived, and the final 10 frames add nothing.
    EXPECT_FLOAT_EQ(n->position().x, 10);
    EXPECT_FLOAT_EQ(n->position().y, 20);
    EXPECT_FLOAT_EQ(n->rotation(), 30);
}

// Three ways of ending a sequence from inside one of its own steps: removing the node by action,
// removing it by hand and stopping its actions. The steps after that must not run, and the list
// being walked must neither skip nor repeat the entry behind them, which `others` counts.
TEST_F(ActionTest, RemoveSelfAndRemovalFromInsideItsOwnAction) {
    Scene* scene = runScene();
    auto* a = scene->make<Node>();
    auto* b = scene->make<Node>();
    auto* c = scene->make<Node>();
    int after = 0, others = 0;
    a->runAction(sequence(delay(0.1), removeSelf(), call([&] { ++after; })));
    b->runAction(sequence(delay(0.1), call([&] { b->removeFromParent(); }), call([&] { ++after; })));
    c->runAction(sequence(delay(0.1), call([&] { c->stopAllActions(); }), call([&] { ++after; })));
    // Actions started after theirs still step exactly once per frame.
    scene->runAction(repeatForever(sequence(delay(kFrame), call([&] { ++others; }))));
    run.frames(6);
    EXPECT_EQ(scene->children().size(), 1u);
    EXPECT_EQ(scene->children()[0], c);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(others, 6);
    run.frames(10);
    EXPECT_EQ(others, 16);
}

// The scene's action was started first and so steps first. In frame 30 it removes the victim
// before the victim's turn, which leaves 29 steps.
TEST_F(ActionTest, RemovingAnotherNodeFromAStepSkipsItsLaterActions) {
    Scene* scene = runScene();
    auto* victim = scene->make<Node>();
    int victimSteps = 0;
    scene->runAction(sequence(delay(0.5), call([&] { victim->removeFromParent(); })));
    victim->runAction(repeatForever(sequence(delay(kFrame), call([&] { ++victimSteps; }))));
    run.frames(30);
    EXPECT_EQ(victimSteps, 29);  // not stepped in the frame it was removed
    run.frames(30);
    EXPECT_EQ(victimSteps, 29);
}

// The action is kept but gets no time while its node is in no running scene, so it still counts as
// running.
TEST_F(ActionTest, ActionsOfNodesOutsideARunningSceneStandStill) {
    Node loose;
    loose.runAction(moveBy(0.5, {10, 0}));
    run.advance(1);
    EXPECT_EQ(loose.position().x, 0);
    EXPECT_EQ(loose.numberOfRunningActions(), 1);
}

TEST_F(ActionTest, DestroyingANodeEndsItsActions) {
    Scene* scene = runScene();
    int calls = 0;
    {
        auto n = std::make_unique<Node>();
        // The action is started before the node has a parent and begins to step once the node is
        // in the running scene.
        n->runAction(repeatForever(sequence(delay(kFrame), call([&] { ++calls; }))));
        scene->addChild(std::move(n));
    }
    run.frames(3);
    EXPECT_EQ(calls, 3);
    scene->removeAllChildren();
    run.frames(3);
    EXPECT_EQ(calls, 3);
}
