// Building blocks for the synthesized sounds: a mono sample buffer at one fixed rate, a
// seeded noise source, envelopes, a resonant filter and mixing helpers. Everything is plain
// arithmetic on fixed seeds, so a recipe gives the same samples on every run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace art::sound {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;

using Samples = std::vector<float>;

[[nodiscard]] std::size_t frames(double seconds);
[[nodiscard]] inline double timeOf(std::size_t i) { return double(i) / kSampleRate; }
[[nodiscard]] double midiToHz(double note);

// Uniform white noise in [-1, 1] from a 32-bit xorshift; the seed fixes the sequence.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    [[nodiscard]] float next();
    [[nodiscard]] double uniform(double lo, double hi);  // for random choices in a recipe

private:
    std::uint32_t state_;
};

// Zero-delay-feedback state-variable filter; the cutoff may change on every sample.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    explicit Svf(double q = 0.707) : k_(1 / q) {}
    Out step(float in, double hz);

private:
    double k_;
    double ic1_ = 0, ic2_ = 0;
};

// Piecewise-linear curve through (time, value) points, flat beyond both ends.
class Curve {
public:
    Curve(std::initializer_list<std::pair<double, double>> points) : points_(points) {}
    explicit Curve(std::vector<std::pair<double, double>> points) : points_(std::move(points)) {}
    [[nodiscard]] double at(double t) const;
    [[nodiscard]] double endTime() const { return points_.empty() ? 0 : points_.back().first; }

private:
    std::vector<std::pair<double, double>> points_;
};

// Linear rise over `attack` seconds, then exponential fall with time constant `tau`.
[[nodiscard]] double attackDecay(double t, double attack, double tau);
// Raised-cosine bump over [0, length], zero outside.
[[nodiscard]] double bump(double t, double length);

// Adds `src` into `dst` starting at sample `at`, growing `dst` when needed.
void addInto(Samples& dst, const Samples& src, std::size_t at, float gain = 1);
// Adds `src` into a looping `dst` of fixed length: whatever runs past the end wraps round.
void addWrapped(Samples& dst, const Samples& src, std::size_t at, float gain = 1);

// Short fades at both ends so a one-shot starts and stops without a click.
void fadeEnds(Samples& s, double fadeIn, double fadeOut);
// Removes any DC offset (a loop must average to zero or it thumps at every restart).
void removeDc(Samples& s);

}  // namespace art::sound
