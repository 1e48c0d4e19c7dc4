// One soak run: a fresh game in a given frame, the autoplay into the operation and on for
// a while, a burst of random play, then the autoplay must finish the operation. Each run
// goes in a child process, so a crash (or a sanitizer report) is counted, not fatal, and
// its inputs are kept as a headless script that replays it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/math.hpp"

namespace soak {

struct RunPlan {
    int op = 1;
    std::uint32_t seed = 1;     // the game's seed; the random play draws from its own
    std::uint64_t playSeed = 1;
    engine::Size frame{768, 1024};
    double menuBurst = 0;       // seconds of random play in the menus before the operation
    double lead = 0;            // seconds of autoplay before the burst
    double burst = 10;          // seconds of random play
    double finishLimit = 900;   // seconds the autoplay has to finish afterwards
    std::string script;         // where the replay script goes
};

enum class Outcome {
    Finished,      // the autoplay (or the burst) finished the operation
    Left,          // the burst left it through the popup's yes
    Unfinishable,  // the autoplay could not finish it after the burst
    NotEntered,    // the operation never opened
    Crashed,       // the run died (signal, sanitizer report)
};

struct RunResult {
    Outcome outcome = Outcome::Crashed;
    double seconds = 0;     // simulated, from entering the operation to the end
    long inputs = 0;        // random inputs of the burst
    std::string state;      // where an unfinishable or crashed run stood
};

// Runs the plan in a child process and waits for it.
[[nodiscard]] RunResult runIsolated(const RunPlan& plan);

// Runs `run` in a child process and passes on its result, unless the child did not end
// cleanly: then the run crashed, and its state says how.
[[nodiscard]] RunResult runInChild(const std::function<RunResult()>& run);

// What a child's status from waitpid says went wrong: "" for exit status 0 only, else
// "exit status 3" or "signal Aborted".
[[nodiscard]] std::string childFault(int waitStatus);

[[nodiscard]] const char* toString(Outcome o);

}  // namespace soak
