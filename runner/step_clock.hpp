// Paces the simulation in whole steps of 1/60 s against the wall clock, so that a window
// or a page plays exactly as a script with the same inputs does.
#pragma once

#include <algorithm>
#include <chrono>
#include <thread>

#include "runner/session.hpp"

namespace runner {

class StepClock {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr double kStep = Session::kStep;
    static constexpr double kMaxCatchUp = 0.25;  // a stalled frame never fast-forwards the game further

    // Steps due since the last call.
    long due() {
        const auto t = Clock::now();
        pending_ += std::min(kMaxCatchUp, std::chrono::duration<double>(t - last_).count());
        last_ = t;
        const long steps = static_cast<long>(pending_ / kStep);
        pending_ -= static_cast<double>(steps) * kStep;
        return steps;
    }
    // Sleeps until the next step is due.
    void sleep() const {
        const double left = kStep - pending_ - std::chrono::duration<double>(Clock::now() - last_).count();
        if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
    // After a pause: the time away is not played.
    void restart() {
        last_ = Clock::now();
        pending_ = 0;
    }

private:
    Clock::time_point last_ = Clock::now();
    double pending_ = 0;
};

}  // namespace runner
