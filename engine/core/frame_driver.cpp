/*
 * Runs a director by calling tick() with a constant step and counts the frames; all other methods
 * only queue input or go through frames().
 */
#include "engine/core/frame_driver.hpp"

#include <cmath>

#include "engine/core/director.hpp"

namespace engine {

FrameDriver::FrameDriver() : FrameDriver(Director::get()) {}

FrameDriver::FrameDriver(Director& director) : director_(&director) {}

void FrameDriver::advance(double seconds) {
    // Rounds to the nearest frame: 0.51 s is 30.6 steps and runs 31. Negative times run none.
    long long n = std::llround(seconds / kStep);
    frames(n > 0 ? static_cast<int>(n) : 0);
}

void FrameDriver::frames(int n) {
    for (int i = 0; i < n; ++i) {
        director_->tick(kStep);
        ++frames_;
        if (afterFrame) afterFrame();
    }
}

void FrameDriver::touchDown(Vec2 world) { director_->queueTouchBegan(world); }
void FrameDriver::touchMove(Vec2 world) { director_->queueTouchMoved(world); }
void FrameDriver::touchUp(Vec2 world) { director_->queueTouchEnded(world); }
void FrameDriver::keyBack() { director_->queueKey(Key::Back); }
void FrameDriver::keyOther() { director_->queueKey(Key::Other); }

void FrameDriver::tap(Vec2 world) {
    touchDown(world);
    // Press and release fall into separate ticks, so timers and actions step in between.
    frames(1);
    touchUp(world);
    frames(1);
}

std::uint64_t FrameDriver::frameCount() const { return frames_; }

}  // namespace engine
