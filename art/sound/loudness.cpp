#include "art/sound/loudness.hpp"

#include "engine/audio/k_weighting.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace art::sound {
namespace {

constexpr double kSilence = -std::numeric_limits<double>::infinity();
constexpr double kBlockSeconds = 0.4;
constexpr double kAbsoluteGate = -70;
constexpr double kRelativeGate = -10;

// Running sums of the K-weighted signal's squares: the energy of any stretch in O(1).
std::vector<double> weightedEnergySums(const Samples& s, int rate) {
    engine::KWeighting weighting(rate);
    std::vector<double> sums(s.size() + 1, 0.0);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double y = weighting.step(s[i]);
        sums[i + 1] = sums[i] + y * y;
    }
    return sums;
}

double lufsOf(double meanSquare) { return meanSquare > 0 ? engine::lufsOfMeanSquare(meanSquare) : kSilence; }

}  // namespace

double toDb(double gain) { return gain > 0 ? 20 * std::log10(gain) : kSilence; }
double fromDb(double db) { return std::pow(10.0, db / 20); }

double maxMomentaryLufs(const Samples& s, int rate) {
    const auto sums = weightedEnergySums(s, rate);
    const auto window = std::size_t(std::lround(kBlockSeconds * rate));
    const std::size_t n = s.size();
    // Every window that overlaps the sound, with silence outside it.
    double best = 0;
    for (std::size_t end = 1; end < n + window; ++end) {
        const std::size_t hi = std::min(end, n), lo = end > window ? std::min(end - window, n) : 0;
        best = std::max(best, sums[hi] - sums[lo]);
    }
    return lufsOf(best / double(window));
}

double integratedLufs(const Samples& s, int rate) {
    const auto sums = weightedEnergySums(s, rate);
    const auto block = std::size_t(std::lround(kBlockSeconds * rate));
    const std::size_t hop = block / 4;
    std::vector<double> blocks;  // mean squares of the blocks above the absolute gate
    for (std::size_t start = 0; start + block <= s.size(); start += hop) {
        const double ms = (sums[start + block] - sums[start]) / double(block);
        if (lufsOf(ms) > kAbsoluteGate) blocks.push_back(ms);
    }
    if (blocks.empty()) return s.size() < block ? maxMomentaryLufs(s, rate) : kSilence;
    double mean = 0;
    for (double b : blocks) mean += b;
    const double gate = lufsOf(mean / double(blocks.size())) + kRelativeGate;
    double kept = 0;
    std::size_t count = 0;
    for (double b : blocks)
        if (lufsOf(b) > gate) kept += b, ++count;
    return lufsOf(kept / double(count));
}

double samplePeakDb(const Samples& s) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    return toDb(top);
}

}  // namespace art::sound
