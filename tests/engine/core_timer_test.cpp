/*
 * Checks when node timers and update callbacks fire, measured in whole frames. Each test schedules
 * callbacks on a running scene, moves time on through the frame driver or by direct ticks of the
 * director, and compares the recorded frame numbers or call counts. Several tests cancel, replace
 * or remove things from inside a callback, where the order of scheduling decides who still runs in
 * that frame.
 */
#include "core_support.hpp"

using namespace engine;
using coretest::CoreTest;
using coretest::kFrame;

using TimerTest = CoreTest;

namespace {
// Frames counted by the director, which the fixture resets before each test, so expected values
// can be plain numbers.
int frameNow() { return static_cast<int>(Director::get().frameCount()); }
}  // namespace

TEST_F(TimerTest, OnceAndRepeatingOnWholeFrames) {
    Node* scene = runScene();
    std::vector<int> once, every;
    scene->scheduleOnce("once", [&] { once.push_back(frameNow()); }, 0.5);
    scene->schedule("every", [&] { every.push_back(frameNow()); }, 0.25);
    EXPECT_TRUE(scene->isScheduled("once"));
    run.advance(1.0);
    // At sixty frames a second 0.5 s is frame 30, and 0.25 s is every fifteenth frame.
    EXPECT_EQ(once, (std::vector<int>{30}));
    EXPECT_FALSE(scene->isScheduled("once"));
    EXPECT_EQ(every, (std::vector<int>{15, 30, 45, 60}));
    EXPECT_TRUE(scene->isScheduled("every"));
}

TEST_F(TimerTest, NoDriftOverThousandsOfFrames) {
    Node* scene = runScene();
    int calls = 0, last = 0;
    bool regular = true;
    scene->schedule("tick", [&] {
        ++calls;
        // Each gap must be exactly seven frames. A rounding error that built up would sooner or
        // later make one gap six or eight, even if the total still came to 1000.
        regular = regular && frameNow() - last == 7;
        last = frameNow();
    }, 7 * kFrame);
    int onceAt = 0;
    scene->scheduleOnce("late", [&] { onceAt = frameNow(); }, 5000 * kFrame);
    run.frames(7000);
    EXPECT_EQ(calls, 1000);
    EXPECT_TRUE(regular);
    EXPECT_EQ(onceAt, 5000);
}

TEST_F(TimerTest, ARepeatingTimerFiresOncePerPeriodThroughALongFrame) {
    Node* scene = runScene();
    std::vector<int> at;
    scene->schedule("p", [&] { at.push_back(frameNow()); }, 0.1);
    director().tick(0.35);  // three periods in one frame: one call now
    EXPECT_EQ(at.size(), 1u);
    director().tick(0.01);  // the rest follow, one per frame, phase kept
    director().tick(0.01);
    EXPECT_EQ(at.size(), 3u);
    director().tick(0.01);  // 0.38 s: caught up, the next at 0.4
    EXPECT_EQ(at.size(), 3u);
    // The ticks now add up to 0.40 s, so the fourth period is due.
    director().tick(0.02);
    EXPECT_EQ(at.size(), 4u);
}

TEST_F(TimerTest, SchedulingAPendingKeyReplacesItFromNow) {
    Node* scene = runScene();
    std::vector<std::string> fired;
    scene->scheduleOnce("SetAc", [&] { fired.push_back("first@" + std::to_string(frameNow())); }, 0.5);
    run.advance(0.25);
    // Scheduled again at frame 15, the key fires 30 frames later, at 45. The first callback, due
    // at 30, must not run.
    scene->scheduleOnce("SetAc", [&] { fired.push_back("second@" + std::to_string(frameNow())); }, 0.5);
    run.advance(1);
    EXPECT_EQ(fired, (std::vector<std::string>{"second@45"}));
}

