// FrameDriver: drives the director in fixed steps of 1/60 s, the clock of tests, scripts and
// autoplay. Input is queued and reaches the running scene at the start of the next frame:
//   FrameDriver run;  run.touchDown(p);  run.advance(0.5);  run.touchUp(p);  run.frames(1);
#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/math.hpp"

namespace engine {

class Director;

class FrameDriver {
public:
    static constexpr double kStep = 1.0 / 60;

    FrameDriver();
    explicit FrameDriver(Director& director);

    // Advances by the whole number of frames nearest to seconds * 60.
    void advance(double seconds);
    void frames(int n);

    // Queued; dispatched at the start of the next frame advanced.
    void touchDown(Vec2 world);
    void touchMove(Vec2 world);
    void touchUp(Vec2 world);
    void keyBack();
    void keyOther();
    // Down, one frame, up, one frame.
    void tap(Vec2 world);

    [[nodiscard]] std::uint64_t frameCount() const;  // frames advanced by this driver
    [[nodiscard]] double time() const { return static_cast<double>(frameCount()) * kStep; }

    // Called after every frame (the runner draws or records here).
    std::function<void()> afterFrame;

private:
    Director* director_;
    std::uint64_t frames_ = 0;
};

}  // namespace engine
