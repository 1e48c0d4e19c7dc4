// Keeps the effects, all together, within a little of one effect's loudness. When several
// start at once (four germ pops, four taps and a giggle inside 400 ms) their sum would be
// far louder than any of them, the loudest moments of the game. The effects' own mix (the
// music apart) is measured as the ear does, K-weighted over the last 400 ms, and given a
// budget: the leveled effects of any 400 ms stay under the ceiling. The mixer works in
// buffers, so the gain for the next buffer is set from the last one (as if it went on
// alike), lowered at once where the budget needs it, raised again slowly. A single
// effect, or a few far apart, pass untouched.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/k_weighting.hpp"

namespace engine {

class EffectsLeveler {
public:
    struct Settings {
        // 1.5 above the loudness every effect is mastered to (-18): with the music under them
        // and a buffer heard before the gain can follow, the ear gets under 3 dB over one.
        double ceilingLufs = -16.5;
        double windowSeconds = 0.4;
        double releaseSeconds = 0.5;
        int rate = 44100;
        int channels = 2;
    };

    EffectsLeveler() : EffectsLeveler(Settings{}) {}
    explicit EffectsLeveler(const Settings& s);

    // `frames` interleaved frames of the effects' mix of the buffer just played, as it was
    // before leveling (it was leveled gliding from gainFrom() to gainTo()); then both move
    // on to the next buffer's.
    void measure(const float* mix, std::size_t frames);
    [[nodiscard]] float gainFrom() const { return float(from_); }
    [[nodiscard]] float gainTo() const { return float(to_); }

private:
    Settings settings_;
    KWeighting weighting_;
    std::vector<double> heard_;  // the window's leveled K-weighted squares, a ring
    std::size_t next_ = 0;
    double heardSum_ = 0;
    double budget_;  // the ceiling as a sum of squares over the window
    double release_;  // how much of the way back to 1 the gain goes in one frame
    double from_ = 1, to_ = 1;
};

}  // namespace engine
