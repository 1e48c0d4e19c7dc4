#include "art/sound/levels.hpp"

#include "art/sound/loudness.hpp"

#include <algorithm>
#include <cmath>

namespace art::sound {
namespace {

constexpr double kLookAhead = 0.0015;  // seconds: the gain is fully down this early
constexpr double kRelease = 0.025;     // seconds: the gain's way back up, a time constant
constexpr double kMostExtraGainDb = 12;  // a sound that would need more is left quieter
constexpr int kSearchSteps = 14;          // 12 dB / 2^14: well under 0.01 dB

// Index `i` of a sound of `n` samples that is a loop (wraps) or a one-shot (stops at the ends).
std::size_t indexAt(long i, std::size_t n, bool loop) {
    const long size = long(n);
    if (loop) return std::size_t(((i % size) + size) % size);
    return std::size_t(std::clamp(i, 0L, size - 1));
}

}  // namespace

double loudnessOf(const Samples& s, Measure m) {
    return m == Measure::Integrated ? integratedLufs(s) : maxMomentaryLufs(s);
}

void scale(Samples& s, double gain) {
    for (float& v : s) v = float(v * gain);
}

void limitPeaks(Samples& s, double ceilingDb, bool loop) {
    if (s.empty()) return;
    const std::size_t n = s.size();
    const double ceiling = fromDb(ceilingDb);
    std::vector<double> needed(n);  // the gain each sample needs on its own
    for (std::size_t i = 0; i < n; ++i) needed[i] = std::min(1.0, ceiling / std::max(1e-9, double(std::abs(s[i]))));
    // The least gain needed over the next `span` samples, then averaged over the last `span`:
    // every average includes the sample itself, so no sample ends up above the ceiling.
    const long span = std::max(1L, std::lround(kLookAhead * kSampleRate));
    std::vector<double> ahead(n);
    for (std::size_t i = 0; i < n; ++i) {
        double least = 1;
        for (long k = 0; k < span; ++k) least = std::min(least, needed[indexAt(long(i) + k, n, loop)]);
        ahead[i] = least;
    }
    std::vector<double> gain(n);
    double sum = 0;
    for (long k = 0; k < span; ++k) sum += ahead[indexAt(-k, n, loop)];
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) sum += ahead[i] - ahead[indexAt(long(i) - span, n, loop)];
        gain[i] = std::min(1.0, sum / double(span));
    }
    // Release: the gain may rise only slowly. A loop runs round twice so the seam settles.
    const double rise = 1 - std::exp(-1 / (kRelease * kSampleRate));
    double g = 1;
    for (int lap = 0; lap < (loop ? 2 : 1); ++lap)
        for (std::size_t i = 0; i < n; ++i) {
            g = std::min(gain[i], g + (1 - g) * rise);
            if (lap == (loop ? 1 : 0)) s[i] = float(s[i] * g);
        }
}

void bringToLoudness(Samples& s, Measure m, double lufs, double ceilingDb, bool loop) {
    const double now = loudnessOf(s, m);
    if (!std::isfinite(now)) return;  // silence stays silence
    scale(s, fromDb(lufs - now));
    if (samplePeakDb(s) <= ceilingDb) return;
    // Limiting costs loudness, the more the higher the gain before it: find the gain whose
    // limited result measures the target, by halving the interval.
    auto limitedAt = [&](double db) {
        Samples t = s;
        scale(t, fromDb(db));
        limitPeaks(t, ceilingDb, loop);
        return t;
    };
    double lo = 0, hi = kMostExtraGainDb;
    for (int k = 0; k < kSearchSteps; ++k) {
        const double mid = 0.5 * (lo + hi);
        (loudnessOf(limitedAt(mid), m) < lufs ? lo : hi) = mid;
    }
    s = limitedAt(lo);
}

}  // namespace art::sound