TEST_F(TimerTest, CancelAndRescheduleFromInsideTimers) {
    Node* scene = runScene();
    std::vector<std::string> log;
    // AllTouchSet re-schedules itself; SetAc cancels the pending `other`.
    scene->scheduleOnce("AllTouchSet", [&] {
        log.push_back("all@" + std::to_string(frameNow()));
        // The one-shot is still running when its own key is scheduled again, so finishing it must
        // not discard the new entry.
        scene->scheduleOnce("AllTouchSet", [&] { log.push_back("again@" + std::to_string(frameNow())); }, 0.1);
    }, 0.1);
    scene->scheduleOnce("SetAc", [&] {
        log.push_back("setac@" + std::to_string(frameNow()));
        // Both are due in frame 12. SetAc was scheduled earlier and runs first, so it can still
        // stop `other`.
        scene->unschedule("other");
        scene->unschedule("SetAc");  // itself: harmless
    }, 0.2);
    scene->scheduleOnce("other", [&] { log.push_back("other"); }, 0.2);
    int stops = 0;
    scene->schedule("stopper", [&] {
        ++stops;
        scene->unschedule("stopper");
    }, kFrame);
    run.advance(1);
    // The second AllTouchSet counts from frame 6 and is due at 12 as well, but it was scheduled
    // last and so follows SetAc.
    EXPECT_EQ(log, (std::vector<std::string>{"all@6", "setac@12", "again@12"}));
    EXPECT_EQ(stops, 1);
}

TEST_F(TimerTest, RemovingANodeFromItsOwnTimer) {
    Node* scene = runScene();
    auto* n = scene->make<Node>();
    int ticks = 0, updates = 0;
    n->schedule("t", [&] {
        ++ticks;
        // The node is removed while its own callback is running, so it and the captured state must
        // last until the call returns.
        if (ticks == 3) n->removeFromParent();
    }, kFrame);
    n->scheduleUpdate([&](double) { ++updates; });  // scheduled after: skipped once removed
    run.frames(10);
    EXPECT_EQ(ticks, 3);
    // The update ran in frames 1 and 2; in frame 3 the timer went first and removed the node.
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(TimerTest, UpdateCallbacksGetTheFrameTime) {
    Node* scene = runScene();
    double sum = 0;
    int calls = 0;
    scene->scheduleUpdate([&](double dt) {
        sum += dt;
        // Stops itself on call 30 of 60 frames, so the frame times add up to 30 / 60 = 0.5 s.
        if (++calls == 30) scene->unscheduleUpdate();
    });
    run.frames(60);
    EXPECT_EQ(calls, 30);
    EXPECT_NEAR(sum, 0.5, 1e-12);
}

TEST_F(TimerTest, TimersInScheduleOrderAndStartedInAFrameWaitForTheNext) {
    Node* scene = runScene();
    std::vector<std::string> order;
    scene->schedule("b", [&] { order.push_back("b"); }, kFrame);
    scene->schedule("a", [&] {
        order.push_back("a");
        // The check matters because scheduling `c` again in the second frame would replace the
        // pending one and start its wait anew.
        if (!scene->isScheduled("c")) scene->schedule("c", [&] { order.push_back("c"); }, kFrame);
    }, kFrame);
    run.frames(2);
    // Frame 1 gives b, a and frame 2 gives b, a, c. Timers run in the order they were scheduled,
    // not by key.
    EXPECT_EQ(order, (std::vector<std::string>{"b", "a", "b", "a", "c"}));
}

TEST_F(TimerTest, UnscheduleAllAndDestructionEndTimers) {
    Node* scene = runScene();
    auto* n = scene->make<Node>();
    int calls = 0;
    n->schedule("x", [&] { ++calls; }, kFrame);
    n->schedule("y", [&] { ++calls; }, kFrame);
    run.frames(2);
    // Two timers over two frames make four calls; the count must not move after that.
    EXPECT_EQ(calls, 4);
    n->unscheduleAll();
    EXPECT_FALSE(n->isScheduled("x"));
    run.frames(2);
    EXPECT_EQ(calls, 4);
    n->schedule("x", [&] { ++calls; }, kFrame);
    // From here on `n` points to a destroyed node and must not be used. Its new timer has to go
    // with it, before it ever fires.
    scene->removeAllChildren();  // outside a frame: freed at once
    run.frames(2);
    EXPECT_EQ(calls, 4);
}
