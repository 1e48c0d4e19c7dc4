// The tour played once unseen with its inputs written down by frame, so that it can be
// played again at another pace (the page's visible tour) or stopped at any frame (the
// frame benchmarks): the same seed and inputs give the same game.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/director.hpp"

namespace runner {

class Session;

struct RecordedInput {
    long frame = 0;  // queued after this many frames
    engine::InputEvent event;
};

// `afterFrame`, when set, sees the game after each frame (its count given).
[[nodiscard]] std::vector<RecordedInput> recordTour(std::uint32_t seed,
                                                    const std::function<void(long frame)>& afterFrame = {});

struct BusiestFrame {
    std::vector<RecordedInput> inputs;
    long frame = 0;            // frames from launch
    double coveredPoints = 0;  // area drawn, overlaps counted, in square design points
};

// The tour's frame that draws the most area: where a renderer works hardest.
[[nodiscard]] BusiestFrame findBusiestFrame(std::uint32_t seed);

// Feeds recorded inputs to the director at their frames.
class InputReplay {
public:
    explicit InputReplay(std::vector<RecordedInput> inputs) : inputs_(std::move(inputs)) {}
    // Steps `session` one frame, the inputs of that frame queued first.
    void step(Session& session);
    [[nodiscard]] long frame() const { return frame_; }

private:
    std::vector<RecordedInput> inputs_;
    std::size_t next_ = 0;
    long frame_ = 0;
};

}  // namespace runner
