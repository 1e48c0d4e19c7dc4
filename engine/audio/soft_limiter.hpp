// Keeps the mixed output under full scale when sounds pile up (the paste machine, the music
// and a fanfare at once). Below the knee everything passes untouched; above it the gain
// comes down smoothly, starting a moment before the peak arrives (the output runs that
// moment late), so no sample passes the ceiling and no wave gets its top cut off. The gain
// returns over the release time. The curve bends from the knee towards the ceiling, and all
// channels share one gain, so a sound keeps its place between the speakers.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace engine {

class SoftLimiter {
public:
    struct Settings {
        float knee = 0.75f;      // about -2.5 dBFS: a single effect at its -1 dBFS peak barely moves
        float ceiling = 0.98f;
        float lookAheadSeconds = 0.0015f;
        float releaseSeconds = 0.08f;
        int rate = 44100;
        int channels = 2;
    };

    SoftLimiter() : SoftLimiter(Settings{}) {}
    explicit SoftLimiter(const Settings& s);

    // `frames` frames of interleaved samples, changed in place and delayed by latency()
    // frames; the state carries over from one buffer to the next.
    void process(float* samples, std::size_t frames);

    [[nodiscard]] std::size_t latency() const { return span_ - 1; }
    // The level a peak comes out at: itself below the knee, then bending towards the ceiling.
    [[nodiscard]] float shaped(float peak) const;

private:
    [[nodiscard]] float neededGain(const float* frame) const;
    [[nodiscard]] float smoothedGain(float needed);

    Settings settings_;
    std::size_t span_;   // look-ahead in frames
    double rise_;        // how much of the way back to 1 the gain goes in one frame
    std::size_t t_ = 0;  // frames taken in so far
    std::vector<float> delayed_;  // the last span_ frames, waiting to go out
    std::vector<float> needed_;   // the gain each of them needs on its own
    std::deque<std::pair<std::size_t, float>> window_;  // least needed gain over the last span_
    std::vector<float> minima_;   // the last span_ window minima, averaged into the gain
    double minimaSum_;
    std::size_t minimaBelowOne_ = 0;
    double gain_ = 1;    // double: the last steps of the release are finer than a float's
};

}  // namespace engine
