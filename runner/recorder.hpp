// Writes what is played in the window as a headless script: the seed (and frame) first,
// then each input with the `wait` that came before it, so a replay with the same seed
// reproduces the play exactly.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/director.hpp"

namespace runner {

class ScriptRecorder {
public:
    ScriptRecorder(std::ostream& out, std::uint32_t seed, engine::Size frame);
    void frame() { ++pendingFrames_; }  // one step of 1/60 s went by
    void input(const engine::InputEvent& e);
    void finish();                      // the wait after the last input, then a dump

private:
    void flushWait();
    std::ostream& out_;
    long pendingFrames_ = 0;
};

}  // namespace runner
